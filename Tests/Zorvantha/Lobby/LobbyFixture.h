// The lobby for one test: the lobby map Gray_SEL of the test content (with collision), the
// game's engine object whose first viewport's actor is the viewer (a player controller), the
// client net driver of that level, a network interface on it, the game's texts, the lobby
// hero classes of the test race and a recorder of the lobby replies' events. The lobby's
// module-wide state is back at its load state before and after each test.
#pragma once

#include "Net/NetTestSupport.h"
#include "LobbyBodies.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <string>

// The lobby heroes of the test race ("Lobby.TestRaceMale_Lobby", "Lobby.TestRaceFemale_Lobby"):
// they keep the meshes their ChangeMesh was asked for.
class ATestRaceMale_Lobby : public AHero
{
	DECLARE_CLASS(ATestRaceMale_Lobby, AHero, 0, Lobby)

public:
	ATestRaceMale_Lobby() = default;
	void ChangeMesh(const TCHAR* MeshName, const TCHAR* AnimName) override;
	TArray<FString> MeshesAsked;
};

class ATestRaceFemale_Lobby : public AHero
{
	DECLARE_CLASS(ATestRaceFemale_Lobby, AHero, 0, Lobby)

public:
	ATestRaceFemale_Lobby() = default;
};

class FLobbyTest : public ::testing::Test
{
protected:
	FLobbyTest();

	void SetUp() override;
	void TearDown() override;

	// Where the viewer stands.
	static FVector ViewerPoint() { return FVector(2700.f, 3000.f, -4400.f); }

	// The body through its handler, as the dispatch calls it.
	void Handle(void (UZorNetInterface::*Handler)(AppData*, INT), const ZorTest::FMessageBuilder& Body);
	// The 3002 of these characters through its handler.
	void ReceiveList(const std::vector<ZorLobbyTest::FCharacterSpec>& Characters);
	// The lobby's console command: its result, and what it printed in Printed.
	UBOOL LobbyExec(const TCHAR* Cmd, FString* Printed = nullptr);
	AHero* HeroNamed(const TCHAR* Name) const;
	// The text the last raise of Event carried.
	FString LastResult(FName Event) const;

	FOutputDeviceRecorder Log;
	ZorNetTest::FScopedConfig Config;
	ULevel* Level = nullptr;
	UZorvanthaEngine* Engine = nullptr;
	UClient* EngineClient = nullptr;
	AClientController* Viewer = nullptr;
	UClientNetDriver* Driver = nullptr;
	UZorNetInterface* Interface = nullptr;
	FScriptEventRecorder Events;

private:
	TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
};

// A folder holding the lobby map Gray_SEL of the test content (Maps/Gray_SEL.zmp), written
// once for the whole run.
const FTestFolder& LobbyMapFolder();

// The lobby's module-wide state as it is when the module loads.
void ResetLobbyState();
