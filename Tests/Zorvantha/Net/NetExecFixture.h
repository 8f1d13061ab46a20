// The interface's console commands on a small world: an engine with a recording audio
// device and recording options, the client net driver whose game info is the game
// manager with its environment and music player, and the player controller with a pawn.
// The module flags the commands switch are back at their load state around each test.
#pragma once

#include "ScopedGlobals.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <string>
#include <vector>

// Options that record what is asked of them and keep integer and real values by name.
class UNetExecTestOption : public UClientOption
{
	DECLARE_CLASS(UNetExecTestOption, UClientOption, 0, ZorvanthaTests)

public:
	UNetExecTestOption() = default;
	TMap<FString, INT> Integers;
	TMap<FString, FLOAT> Reals;
	TArray<FString> Calls;

	void GetOption(const TCHAR* Name, INT& Value) override;
	void SetOption(const TCHAR* Name, INT Value, INT bApply) override;
	void SetOption(const TCHAR* Name, FLOAT Value, INT bApply) override;
	void ToggleOption(const TCHAR* Name, INT bApply) override;
	void Save(const TCHAR* Filename) override;
};

class FNetExecTest : public FWorldTest
{
protected:
	UGameEngine* Engine = nullptr;
	UAudioSubsystem* Audio = nullptr;
	UNetExecTestOption* Options = nullptr;
	UClientNetDriver* Driver = nullptr;
	AGameManager* Manager = nullptr;
	AEnvironment* Environment = nullptr;
	AMusicPlayer* Music = nullptr;
	APawn* Pawn = nullptr;
	FOutputDeviceRecorder Output; // the commands' device
	FOutputDeviceRecorder Log; // GLog

	void SetUp() override;
	void TearDown() override;

	// The interface's Exec with Output as its device.
	INT Exec(const TCHAR* Cmd) { return Interface->Exec(Cmd, Output); }
	// The texts Output and Log got, and both emptied.
	std::vector<std::u16string> TakeOutput();
	std::vector<std::u16string> TakeLog();
	// The controller's events since the last call, as "Event(value, ...)", and cleared.
	std::vector<std::u16string> TakeEvents();
	// Every module flag the commands switch back at its load state.
	static void ResetCommandFlags();

private:
	TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
	TGuardValue<INT> HackedGuard{GIsHacked, 0};
	TGuardValue<INT> MusicHandleGuard{GMusicHandle, 0};
};
