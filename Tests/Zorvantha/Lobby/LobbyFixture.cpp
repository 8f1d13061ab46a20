/*
 * Builds the small world the lobby tests run in and takes it down again. The map file is made once
 * and its folder put in the config by the constructor; SetUp then loads the level and links
 * interface, engine, client, viewport and viewer, the chain by which a handler reaches the player.
 * Tests push message bodies in through Handle and read the outcome from the module-wide lobby
 * state, the printed lines or the recorded events. As that state outlives a test, it is reset on
 * both sides of each one.
 */
#include "LobbyFixture.h"

#include "ZorTestContent.h"

#include <memory>

IMPLEMENT_CLASS(ATestRaceMale_Lobby)
IMPLEMENT_CLASS(ATestRaceFemale_Lobby)

void ATestRaceMale_Lobby::ChangeMesh(const TCHAR* MeshName, const TCHAR* AnimName)
{
	MeshesAsked.AddItem(FString(MeshName ? MeshName : TEXT("")));
	AHero::ChangeMesh(MeshName, AnimName);
}

// Runs its own StaticInit and StaticExit, so the first call has to come while the object system is
// down. The FLobbyTest constructor sees to that, as it runs before SetUp.
const FTestFolder& LobbyMapFolder()
{
	static const std::unique_ptr<FTestFolder> Folder = [] {
		auto NewFolder = std::make_unique<FTestFolder>("zorlobby-");
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> UseLog(GLog, &Quiet);
		// Static actors are placed as the editor places them.
		TGuardValue<UBOOL> Editor(GIsEditor, 1);
		UObject::StaticInit();
		const TArray<BYTE> Bytes = ZorTestContent::BuildFile("Maps/Gray_SEL.zmp");
		UObject::StaticExit();
		NewFolder->Write("Maps/Gray_SEL.zmp", std::string((const char*)Bytes.GetData(), (size_t)Bytes.Num()));
		return NewFolder;
	}();
	return *Folder;
}

void ResetLobbyState()
{
	GLobby.Characters.Reset();
	GLobbyCharacterLoaded = 0;
	GLobbyViewLocation = FVector();
	GLobbyQuickStart = 0;
	// Both pending records are globals the console commands fill, so a name left here would leak
	// into the next test.
	for (FLobbyCharacter* Pending : {&GLobbyNewCharacter, &GLobbyDeleteCharacter})
	{
		Pending->Name = FString();
		Pending->Race = Pending->Hair = Pending->Castle = Pending->Job = NAME_None;
		Pending->bIsMale = Pending->PlayLevel = 0;
	}
}

FLobbyTest::FLobbyTest() : Config("[Core.System]\nPaths=" + LobbyMapFolder().Path() + "Maps/*.zmp\n")
{
}

void FLobbyTest::SetUp()
{
	UObject::StaticInit();
	ZORVANTHA::InitZorvantha();
	ResetLobbyState();
	Level = (ULevel*)UObject::StaticLoadObject(
		ULevel::StaticClass(), nullptr, TEXT("Gray_SEL.MyLevel"), nullptr, LOAD_Throw, nullptr);
	ASSERT_NE(Level, nullptr);
	Level->GetLevelInfo()->bBegunPlay = 1;
	// Needed for the tests that block a slot: without collision a hero would be placed inside the
	// blocker.
	Level->SetActorCollision(1);
	Engine = ConstructObject<UZorvanthaEngine>();
	EngineClient = ConstructObject<UClient>();
	Engine->Client = EngineClient;
	Level->Engine = Engine;
	Viewer = Cast<AClientController>(
		Level->SpawnActor(AClientController::StaticClass(), NAME_None, ViewerPoint(), FRotator(), nullptr, 1));
	ASSERT_NE(Viewer, nullptr);
	UViewport* Viewport = ConstructObject<UViewport>();
	Viewport->Client = EngineClient;
	Viewport->Actor = Viewer;
	EngineClient->Viewports.AddItem(Viewport);
	Driver = ConstructObject<UClientNetDriver>();
	Driver->Level = Level;
	Interface = ConstructObject<UZorNetInterface>();
	Interface->Engine = Engine;
	Interface->Driver = Driver;
	for (FName Event : {ZORVANTHA_NetRecv_NewCharacterResult, ZORVANTHA_NetRecv_DeleteCharacterResult,
			 ZORVANTHA_NetRecv_StartPlayResult})
		Events.Attach(AClientController::StaticClass(), Event);
}

void FLobbyTest::TearDown()
{
	Events.Detach();
	ResetLobbyState();
	delete Driver;
	Driver = nullptr;
	// An ASSERT in SetUp can return before the engine exists. The engine lets go of its client
	// before the client is deleted, so StaticExit never meets a dangling pointer.
	if (Engine)
		Engine->Client = nullptr;
	delete EngineClient;
	EngineClient = nullptr;
	GNetInterface = nullptr;
	UObject::StaticExit();
}

void FLobbyTest::Handle(void (UZorNetInterface::*Handler)(AppData*, INT), const ZorTest::FMessageBuilder& Body)
{
	// Data owns the message and frees it on return, so it lives for this one call.
	const std::unique_ptr<AppData> Data = Body.Make();
	(Interface->*Handler)(Data.get(), 0);
}

void FLobbyTest::ReceiveList(const std::vector<ZorLobbyTest::FCharacterSpec>& Characters)
{
	Handle(&UZorNetInterface::CBSNotiAvas, ZorLobbyTest::ListBody(Characters));
}

UBOOL FLobbyTest::LobbyExec(const TCHAR* Cmd, FString* Printed)
{
	FOutputDeviceRecorder Out;
	const UBOOL bHandled = GLobby.Exec(Cmd, Out);
	if (Printed)
	{
		*Printed = FString();
		// Lines are joined with a bar: "a" and "b" give "a|b". One empty line and no line at all
		// both give an empty text.
		for (INT i = 0; i < Out.Lines.Num(); i++)
			*Printed += (i ? FString(TEXT("|")) : FString()) + Out.Lines(i).Text;
	}
	return bHandled;
}

AHero* FLobbyTest::HeroNamed(const TCHAR* Name) const
{
	return Cast<AHero>(ZORVANTHA::FindActor(FName(Name)));
}

FString FLobbyTest::LastResult(FName Event) const
{
	const FRecordedEvent* Last = Events.FindLast(Event);
	const FScriptValue* Result = Last ? Last->Find(FName(TEXT("Result"))) : nullptr;
	return Result ? Result->String : FString(TEXT("<none>"));
}
