// The lobby heroes of the scripts against the content: each race's and sex's class loads as
// a hero without a controller and shows its plain body from its spawn on the lobby map.
#include "EngineFixture.h"
#include "ZorScriptClasses.h"
#include "Utf16Printers.h"

namespace
{
	class LobbyScriptClasses : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			ZorScriptClasses::Register();
		}
	};
}

TEST_F(LobbyScriptClasses, EachLobbyHeroLoadsAndStandsOnTheLobbyMapInItsBody)
{
	ULevel* Lobby = Cast<ULevel>(
		UObject::StaticLoadObject(ULevel::StaticClass(), nullptr, TEXT("Gray_SEL.MyLevel"), nullptr, LOAD_NoWarn, nullptr));
	ASSERT_NE(Lobby, nullptr);
	Lobby->GetLevelInfo()->bBegunPlay = 1;
	INT Step = 0;
	for (const TCHAR* Race : {TEXT("Human"), TEXT("Nephilim")})
		for (const TCHAR* Sex : {TEXT("Male"), TEXT("Female")})
		{
			const FString Path = FString::Printf(TEXT("Lobby.%s%s_Lobby"), Race, Sex);
			SCOPED_TRACE(appToUtf8(*Path));
			UClass* Class = UObject::StaticLoadClass(AHero::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr);
			ASSERT_NE(Class, nullptr);
			EXPECT_EQ(((AHero*)Class->GetDefaultObject())->ControllerClass, nullptr) << "a lobby hero only stands";
			AHero* Hero = Cast<AHero>(Lobby->SpawnActor(Class, NAME_None, FVector(2500.f + 100.f * Step++, 4200.f, -4450.f)));
			ASSERT_NE(Hero, nullptr);
			ASSERT_NE(Hero->Mesh, nullptr);
			EXPECT_EQ(FString(Hero->Mesh->GetPathName()),
				FString::Printf(TEXT("%s%sPkg.%s"), Race, Sex, *Hero->BodyMeshName.ToString()));
		}
}
