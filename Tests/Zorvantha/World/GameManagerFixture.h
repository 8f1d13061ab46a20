// A game manager in the level, its own controller (the local human player's) with a hero
// and a record, four environments, a music player, the game's ini and localisation, and
// the manager's module globals put back afterwards.
#pragma once

#include "TestFolder.h"
#include "Utf16Printers.h"
#include "World/EnvironmentFixture.h"


class FGameManagerTest : public FEnvironmentTest
{
protected:
	FTestFolder Folder;
	FScopedBaseDir BaseDir{Folder.Text("System/")};
	FConfigCacheIni Config;
	AGameManager* Manager = nullptr;
	AHero* Hero = nullptr;
	AEnvironment* Environments[4] = {};
	AMusicPlayer* Music = nullptr;

	void SetUp() override
	{
		FEnvironmentTest::SetUp();
		Folder.Write("System/Zor.ini", "[Engine.Engine]\r\nLanguage=int\r\n" + ExtraIni());
		Folder.Write("System/Zorvantha.int", "[Information]\r\nBurn=You are burning\r\n");
		Config.Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
		GConfig = &Config;
		Manager = Spawn<AGameManager>();
		Hero = Spawn<AHero>();
		Controller->Possess(Hero);
		Controller->bIsPlayer = 1;
		Manager->PlayerOwner = Controller;
		for (AEnvironment*& Environment : Environments)
		{
			Environment = Spawn<AEnvironment>();
			Manager->Environments.AddItem(Environment);
		}
		Music = Spawn<AMusicPlayer>();
		Manager->MusicPlayer = Music;
		Events.Attach(UEnchantIconTable::StaticClass(), ZORVANTHA_Destroy);
		// What the manager and the player set-up raise on the controller.
		for (FName Event :
			{ZORVANTHA_SpawnLenzFlare, ZORVANTHA_EnchantBox_AddEnchant, ZORVANTHA_EnchantBox_RemoveEnchant,
				ZORVANTHA_OnUpdateHPGauge, ZORVANTHA_NetRecv_AssignSkill, ZORVANTHA_PlayModeChanged})
			Events.Attach(AClientController::StaticClass(), Event);
	}
	void TearDown() override
	{
		// The purge destroys the manager; its table has no script once the recorder goes.
		Manager->EnchantIconTable = nullptr;
		GPlayerList.Empty();
		GConfig = nullptr;
		FEnvironmentTest::TearDown();
	}
	// Lines a test adds to the engine's ini.
	virtual std::string ExtraIni() const { return std::string(); }

	// The log lines since the last call.
	TArray<FString> TakeLog()
	{
		TArray<FString> Texts;
		for (const FRecordedLine& Line : Log.Lines)
			Texts.AddItem(Line.Text);
		Log.Reset();
		return Texts;
	}
	// Texts as one, a line each (so that a failure prints them).
	static FString Joined(const TArray<FString>& Texts)
	{
		FString All;
		for (const FString& Text : Texts)
			All += Text + TEXT("\n");
		return All;
	}
	// The own hero at a world position.
	void StandAt(FLOAT X, FLOAT Y) { Hero->Location = FVector(X, Y, 0.f); }

private:
	TGuardValue<FConfigCache*> ConfigGuard{GConfig};
	TGuardValue<UEnchantIconTable*> IconTableGuard{GEnchantIconTable, nullptr};
	TGuardValue<UBOOL> DevStuffGuard{GUseDevStuff, 0};
	TGuardValue<UClass*> Grade0Guard{GItemGradeEffects[0], nullptr};
	TGuardValue<UClass*> Grade1Guard{GItemGradeEffects[1], nullptr};
	TGuardValue<UClass*> Grade2Guard{GItemGradeEffects[2], nullptr};
	TGuardValue<UClass*> Grade3Guard{GItemGradeEffects[3], nullptr};
};
