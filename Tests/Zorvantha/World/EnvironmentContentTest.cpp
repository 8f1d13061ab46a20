// The test content's environments: the main level's four environments with a day of hours
// and its music player come back from the map through the loader, the environments find
// the sky package's modifiers, and the levels of the tiled world have their sun light and
// zone fog.
#include "PackageFixture.h"
#include "Support/WorldFixture.h"
#include "ZorTestContent.h"

namespace
{
	// Writes the test content into a folder of its own, restarts the object system and lets the
	// tests load levels by name. The restart between writing and loading makes the objects come
	// from the written packages instead of the ones still in memory.
	class EnvironmentContent : public FObjectSystemTest
	{
	protected:
		FPackageFolder Folder;

		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			{
				// WriteAll logs into Discard inside this block; GLog is put back before the object
				// system is restarted.
				TGuardValue<FOutputDevice*> Quiet(GLog, &Discard);
				ASSERT_TRUE(ZorTestContent::WriteAll(Folder.Folder.Path(), 0));
			}
			UObject::StaticExit();
			UObject::StaticInit();
		}
		// Finds the level as MyLevel inside the map's package: Base gives Base.MyLevel.
		static ULevel* LoadLevel(const TCHAR* Map)
		{
			return (ULevel*)UObject::StaticLoadObject(
				ULevel::StaticClass(), nullptr, *(FString(Map) + TEXT(".MyLevel")), nullptr, LOAD_Throw, nullptr);
		}

	private:
		FOutputDeviceNull Discard;
	};
}

TEST_F(EnvironmentContent, TheMainLevelHasFourEnvironmentsWithADayOfHoursAMusicPlayerAndTheSkyIsFound)
{
	ULevel* Base = LoadLevel(TEXT("Base"));
	ASSERT_NE(Base, nullptr);
	TArray<AEnvironment*> Environments;
	TArray<AMusicPlayer*> MusicPlayers;
	for (AActor* Actor : Base->Actors)
	{
		if (AEnvironment* Environment = Cast<AEnvironment>(Actor))
			Environments.AddItem(Environment);
		if (AMusicPlayer* Music = Cast<AMusicPlayer>(Actor))
			MusicPlayers.AddItem(Music);
	}
	ASSERT_EQ(Environments.Num(), 4);
	// Environments are compared by position, so the names have to stand in the order in which the
	// level holds them.
	const TCHAR* const Names[] = {TEXT("ClearDay"), TEXT("Overcast"), TEXT("Dusk"), TEXT("Storm")};
	for (INT i = 0; i < Environments.Num(); i++)
	{
		EXPECT_EQ(FString(Environments(i)->GetName()), FString(Names[i]));
		EXPECT_EQ(Environments(i)->Tag, FName(Names[i]));
	}
	ASSERT_EQ(MusicPlayers.Num(), 1);
	EXPECT_EQ(FString(MusicPlayers(0)->GetName()), FString(TEXT("BaseMusic")));
	EXPECT_EQ(MusicPlayers(0)->DayMusic.Num() + MusicPlayers(0)->NightMusic.Num(), 0) << "the server names the songs";
	for (AEnvironment* Environment : Environments)
		for (INT Hour = 0; Hour < AEnvironment::HOURS_PER_DAY; Hour++)
		{
			const FEnvironmentBlendingParam& P = Environment->Hours[Hour];
			// Hours 0 to 5 and 21 to 23 are night; 6 and 20 are the first and last of the day.
			EXPECT_EQ((UBOOL)P.bNight, (UBOOL)(Hour < 6 || Hour > 20)) << Hour;
			EXPECT_GT(P.FogStart, 0.f) << Hour;
			EXPECT_LE(P.FogStart, P.FogEnd) << Hour;
		}
	EXPECT_NE(Environments(0)->Hours[12].SunColor, Environments(0)->Hours[0].SunColor) << "noon is not midnight";
	for (INT i = 1; i < Environments.Num(); i++)
		EXPECT_NE(Environments(0)->Hours[12].FogEnd, Environments(i)->Hours[12].FogEnd) << "each later one is hazier";

	// The sky has to be loaded first, as InitEnvironment looks for its modifiers. The -1 binds
	// them without applying an hour.
	ASSERT_NE(UObject::LoadPackage(nullptr, TEXT("Bervold-Sky"), LOAD_Throw), nullptr);
	Environments(0)->InitEnvironment(-1);
	EXPECT_NE(Environments(0)->CloudModifier, nullptr);
	EXPECT_NE(Environments(0)->AtomoModifier, nullptr);
	EXPECT_NE(Environments(0)->HazeRingModifier, nullptr);
}

TEST_F(EnvironmentContent, EveryLevelOfTheTiledWorldHasASunAndZoneFog)
{
	// Base goes through the same two lookups as the numbered maps, so it needs a sun and a fogged
	// zone of its own.
	for (const TCHAR* Map : {TEXT("Base"), TEXT("36-54"), TEXT("37-55")})
	{
		SCOPED_TRACE(appToUtf8(Map));
		ULevel* Level = LoadLevel(Map);
		ASSERT_NE(Level, nullptr);
		ALight* Sun = ZOR_FindSunLight(Level);
		ASSERT_NE(Sun, nullptr);
		EXPECT_EQ(Sun->LightEffect, LE_Sunlight);
		AZoneInfo* Zone = ZOR_TiledZone(Level);
		ASSERT_NE(Zone, nullptr);
		EXPECT_TRUE(Zone->bDistanceFog);
		EXPECT_LT(Zone->DistanceFogStart, Zone->DistanceFogEnd);
	}
	ULevel* Separate = LoadLevel(TEXT("36-46"));
	ASSERT_NE(Separate, nullptr);
	EXPECT_EQ(ZOR_FindSunLight(Separate), nullptr) << "a separate map is not the tiled world";
}
