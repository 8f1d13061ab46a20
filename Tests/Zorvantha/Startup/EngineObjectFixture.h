// The game's engine object for one test, on the test content: an engine ini that names
// it as the game engine and recording classes for the network interface and the client
// options, the game's texts, a model cache section, the object system, and the engine
// (started by the test itself). The packages of the content are on the search paths
// unless the test asks to leave them out (the loading screen then has no materials).
#pragma once

#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZorEngineTest
{
	// What the recording classes did, in order.
	extern TArray<FString> GJournal;

	// A driver call as the interface received it; the secrets are kept here, not journalled.
	struct FConnectCall
	{
		FString Form; // "Connect" or "BatchConnect"
		FString Host;
		INT Port = 0;
		INT bAuthKey = 0;
		FString KeyOrUser;
		FString Password;
	};
	extern TArray<FConnectCall> GConnectCalls;
}

// A network interface that keeps its connect calls and stays whatever happens.
class URecordingZorNetInterface : public UClientNetInterface
{
	DECLARE_CLASS(URecordingZorNetInterface, UClientNetInterface, CLASS_Config | CLASS_Transient, ZorvanthaTests)

public:
	URecordingZorNetInterface() = default;

	INT Connect(const TCHAR* Host, INT Port, const TCHAR* User, const TCHAR* Password, FOutputDevice& Ar) override;
	void BatchConnect(const TCHAR* Host, INT Port, INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password,
		FOutputDevice& Ar) override;
	FVector GetStartVector() override;
	void Callback_Active(INT bActive) override;
};

// Client options that journal their Init with what the engine has started so far.
class URecordingZorOption : public UClientOption
{
	DECLARE_CLASS(URecordingZorOption, UClientOption, 0, ZorvanthaTests)

public:
	URecordingZorOption() = default;
	void Init() override;
};

class FEngineObjectTest : public ::testing::Test
{
protected:
	FOutputDeviceRecorder Log;
	UZorvanthaEngine* Engine = nullptr;

	struct FOptions
	{
		// Lines of [Zorvantha.ModelCache].
		std::string ModelLines = "Model=(Name=Orc,Class=Zorvantha.Creature,Height=80)\n";
		// The [Errors] section of the game's texts.
		std::string ErrorTexts = "InvalidPort=Can't reach %s on port %d\nNullUserName=Enter your account name\n"
								 "NullPassword=Enter your password\n";
		// The client options' class of the engine ini.
		std::string OptionClass = "ZorvanthaTests.RecordingZorOption";
		UBOOL bContentPackages = 1;
		INT ViewportX = 1024;
		INT ViewportY = 768;
	};
	FOptions Options;

	FEngineObjectTest();
	~FEngineObjectTest() override;
	void SetUp() override;
	void TearDown() override;

	// The engine made from the ini's GameEngine and initialised as the host does it.
	UZorvanthaEngine* StartEngine(const TCHAR* CmdLine = TEXT(""));
	void Frame(FLOAT DeltaSeconds = 1.f / 30.f) { Engine->Tick(DeltaSeconds); }
	UViewport* Viewport() const { return Engine->Client->Viewports(0); }
	UCanvas* Canvas() const { return Viewport()->Canvas; }
	// The console line's output (and its result, which must be 1).
	FString Exec(const FString& Cmd);
	// The folder of the run: System/ (the base folder) with the ini and texts.
	const FTestFolder& RunFolder() const { return *Folder; }

	static const FTestFolder& Content();

private:
	std::unique_ptr<FTestFolder> Folder;
	std::unique_ptr<FConfigCacheIni> Config;
	std::unique_ptr<FScopedBaseDir> BaseDir;
	TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
	TGuardValue<FOutputDevice*> WarnGuard{GWarn, &Log};
	TGuardValue<FConfigCache*> ConfigGuard{GConfig, GConfig};
	TGuardValue<UBOOL> ClientGuard{GIsClient, 1};
	TGuardValue<UBOOL> EditorGuard{GIsEditor, 0};
	TGuardValue<UBOOL> ExitGuard{GIsRequestingExit, 0};
	FScopedCmdLine CmdLineGuard;
	TGuardValue<FString> LocalMapGuard{FURL::DefaultLocalMap, FURL::DefaultLocalMap};
	TGuardValue<FString> MapGuard{FURL::DefaultMap, FURL::DefaultMap};
};
