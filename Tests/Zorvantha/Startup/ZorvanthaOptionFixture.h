// The client options on a small engine of their own: a client with one viewport, a render
// device and an audio device when the test wants them, and Setting.ini in a fresh folder that
// is the base folder while the test runs.
#pragma once

#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <gtest/gtest.h>

#include <string>

// A network interface that keeps the console commands it is sent.
class UOptionTestNetInterface : public UZorNetInterface
{
	DECLARE_CLASS(UOptionTestNetInterface, UZorNetInterface, CLASS_Config | CLASS_Transient, ZorvanthaTests)

public:
	UOptionTestNetInterface() = default;
	TArray<FString> Commands;
	INT Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
};

// The display adapter and the devices an engine has.
struct FOptionDevices
{
	UBOOL bRenderDevice = 1;
	INT Vendor = 0;
	INT Device = 0;
	UBOOL bFlagA = 0; // no render targets
	UBOOL bFlagB = 0; // no cube maps
	UBOOL bAudio = 1;
};

class FOptionTest : public ::testing::Test
{
protected:
	FTestFolder Folder{"zoroption-"};
	FScopedBaseDir BaseDir{Folder.Text()};
	std::unique_ptr<FConfigCacheIni> Config;
	TGuardValue<FConfigCache*> KeepConfig{GConfig, GConfig};
	FOutputDeviceRecorder Log;
	TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
	TGuardValue<INT> CursorGuard{GUseD3DCursor, 0};
	TGuardValue<UZorNetInterface*> NetGuard{GNetInterface, nullptr};

	UGameEngine* Engine = nullptr;
	UViewport* Viewport = nullptr;
	UZorvanthaOption* Option = nullptr;

	void SetUp() override;
	void TearDown() override;

	// A new engine with these devices and an option object on it, not yet loaded.
	void StartEngine(const FOptionDevices& Devices = FOptionDevices());
	// StartEngine, then the option's Init (its Load).
	void StartLoaded(const FOptionDevices& Devices = FOptionDevices());
	// The configuration cache forgets every file, so that the next read comes from disk.
	void ReopenConfig();
	// The option's console line; its output lines joined with '|'. The command must be handled.
	std::string Exec(const std::string& Line);
	// Setting.ini as it is on disk.
	std::string SettingFile() const { return Folder.Read("Setting.ini"); }
	// The audio device's calls, joined with '|'.
	std::string AudioCalls() const;
	std::string DeviceCommands() const;
};
