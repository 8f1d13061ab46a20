/*
 * Starts and stops the object system around each engine test and supplies classes that record the
 * calls they get. The recorders append to one shared GJournal, so a test can check the order of
 * calls across network interface, options, audio and engine. SetUp writes an ini naming these
 * classes, loads it into GConfig and only then starts the object system; the engine itself waits
 * for StartEngine. TearDown goes the other way: engine, objects, then the globals of the map load
 * and the config.
 */
#include "EngineFixture.h"
#include "ZorTestContent.h"

IMPLEMENT_CLASS(UTestGameEngine)
IMPLEMENT_CLASS(URecordingNetInterface)
IMPLEMENT_CLASS(URecordingOption)
IMPLEMENT_CLASS(UFailingNetDriver)
IMPLEMENT_CLASS(UJournalAudio)

TArray<FString> GJournal;

// Compares just the length of Prefix and ignores case, so "Interface1" would also take entries of
// Interface10; "Interface1." keeps them apart.
TArray<FString> JournalOf(const TCHAR* Prefix)
{
	TArray<FString> Entries;
	for (const FString& Entry : GJournal)
		if (appStrnicmp(*Entry, Prefix, appStrlen(Prefix)) == 0)
			Entries.AddItem(Entry);
	return Entries;
}

/*-----------------------------------------------------------------------------
	The test engine.
-----------------------------------------------------------------------------*/

UBOOL UTestGameEngine::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	// The 8 characters include the space, so a bare "LOADMAP" goes on to UGameEngine. A matching
	// line is recorded and answered here and doesn't reach the base class.
	if (appStrnicmp(Cmd, TEXT("LOADMAP "), 8) == 0)
	{
		ProgressLines.AddItem(FString(Cmd));
		GJournal.AddItem(FString(TEXT("Engine.")) + Cmd);
		return 1;
	}
	return UGameEngine::Exec(Cmd, Ar);
}

void UTestGameEngine::PaintProgress()
{
	PaintProgressCount++;
	UGameEngine::PaintProgress();
}

void UTestGameEngine::SetProgress(const TCHAR* Str1, const TCHAR* Str2, FLOAT Seconds)
{
	SetProgressCount++;
	UGameEngine::SetProgress(Str1, Str2, Seconds);
}

// Records the call before doing anything. Without bStreamTiles it hands back the current GLevel
// and leaves Error alone, so frames can run in tiled mode without loading tiles.
ULevel* UTestGameEngine::ZOR_DynamicLoadMap(const FString& Map, FString& Error, INT Stepwise, APlayerController* PC)
{
	(void)Error;
	const FString Call = FString::Printf(TEXT("%s %i %s"), *Map, Stepwise, PC ? PC->GetName() : TEXT("None"));
	DynamicLoadCalls.AddItem(Call);
	GJournal.AddItem(FString(TEXT("Engine.DynamicLoadMap ")) + Call);
	if (bStreamTiles)
		return UGameEngine::ZOR_DynamicLoadMap(Map, Error, Stepwise, PC);
	return GLevel;
}

// Unlike the load, the unload always runs the engine's own code, and it is recorded in
// DynamicUnloadCalls only, not in GJournal.
void UTestGameEngine::ZOR_DynamicUnloadMap(FString& Error, APlayerController* PC, INT bRehome)
{
	DynamicUnloadCalls.AddItem(FString::Printf(TEXT("%s %i"), PC ? PC->GetName() : TEXT("None"), bRehome));
	UGameEngine::ZOR_DynamicUnloadMap(Error, PC, bRehome);
}

/*-----------------------------------------------------------------------------
	Recording classes.
-----------------------------------------------------------------------------*/

INT URecordingNetInterface::ConnectResult = 1;
FVector URecordingNetInterface::StartVector;
TArray<FString> URecordingNetInterface::HandledCommands;
std::function<void(URecordingNetInterface*)> URecordingNetInterface::OnTickDispatch;

namespace
{
	// Numbers of the interfaces and options, taken at their first journalled call (class
	// default objects never make one).
	INT GInterfaceSerial = 0;
	INT GOptionSerial = 0;
}

URecordingNetInterface::URecordingNetInterface()
{
}

// Serial 0 means no number yet; the first call takes the next one and the object keeps it.
void URecordingNetInterface::Note(const TCHAR* What)
{
	if (!Serial)
		Serial = ++GInterfaceSerial;
	GJournal.AddItem(FString::Printf(TEXT("Interface%i.%s"), Serial, What));
}

void URecordingNetInterface::Exit()
{
	Note(TEXT("Exit"));
}
void URecordingNetInterface::TickDispatch(FLOAT DeltaTime)
{
	(void)DeltaTime;
	Note(TEXT("TickDispatch"));
	// The hook runs after the journal entry, so whatever it causes is listed behind
	// "TickDispatch".
	if (OnTickDispatch)
		OnTickDispatch(this);
}
void URecordingNetInterface::TickFlush(FLOAT DeltaTime)
{
	(void)DeltaTime;
	Note(TEXT("TickFlush"));
}
INT URecordingNetInterface::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	(void)Ar;
	Note(*(FString(TEXT("Exec ")) + Cmd));
	// Answers 1 only if the whole line, arguments included, equals an entry of HandledCommands.
	for (const FString& Handled : HandledCommands)
		if (Handled == Cmd)
			return 1;
	return 0;
}
INT URecordingNetInterface::Connect(
	const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar)
{
	(void)Ar;
	(void)Password;
	// Engine= and Driver= show whether the caller set both links before connecting. The password
	// is left out of the journal.
	Note(*FString::Printf(TEXT("Connect %s %i %s Engine=%s Driver=%s"), Host, Port, User,
		Engine ? TEXT("set") : TEXT("none"), Driver ? TEXT("set") : TEXT("none")));
	return ConnectResult;
}
INT URecordingNetInterface::Connect(const TCHAR* Host, INT Port, FOutputDevice& Ar)
{
	(void)Ar;
	Note(*FString::Printf(TEXT("Connect %s %i"), Host, Port));
	return ConnectResult;
}
void URecordingNetInterface::BatchConnect(
	const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password, FOutputDevice& Ar)
{
	(void)Ar;
	(void)Password;
	Note(*FString::Printf(TEXT("BatchConnect %s %i %i %s"), Host, Port, bAuthKey, KeyOrUser));
}
void URecordingNetInterface::Disconnect()
{
	Note(TEXT("Disconnect"));
}
FVector URecordingNetInterface::GetStartVector()
{
	Note(TEXT("GetStartVector"));
	return StartVector;
}
void URecordingNetInterface::Callback_Active(INT bActive)
{
	Note(*FString::Printf(TEXT("Callback_Active %i"), bActive));
}
void URecordingNetInterface::Destroy()
{
	Note(TEXT("Destroy"));
	Super::Destroy();
}

URecordingOption::URecordingOption()
{
}
void URecordingOption::Init()
{
	// Options take their number here and not at the first entry of another kind, so one destroyed
	// without Init is journalled as Option0.
	Serial = ++GOptionSerial;
	GJournal.AddItem(FString::Printf(TEXT("Option%i.Init Engine=%s"), Serial, Engine ? TEXT("set") : TEXT("none")));
}
void URecordingOption::Exit()
{
	GJournal.AddItem(FString::Printf(TEXT("Option%i.Exit"), Serial));
}
INT URecordingOption::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	(void)Ar;
	GJournal.AddItem(FString::Printf(TEXT("Option%i.Exec %s"), Serial, Cmd));
	return appStricmp(Cmd, TEXT("APPLYOPTION")) == 0;
}
void URecordingOption::Destroy()
{
	GJournal.AddItem(FString::Printf(TEXT("Option%i.Destroy"), Serial));
	Super::Destroy();
}

void UJournalAudio::Destroy()
{
	GJournal.AddItem(TEXT("Audio.Destroy"));
	Super::Destroy();
}

/*-----------------------------------------------------------------------------
	The fixture.
-----------------------------------------------------------------------------*/

const FTestFolder& FEngineTest::Content()
{
	// The static is filled by the first caller and kept until the program ends. Writing needs the
	// object system, which is started and stopped again here, so the first call must come while it
	// is down.
	static const std::unique_ptr<FTestFolder> Folder = [] {
		auto NewFolder = std::make_unique<FTestFolder>("zorcontent-");
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> UseLog(GLog, &Quiet);
		UObject::StaticInit();
		ZorTestContent::WriteAll(NewFolder->Path());
		UObject::StaticExit();
		return NewFolder;
	}();
	return *Folder;
}

FEngineTest::FEngineTest(const std::string& ExtraEngineIni) : ExtraIni(ExtraEngineIni)
{
}

FEngineTest::~FEngineTest() = default;

void FEngineTest::SetUp()
{
	// Asked for ahead of this test's own StaticInit, because the first call ends with StaticExit.
	const std::string Content = FEngineTest::Content().Path();
	Folder = std::make_unique<FTestFolder>();
	// ExtraIni must end in a newline or it runs into the next key. The test's own Maps path stands
	// before the shared one, which lets WriteMap replace a map without touching the shared
	// content.
	Folder->Write("System/Test.ini",
		"[Engine.Engine]\n" + ExtraIni
			+ "ClientNetworkDevice=Engine.ClientNetDriver\n"
			  "ClientNetworkInterface=EngineTests.RecordingNetInterface\nClientOption=EngineTests.RecordingOption\n"
			  "[Core.System]\nPaths="
			+ Folder->Path() + "Maps/*.zmp\nPaths=" + Content + "Maps/*.zmp\nPaths=" + Content
			+ "Packages/*.zpk\n[URL]\nMap=Gray_SEL\nLocalMap=Gray_SEL\n");
	Folder->Write("System/Core.int", "[Errors]\nUrlFailed=Failed to enter the map\n");
	Folder->Write("System/Zorvantha.int", "[Progress]\nConnect=Connecting to %s port %d\nDisconnect=Left %s\n");
	Folder->Write("Version.ini", "[ZorvanthaVersion]\nVersion=1.2.3.4\n");
	// Has to come before Config->Init, which gets its ini files by bare name.
	BaseDir = std::make_unique<FScopedBaseDir>(Folder->Text("System/"));
	Config = std::make_unique<FConfigCacheIni>();
	Config->Init(TEXT("Test.ini"), TEXT("TestUser.ini"), 1);
	GConfig = Config.get();
	// The journal, the serial counters and the statics outlive a test; clearing them makes each
	// test's first interface Interface1 again.
	GJournal.Empty();
	GInterfaceSerial = GOptionSerial = 0;
	URecordingNetInterface::ConnectResult = 1;
	URecordingNetInterface::StartVector = FVector();
	URecordingNetInterface::HandledCommands.Empty();
	URecordingNetInterface::OnTickDispatch = nullptr;
	UObject::StaticInit();
}

void FEngineTest::TearDown()
{
	// Engine is null if the test never started one, and may no longer be valid if the test
	// destroyed it. It must go before StaticExit takes the objects down.
	if (Engine && Engine->IsValid())
	{
		Engine->Exit();
		delete Engine;
	}
	Engine = nullptr;
	UObject::StaticExit();
	// A test may end in the middle of a stepped load; these resets keep the next test from
	// carrying it on.
	GLoadMapStep = ZOR_LOADMAP_STEPS;
	GIsLoadingMap = 0;
	GLoadMapGameOptions[0] = 0;
	GLoadMapError = FString();
	GLoadMapPending = nullptr;
	UObject::GIsZorMap = 0;
	GGameEngine = nullptr;
	URecordingNetInterface::OnTickDispatch = nullptr;
	// Cleared before the config it points to is freed; ConfigGuard puts the earlier pointer back
	// when the fixture is destroyed.
	GConfig = nullptr;
	Config.reset();
}

// Call it once per test: TearDown deletes only the engine held in Engine. The command line is set
// first so that it is there during Init.
UTestGameEngine* FEngineTest::StartEngine(const TCHAR* CmdLine)
{
	appSetCmdLine(CmdLine);
	Engine = (UTestGameEngine*)UObject::StaticConstructObject(UTestGameEngine::StaticClass());
	Engine->Init();
	return Engine;
}

void FEngineTest::WriteMap(const TCHAR* Name, const TArray<BYTE>& Bytes)
{
	// The length is passed along because map bytes can contain zeros.
	Folder->Write("Maps/" + appToUtf8(Name) + ".zmp", std::string((const char*)Bytes.GetData(), Bytes.Num()));
}

// Runs at least one frame, since the load may only begin in it. A result equal to Limit can also
// mean that the load isn't over; GIsLoadingMap tells.
INT FEngineTest::FramesUntilLoaded(INT Limit)
{
	INT Frames = 0;
	do
	{
		Frame();
		Frames++;
	} while (GIsLoadingMap && Frames < Limit);
	return Frames;
}

URecordingNetInterface* FEngineTest::ConnectInterface()
{
	FOutputDeviceNull Quiet;
	Engine->ClientNetDriver->BatchConnect(TEXT("127.0.0.1"), 7777, 0, TEXT("user"), TEXT("secret"), Quiet);
	// The cast isn't checked; it holds because the ini names RecordingNetInterface as
	// ClientNetworkInterface.
	return (URecordingNetInterface*)Engine->ClientNetDriver->Interface;
}

APlayerController* FEngineTest::Player() const
{
	return Engine->Client->Viewports(0)->Actor;
}
