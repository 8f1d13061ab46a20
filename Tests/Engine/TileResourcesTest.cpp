// The reference flow of a tile of the test content: loading it counts its resources,
// destroying its terrain and actors releases them, and the last release unloads what only the
// tile used, so that the tile loads again as new.
#include "EngineFixture.h"
#include "ZorTestContent.h"

namespace
{
	class TileResourcesTest : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			StartEngine();
			UObject::GIsZorMap = 1;
		}
		static ULevel* LoadTile(INT Column, INT Row)
		{
			return (ULevel*)UObject::StaticLoadObject(ULevel::StaticClass(), nullptr,
				*(ZOR_TilePackageName(Column, Row) + TEXT(".MyLevel")), nullptr, LOAD_Throw, nullptr);
		}
		// Through the per-cell loader, in one call, as the tile streaming loads it.
		static ULevel* LoadCell(INT Column, INT Row)
		{
			return Cast<ULevel>(UObject::ZOR_StaticLoadObject(ULevel::StaticClass(), nullptr, TEXT("MyLevel"),
				*ZOR_TilePackageName(Column, Row), LOAD_NoFail, nullptr, Column, Row, 0));
		}
		// Its terrains and actors, unloaded as the tile teardown does it.
		static void Unload(ULevel* Level)
		{
			for (INT i = 2; i < Level->Actors.Num(); i++)
				if (ATerrainInfo* Terrain = Cast<ATerrainInfo>(Level->Actors(i)))
				{
					for (UTerrainSector* Sector : Terrain->Sectors)
						UObject::ZOR_UnloadObject(Sector);
					Terrain->Sectors.Empty();
					UObject::ZOR_UnloadObject(Terrain);
				}
			for (INT i = 2; i < Level->Actors.Num(); i++)
				if (AActor* Actor = Level->Actors(i))
				{
					Level->DestroyActor(Actor, 0);
					UObject::ZOR_UnloadObject(Actor);
					Level->Actors(i) = nullptr;
				}
			UObject::ZOR_UnloadObject(Level);
		}
		static UObject* Shared(const TCHAR* Path) { return UObject::StaticFindObject(nullptr, ANY_PACKAGE, Path); }
		static INT Count(const TCHAR* Name)
		{
			const INT* Value = UObject::GObjCounter->Find(FName(Name));
			return Value ? *Value : 0;
		}
	};
}

TEST_F(TileResourcesTest, ATileCountsItsResourcesAndItsTeardownUnloadsWhatOnlyItUsed)
{
	ULevel* Level = LoadTile(36, 54);
	ASSERT_NE(Level, nullptr);
	INT MeshActors = 0;
	for (AActor* Actor : Level->Actors)
		if (AStaticMeshActor* MeshActor = Cast<AStaticMeshActor>(Actor))
		{
			MeshActors++;
			ASSERT_NE(MeshActor->StaticMesh, nullptr);
			EXPECT_NE(MeshActor->StaticMesh->Materials.Num(), 0);
			ASSERT_NE(MeshActor->StaticMeshInstance, nullptr);
			EXPECT_EQ(MeshActor->StaticMeshInstance->Lights.Num(), 2);
		}
	EXPECT_EQ(MeshActors, ZorTestContent::TileStaticMeshActors);
	// Six actors draw the four meshes in turn; each mesh counts once for each of them.
	EXPECT_EQ(Count(TEXT("Boulder")), 2);
	EXPECT_EQ(Count(TEXT("Lamp")), 1);
	// Rock: the terrain's layer, the boulder's first user, the wall's combiner.
	EXPECT_EQ(Count(TEXT("Rock")), 3);
	EXPECT_EQ(Count(TEXT("Grass")), 1);
	EXPECT_EQ(Count(TEXT("Map36_54Alpha1")), 1);

	const FObjectHandle Boulder(Shared(TEXT("ZorMeshes.Boulder"))), Grass(Shared(TEXT("ZorTextures.Grass"))),
		Rock(Shared(TEXT("ZorTextures.Rock"))), Alpha(Shared(TEXT("36-54.Map36_54Alpha1")));
	ASSERT_TRUE(Boulder.IsValid());
	ASSERT_TRUE(Alpha.IsValid());
	const INT Flushes = Engine->GRenDev->FlushCount;
	Unload(Level);
	EXPECT_FALSE(Boulder.IsValid());
	EXPECT_FALSE(Grass.IsValid());
	EXPECT_FALSE(Alpha.IsValid());
	// The combiner keeps its reference to rock: composite materials are not released by meshes.
	EXPECT_TRUE(Rock.IsValid());
	EXPECT_EQ(Count(TEXT("Rock")), 1);
	EXPECT_EQ(Count(TEXT("Boulder")), 0);
	EXPECT_GT(Engine->GRenDev->FlushCount, Flushes);

	// The tile and the meshes it draws come back whole.
	Level = LoadTile(36, 54);
	ASSERT_NE(Level, nullptr);
	UStaticMesh* Again = Cast<UStaticMesh>(Shared(TEXT("ZorMeshes.Boulder")));
	ASSERT_NE(Again, nullptr);
	ASSERT_EQ(Again->Materials.Num(), 2);
	EXPECT_EQ(Again->Materials(0).Material, Shared(TEXT("ZorTextures.Rock")));
	EXPECT_EQ(Count(TEXT("Boulder")), 2);
	EXPECT_EQ(Count(TEXT("Grass")), 1);
}

TEST_F(TileResourcesTest, TheBigTileHoldsItsStaticMeshActors)
{
	ULevel* Level = LoadTile(ZorTestContent::BigColumn, ZorTestContent::BigRow);
	ASSERT_NE(Level, nullptr);
	EXPECT_GE(Level->Actors.Num(), 2000);
	EXPECT_EQ(Count(TEXT("Boulder")), ZorTestContent::BigTileStaticMeshActors / 4);
}

TEST_F(TileResourcesTest, ATileLoadedForItsCellCountsEachStaticMeshActorOnce)
{
	// The cell loader post-loads a static mesh actor twice: at its creation and with the rest.
	ULevel* Level = LoadCell(36, 54);
	ASSERT_NE(Level, nullptr);
	EXPECT_EQ(Count(TEXT("Boulder")), 2);
	EXPECT_EQ(Count(TEXT("Rock")), 3);
	const FObjectHandle Boulder(Shared(TEXT("ZorMeshes.Boulder")));
	Unload(Level);
	UObject::ZOR_PurgeGarbage(36, 54);
	EXPECT_FALSE(Boulder.IsValid());
	EXPECT_EQ(Count(TEXT("Boulder")), 0);

	Level = LoadCell(36, 54);
	ASSERT_NE(Level, nullptr);
	EXPECT_EQ(Count(TEXT("Boulder")), 2);
	UStaticMesh* Again = Cast<UStaticMesh>(Shared(TEXT("ZorMeshes.Boulder")));
	ASSERT_NE(Again, nullptr);
	EXPECT_EQ(Again->Materials.Num(), 2);
}
