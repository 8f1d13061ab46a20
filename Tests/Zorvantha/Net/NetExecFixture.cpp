/*
 * Builds the small world the console command tests run in and turns what the commands did into
 * plain text a test can compare. SetUp wires engine, interface, driver, game manager and pawn
 * together, then attaches the event recorder. The options object logs each call that changes or
 * saves something as a formatted line, while the Take functions hand over the recorded output, log
 * or events and empty the source. TearDown unhooks the shared pointers before it destroys what
 * they pointed to.
 */
#include "NetExecFixture.h"

#include "Net/ZorReturnToLobby.h"

IMPLEMENT_CLASS(UNetExecTestOption)

void UNetExecTestOption::GetOption(const TCHAR* Name, INT& Value)
{
	// A name that was never set leaves Value as the caller had it, so callers must fill in their
	// default first. Reads are not added to Calls.
	if (const INT* Found = Integers.Find(FString(Name)))
		Value = *Found;
}

void UNetExecTestOption::SetOption(const TCHAR* Name, INT Value, INT bApply)
{
	Calls.AddItem(FString::Printf(TEXT("SetI %s %i %i"), Name, Value, bApply));
	Integers.Set(FString(Name), Value);
}

void UNetExecTestOption::SetOption(const TCHAR* Name, FLOAT Value, INT bApply)
{
	Calls.AddItem(FString::Printf(TEXT("SetF %s %.2f %i"), Name, Value, bApply));
	Reals.Set(FString(Name), Value);
}

void UNetExecTestOption::ToggleOption(const TCHAR* Name, INT bApply)
{
	Calls.AddItem(FString::Printf(TEXT("Toggle %s %i"), Name, bApply));
	// The default for an unknown name, since GetOption then writes nothing: a first toggle stores
	// 1 and a second 0. Any nonzero value toggles to 0.
	INT Value = 0;
	GetOption(Name, Value);
	Integers.Set(FString(Name), !Value);
}

void UNetExecTestOption::Save(const TCHAR* Filename)
{
	Calls.AddItem(FString::Printf(TEXT("Save %s"), Filename ? Filename : TEXT("null")));
}

namespace
{
	std::vector<std::u16string> TakeLines(FOutputDeviceRecorder& Device)
	{
		std::vector<std::u16string> Lines;
		for (const FRecordedLine& Line : Device.Lines)
			Lines.push_back(Line.Text.GetText());
		// Emptied after the copy, so the next call returns only lines written since this one.
		Device.Lines.Empty();
		return Lines;
	}
}

void FNetExecTest::SetUp()
{
	FWorldTest::SetUp();
	ResetCommandFlags();
	Engine = ConstructObject<UGameEngine>();
	Level->Engine = Engine;
	Interface->Engine = Engine;
	Audio = ConstructObject<UAudioSubsystem>();
	Engine->Audio = Audio;
	Options = ConstructObject<UNetExecTestOption>();
	Engine->ClientOption = Options;
	Driver = ConstructObject<UClientNetDriver>();
	Interface->Driver = Driver;
	Manager = Spawn<AGameManager>();
	Driver->GameInfo = Manager;
	Environment = Spawn<AEnvironment>();
	Manager->Environment = Environment;
	Music = Spawn<AMusicPlayer>();
	Manager->MusicPlayer = Music;
	Music->UpdateMusic({TEXT("Sunrise")}, {TEXT("Owl")});
	Pawn = Spawn<APawn>();
	Controller->Pawn = Pawn;
	// The names exist once the world's set-up gave them.
	for (FName Event : {ZORVANTHA_NetRecv_StartStun, ZORVANTHA_NetRecv_FinishStun, ZORVANTHA_SetDamage,
			 ZORVANTHA_CameraShake, ZORVANTHA_NetRecv_PlaySound, ZORVANTHA_PetTest, ZORVANTHA_PetAction,
			 ZORVANTHA_PetPosition, ZORVANTHA_SpawnLenzFlare})
	{
		// The layout lets the recorder read the event's parameters. A missing one ends SetUp here,
		// and the test body is then not run.
		const FScriptLayout* Layout = ZORVANTHA::FindEventLayout(AClientController::StaticClass(), Event);
		ASSERT_NE(Layout, nullptr) << appToUtf8(*Event);
		Events.Attach(AClientController::StaticClass(), Event, *Layout);
	}
	Events.Attach(AGuardStone::StaticClass(), ZORVANTHA_GuardStoneChange);
	// Drops what the set-up itself logged, so TakeLog starts with the test's own lines.
	Log.Lines.Empty();
}

void FNetExecTest::TearDown()
{
	// Recording stops before the objects go, and the interface and engine let go of their pointers
	// before the targets are destroyed.
	Events.Detach();
	Interface->Driver = nullptr;
	Interface->Engine = nullptr;
	Engine->Audio = nullptr;
	Engine->ClientOption = nullptr;
	DestroyObject(Driver);
	DestroyObject(Audio);
	DestroyObject(Options);
	ResetCommandFlags();
	FWorldTest::TearDown();
}

std::vector<std::u16string> FNetExecTest::TakeOutput()
{
	return TakeLines(Output);
}

std::vector<std::u16string> FNetExecTest::TakeLog()
{
	return TakeLines(Log);
}

std::vector<std::u16string> FNetExecTest::TakeEvents()
{
	std::vector<std::u16string> Taken;
	for (const FRecordedEvent& Event : Events.GetEvents())
	{
		FString Text = FString(*Event.Event) + TEXT("(");
		// The separator goes before every value but the first: values 3 and 5 give "(3, 5)", and
		// an event without parameters gives "()".
		for (INT i = 0; i < Event.Params.Num(); i++)
			Text += (i ? TEXT(", ") : TEXT("")) + Event.Params(i).Text;
		Taken.push_back((Text + TEXT(")")).GetText());
	}
	Events.Clear();
	return Taken;
}

void FNetExecTest::ResetCommandFlags()
{
	GListenTip = GWarState = GProbeMob = GEffectProjectorCount = 0;
	GNamePlateShowId = GNamePlateShowPos = GNamePlateShowLevel = GNamePlateShowAnim = 0;
	GShowAttachmentAxes = 0;
	GTestAction = 0;
	GDeveloperAnimRate = 1.f;
	GLobbyHost.Empty();
	GLobbyPort = 0;
	GLastWhisperer.Empty();
	GAccountName.Empty();
	GAuthKeyLogin = 0;
	appResetSession();
}
