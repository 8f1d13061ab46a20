// The host's activation of the world: the own record to the play actor, what the scripts fill
// into the level's game manager before Init, the enchantments behind Init, the own pawn put on
// the ground and the start of play.
#include "HeadlessPresence.h"
#include "HeadlessScripts.h"
#include "HeadlessWorld.h"
#include "Support/MessageBuilder.h"
#include "Support/PlayerRecords.h"
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"
#include "ZorScriptClasses.h"

using namespace ZorTest;

namespace
{
	constexpr FLOAT GroundZ = -40.f;
	AActor* GGround = nullptr;

	// Every line check down hits the ground at GroundZ.
	UBOOL HitGround(ULevel*, FCheckResult& Hit, AActor*, const FVector& End, const FVector& Start, DWORD, DWORD, DWORD)
	{
		if (End.Z >= Start.Z)
			return 1;
		Hit.Actor = GGround;
		Hit.Time = 0.5f;
		Hit.Location = FVector(Start.X, Start.Y, GroundZ);
		return 0;
	}

	class HeadlessWorld : public FWorldTest
	{
	protected:
		AGameManager* Game = nullptr;
		APawn* OwnPawn = nullptr;
		UItemFxTable* FxTable = nullptr;
		TGuardValue<UItemFxTable*> KeepFxTable{GItemFxTable, GItemFxTable};
		TGuardValue<FLineCheckExtraAnswer> KeepAnswer{GLineCheckExtraAnswer, &HitGround};

		void SetUp() override
		{
			FWorldTest::SetUp();
			ZorScriptClasses::Register();
			ZorAttachHeadlessEventScripts();
			ZorResetHeadlessWorld();
			Controller->PSI = nullptr;
			Game = Spawn<AGameManager>();
			Level->GetLevelInfo()->Game = Game;
			OwnPawn = Spawn<APawn>();
			OwnPawn->CollisionHeight = 44.f;
			Controller->Possess(OwnPawn);
			GGround = Spawn<AActor>();
			GGround->bWorldGeometry = 1;
			FxTable = ConstructObject<UItemFxTable>();
			GItemFxTable = FxTable;
		}
		void TearDown() override
		{
			ZorResetHeadlessWorld();
			GGround = nullptr;
			// The manager goes while the scripts it calls at its end are there.
			Level->GetLevelInfo()->Game = nullptr;
			Level->DestroyActor(Game, 1);
			Level->ForgetDestroyed(Game);
			UObject::ZOR_UnloadObject(Game);
			FWorldTest::TearDown();
		}

		AEnvironment* SpawnEnvironment(const TCHAR* Name)
		{
			return Cast<AEnvironment>(Level->SpawnActor(AEnvironment::StaticClass(), FName(Name)));
		}
		APlayerServerInfo* TakeOwnRecord(const char* Name)
		{
			FMessageBuilder Own(3003);
			FPlayerRecord Record;
			Record.Name = Name;
			AppendFullPlayer(Own, Record);
			return ZorTakeOwnRecord(Level, Own.Make().get());
		}
	};
}

TEST_F(HeadlessWorld, TheScriptsFieldsGoInBeforeInitAndTheEnchantmentsBehindIt)
{
	AEnvironment* C = SpawnEnvironment(TEXT("EnvC"));
	AEnvironment* A = SpawnEnvironment(TEXT("EnvA"));
	AEnvironment* B = SpawnEnvironment(TEXT("EnvB"));
	AEnvironment* D = SpawnEnvironment(TEXT("EnvD"));
	AMusicPlayer* Music = Spawn<AMusicPlayer>();
	APlayerServerInfo* Record = TakeOwnRecord("Kaelen");
	ASSERT_NE(Record, nullptr);
	Interface->StartVector = FVector(1000.f, 2000.f, 0.f);

	ZorActivateWorld(Level, Controller, Interface);

	EXPECT_EQ(Game->PlayerOwner, Controller);
	ASSERT_EQ(Game->Environments.Num(), 4);
	EXPECT_EQ(Game->Environments(0), A);
	EXPECT_EQ(Game->Environments(1), B);
	EXPECT_EQ(Game->Environments(2), C);
	EXPECT_EQ(Game->Environments(3), D);
	EXPECT_EQ(Game->MusicPlayer, Music);
	EXPECT_EQ(Game->SkillBooks.Num(), 1);
	// The weapons' effects of the content, by name.
	ASSERT_EQ(FxTable->FxTypes.Num(), 2);
	EXPECT_TEXTEQ(FxTable->FxTypes(0).Name, TEXT("DragonGauntlet_BasicDamage10_HM"));
	ASSERT_NE(FxTable->FxTypes(0).Value, nullptr);
	EXPECT_TEXTEQ(FxTable->FxTypes(0).Value->GetName(), TEXT("DragonGauntlet_BasicDamage10_HM"));
	// Init bound the default environment of the start's region and made the tables, which the
	// data file's entries follow.
	EXPECT_EQ(Game->Environment, A);
	ASSERT_NE(Game->EnchantTable, nullptr);
	UEnchantInfo* Burn = Game->EnchantTable->Find(FName(TEXT("Burn")));
	ASSERT_NE(Burn, nullptr);
	EXPECT_TRUE(Burn->bShowEffect);
	// The play actor has the own record, which it owns; the pawn stands on the ground.
	EXPECT_EQ(Controller->PSI, Record);
	EXPECT_EQ(Record->Owner, Controller);
	EXPECT_EQ(Interface->PlayerInfo, Record);
	EXPECT_EQ(OwnPawn->Location, FVector(1000.f, 2000.f, GroundZ + 44.f));
	EXPECT_TRUE(Log.Contains(TEXT("start.z found = 4.000000")));
	EXPECT_TRUE(Log.Contains(TEXT("Active: own player Kaelen, game GameManager, environment EnvA")));
}

TEST_F(HeadlessWorld, WithoutAGameManagerOnlyThePlayActorGetsItsRecord)
{
	Level->GetLevelInfo()->Game = nullptr;
	APlayerServerInfo* Record = TakeOwnRecord("Kaelen");
	ZorActivateWorld(Level, Controller, Interface);
	EXPECT_EQ(Controller->PSI, Record);
	EXPECT_EQ(Game->PlayerOwner, nullptr);
	EXPECT_EQ(Game->EnchantTable, nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("Active: own player Kaelen, game none, no game manager")));
}

TEST_F(HeadlessWorld, WithoutAnOwnRecordTheWorldStillStarts)
{
	SpawnEnvironment(TEXT("EnvA"));
	ZorActivateWorld(Level, Controller, nullptr);
	EXPECT_EQ(Controller->PSI, nullptr);
	EXPECT_EQ(Game->PlayerOwner, Controller);
	EXPECT_NE(Game->EnchantTable, nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("Active: own player none, game GameManager, environment EnvA")));
}
