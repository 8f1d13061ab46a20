// An engine for one test: the test content (written once per test program), an engine ini
// naming the recording test classes, the object system, and a test game engine that
// records the console lines and progress screens it gets. Each test starts it itself.
#pragma once

#include "Engine.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// What the recording test classes did, in order ("Interface1.Connect", "Option1.Exit"...).
extern TArray<FString> GJournal;
// The journal entries that start with Prefix.
TArray<FString> JournalOf(const TCHAR* Prefix);

// A game engine that records instead of drawing.
class UTestGameEngine : public UGameEngine
{
	DECLARE_CLASS(UTestGameEngine, UGameEngine, CLASS_Transient, EngineTests)

public:
	UTestGameEngine() = default;

	TArray<FString> ProgressLines; // the "LOADMAP ..." lines sent to the console
	INT PaintProgressCount = 0;
	INT SetProgressCount = 0;
	// Each ZOR_DynamicLoadMap call: "Map Stepwise PC-or-None"; with bStreamTiles the
	// engine's own streaming runs after it is recorded.
	TArray<FString> DynamicLoadCalls;
	UBOOL bStreamTiles = 0;
	// Each ZOR_DynamicUnloadMap call: "PC-or-None bRehome".
	TArray<FString> DynamicUnloadCalls;

	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	void PaintProgress() override;
	void SetProgress(const TCHAR* Str1, const TCHAR* Str2, FLOAT Seconds) override;
	ULevel* ZOR_DynamicLoadMap(const FString& Map, FString& Error, INT Stepwise, APlayerController* PC) override;
	void ZOR_DynamicUnloadMap(FString& Error, APlayerController* PC, INT bRehome) override;
};

// A network interface that journals every call; what Connect returns and the start vector
// are set per test.
class URecordingNetInterface : public UClientNetInterface
{
	DECLARE_CLASS(URecordingNetInterface, UClientNetInterface, CLASS_Config | CLASS_Transient, EngineTests)

public:
	URecordingNetInterface();

	static INT ConnectResult;
	static FVector StartVector;
	// Commands whose Exec answers 1.
	static TArray<FString> HandledCommands;
	// Runs in TickDispatch, when set.
	static std::function<void(URecordingNetInterface*)> OnTickDispatch;
	INT Serial = 0;

	void Exit() override;
	void TickDispatch(FLOAT DeltaTime) override;
	void TickFlush(FLOAT DeltaTime) override;
	INT Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	INT Connect(const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar) override;
	INT Connect(const TCHAR* Host, INT Port, FOutputDevice& Ar) override;
	void BatchConnect(const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password,
		FOutputDevice& Ar) override;
	void Disconnect() override;
	FVector GetStartVector() override;
	void Callback_Active(INT bActive) override;
	void Destroy() override;

private:
	void Note(const TCHAR* What);
};

// Client options that journal their lifecycle and answer one command.
class URecordingOption : public UClientOption
{
	DECLARE_CLASS(URecordingOption, UClientOption, 0, EngineTests)

public:
	URecordingOption();
	INT Serial = 0;

	void Init() override;
	void Exit() override;
	INT Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	void Destroy() override;
};

// A driver whose Init fails.
class UFailingNetDriver : public UClientNetDriver
{
	DECLARE_CLASS(UFailingNetDriver, UClientNetDriver, CLASS_Config | CLASS_Transient, EngineTests)

public:
	UFailingNetDriver() = default;
	INT Init() override { return 0; }
};

// The audio subsystem, journalling its deletion.
class UJournalAudio : public UAudioSubsystem
{
	DECLARE_CLASS(UJournalAudio, UAudioSubsystem, CLASS_Transient, EngineTests)

public:
	UJournalAudio() = default;
	void Destroy() override;
};

class FEngineTest : public ::testing::Test
{
protected:
	FOutputDeviceRecorder Log;
	UTestGameEngine* Engine = nullptr;

	// ExtraEngineIni goes first into [Engine.Engine] ("NoNetwork=True\n"), before the keys it may replace.
	explicit FEngineTest(const std::string& ExtraEngineIni = "");
	~FEngineTest() override;
	void SetUp() override;
	void TearDown() override;

	// The engine, initialised as the host does it (CmdLine is the command line).
	UTestGameEngine* StartEngine(const TCHAR* CmdLine = TEXT(""));
	// One frame.
	void Frame(FLOAT DeltaSeconds = 1.f / 30.f) { Engine->Tick(DeltaSeconds); }
	// Frames until the stepped load is over (at most Limit); how many ran.
	INT FramesUntilLoaded(INT Limit = 40);
	// The interface of a BatchConnect (it stays whatever happens).
	URecordingNetInterface* ConnectInterface();
	APlayerController* Player() const;
	// The folder with Maps/ and Packages/ of the test content.
	static const FTestFolder& Content();
	// Writes a map of this test only; it is found before the content's map of that name.
	void WriteMap(const TCHAR* Name, const TArray<BYTE>& Bytes);

private:
	std::string ExtraIni;
	std::unique_ptr<FTestFolder> Folder;
	std::unique_ptr<FConfigCacheIni> Config;
	std::unique_ptr<FScopedBaseDir> BaseDir;
	TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
	TGuardValue<FConfigCache*> ConfigGuard{GConfig, GConfig};
	TGuardValue<UBOOL> ClientGuard{GIsClient, 1};
	TGuardValue<UBOOL> EditorGuard{GIsEditor, 0};
	TGuardValue<UBOOL> ExitGuard{GIsRequestingExit, 0};
	FScopedCmdLine CmdLineGuard;
	TGuardValue<FString> LocalMapGuard{FURL::DefaultLocalMap, FURL::DefaultLocalMap};
	TGuardValue<FString> MapGuard{FURL::DefaultMap, FURL::DefaultMap};
};
