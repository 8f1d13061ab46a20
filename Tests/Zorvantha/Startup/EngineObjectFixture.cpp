/*
 * Gives each test a whole engine run: SetUp writes a fresh folder with the ini and text files and
 * starts the object system on it, the test calls StartEngine and drives the engine through Exec or
 * Frame, and TearDown exits the engine and puts the globals back to idle values. The package
 * content is the exception, as it is written once and shared. The recording classes named in the
 * ini append to two global arrays, which SetUp empties.
 */
#include "EngineObjectFixture.h"
#include "ZorTestContent.h"

IMPLEMENT_CLASS(URecordingZorNetInterface)
IMPLEMENT_CLASS(URecordingZorOption)

TArray<FString> ZorEngineTest::GJournal;
TArray<ZorEngineTest::FConnectCall> ZorEngineTest::GConnectCalls;

using namespace ZorEngineTest;

INT URecordingZorNetInterface::Connect(
	const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar)
{
	(void)Ar;
	GConnectCalls.AddItem(FConnectCall{TEXT("Connect"), Host, Port, 0, User, Password});
	GJournal.AddItem(FString::Printf(TEXT("Interface.Connect %s %i"), Host, Port));
	return 1;
}

void URecordingZorNetInterface::BatchConnect(
	const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password, FOutputDevice& Ar)
{
	(void)Ar;
	GConnectCalls.AddItem(FConnectCall{TEXT("BatchConnect"), Host, Port, bAuthKey, KeyOrUser, Password});
	GJournal.AddItem(FString::Printf(TEXT("Interface.BatchConnect %s %i %i"), Host, Port, bAuthKey));
}

FVector URecordingZorNetInterface::GetStartVector()
{
	GJournal.AddItem(TEXT("Interface.GetStartVector"));
	return FVector();
}

void URecordingZorNetInterface::Callback_Active(INT bActive)
{
	GJournal.AddItem(FString::Printf(TEXT("Interface.Callback_Active %i"), bActive));
}

void URecordingZorOption::Init()
{
	// Records which services exist at this moment: the name is still NAME_None and the two
	// pointers are null until the module has set them, so the start-up order can be read from the
	// journal.
	GJournal.AddItem(FString::Printf(TEXT("Option.Init Names=%s ModelCache=%s ItemFxTable=%s"),
		ZORVANTHA_Destroy == NAME_None ? TEXT("None") : TEXT("set"), GModelCache ? TEXT("set") : TEXT("none"),
		GItemFxTable ? TEXT("set") : TEXT("none")));
}

/*-----------------------------------------------------------------------------
	The fixture.
-----------------------------------------------------------------------------*/

const FTestFolder& FEngineObjectTest::Content()
{
	// Built on first use; the function-local static keeps the folder until the process ends.
	static const std::unique_ptr<FTestFolder> Folder = [] {
		auto NewFolder = std::make_unique<FTestFolder>("zorcontent-");
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> UseLog(GLog, &Quiet);
		// The object system runs here only to write the packages and is shut down again, because
		// SetUp starts its own.
		UObject::StaticInit();
		ZorTestContent::WriteAll(NewFolder->Path());
		UObject::StaticExit();
		return NewFolder;
	}();
	return *Folder;
}

FEngineObjectTest::FEngineObjectTest() = default;
FEngineObjectTest::~FEngineObjectTest() = default;

void FEngineObjectTest::SetUp()
{
	// The local variable hides the static method of the same name, so the call has to be
	// qualified.
	const std::string Content = FEngineObjectTest::Content().Path();
	Folder = std::make_unique<FTestFolder>();
	std::string Paths = "Paths=" + Content + "Maps/*.zmp\n";
	if (Options.bContentPackages)
		Paths += "Paths=" + Content + "Packages/*.zpk\n";
	Paths += "Paths=" + Folder->Path() + "Packages/*.zpk\n";
	// Options becomes ini text here, so a derived fixture must change it in its constructor; a
	// change in the test body comes too late for these files.
	Folder->Write("System/Test.ini",
		"[Engine.Engine]\nGameEngine=Zorvantha.ZorvanthaEngine\nClientNetworkDevice=Engine.ClientNetDriver\n"
		"ClientNetworkInterface=ZorvanthaTests.RecordingZorNetInterface\n"
		"ClientOption="
			+ Options.OptionClass + "\n[Engine.Client]\nWindowedViewportX="
			+ std::to_string(Options.ViewportX) + "\nWindowedViewportY=" + std::to_string(Options.ViewportY)
			+ "\n[Core.System]\n" + Paths + "[URL]\nMap=Gray_SEL\nLocalMap=Gray_SEL\n"
			+ "[Zorvantha.ZorvanthaEngine]\nMaxEffectProjectors=6\n[Zorvantha.ModelCache]\n" + Options.ModelLines);
	Folder->Write("System/Core.int", "[Errors]\nUrlFailed=Failed to enter the map\n");
	Folder->Write("System/Zorvantha.int",
		"[Errors]\n" + Options.ErrorTexts + "[Progress]\nConnect=Connecting to %s port %d\nDisconnect=Left\n");
	Folder->Write("Version.ini", "[ZorvanthaVersion]\nVersion=1.2.3.4\n");
	Folder->Write("Packages/.keep", "");
	// The base folder is switched before the config is read, because Test.ini and TestUser.ini are
	// given as bare names.
	BaseDir = std::make_unique<FScopedBaseDir>(Folder->Text("System/"));
	Config = std::make_unique<FConfigCacheIni>();
	Config->Init(TEXT("Test.ini"), TEXT("TestUser.ini"), 1);
	GConfig = Config.get();
	GJournal.Empty();
	GConnectCalls.Empty();
	UObject::StaticInit();
}

void FEngineObjectTest::TearDown()
{
	// A test that deletes its engine itself must set the pointer to null, so that this block is
	// skipped.
	if (Engine && Engine->IsValid())
	{
		Engine->Exit();
		delete Engine;
	}
	Engine = nullptr;
	UObject::StaticExit();
	for (UMaterial* Material : GLoadingMaterials)
		EXPECT_EQ(Material, nullptr) << "the exit clears the loading screen's globals";
	GLoadMapStep = ZOR_LOADMAP_STEPS;
	GIsLoadingMap = 0;
	GLoadMapGameOptions[0] = 0;
	GLoadMapError = FString();
	GLoadMapPending = nullptr;
	UObject::GIsZorMap = 0;
	GGameEngine = nullptr;
	GLoadingStep = GLoadingMax = 0;
	GLoadingText[0] = 0;
	GStatsLogOn = GStatsLogRestart = 0;
	delete GStatsLog;
	GStatsLog = nullptr;
	GTestAction = 0;
	// Cleared before the cache is freed, so the global does not point at a deleted object;
	// ConfigGuard later puts back the pointer from before the test.
	GConfig = nullptr;
	Config.reset();
}

UZorvanthaEngine* FEngineObjectTest::StartEngine(const TCHAR* CmdLine)
{
	// The command line has to be in place before Init, which acts on switches such as -NONETWORK.
	appSetCmdLine(CmdLine);
	UClass* Class = UObject::StaticLoadClass(
		UGameEngine::StaticClass(), nullptr, TEXT("ini:Engine.Engine.GameEngine"), nullptr, LOAD_NoFail, nullptr);
	Engine = Cast<UZorvanthaEngine>(UObject::StaticConstructObject(Class));
	EXPECT_NE(Engine, nullptr);
	Engine->Init();
	return Engine;
}

FString FEngineObjectTest::Exec(const FString& Cmd)
{
	FOutputDeviceRecorder Output;
	EXPECT_EQ(Engine->Exec(*Cmd, Output), 1) << appToUtf8(*Cmd);
	FString Text;
	// Lines are joined with a newline between them and none before the first, so a single line
	// compares without trimming.
	for (const FRecordedLine& Line : Output.Lines)
		Text += (Text.IsEmpty() ? FString() : FString(TEXT("\n"))) + Line.Text;
	return Text;
}
