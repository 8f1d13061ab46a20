/*
 * Builds a level in memory, writes it out as package bytes, loads it back from disk and compares
 * the two; a font from generated test content is checked through the same loader. MakeLevel fills
 * an object tree under one package name, Save turns that tree into bytes, the folder stores them
 * under another name, and Load asks for the level by that second name. The two names have to
 * differ, or the request could be met by the level still in memory. The refusal test damages the
 * tree between MakeLevel and Save, so that the bad counts end up in the file.
 */
#include "EngineFixture.h"
#include "ObjectSystemFixture.h"
#include "PackageFixture.h"
#include "ZorTestContent.h"

namespace
{
	class SerializeTest : public FObjectSystemTest
	{
	protected:
		FPackageFolder Folder;

		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			GIsEditor = 1;
		}
		void TearDown() override
		{
			// The flag is global and outlives the fixture, so it is put back for the tests that
			// follow.
			GIsEditor = 0;
			FObjectSystemTest::TearDown();
		}

		// A level with a zone, a terrain and an actor, saved as the package Name.
		ULevel* MakeLevel(const TCHAR* Name)
		{
			UPackage* Package = UObject::CreatePackage(nullptr, Name);
			ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->URL = FURL(nullptr, TEXT("Somewhere?a=1#p"), TRAVEL_Absolute);
			Level->TravelInfo.Set(TEXT("Player"), TEXT("Inventory"));
			// Not zero, so that the load test can tell a dropped time from one that was restored.
			Level->TimeSeconds = 12.5f;
			// Spawn order fixes the actor indices the load test relies on: level info 0, brush 1,
			// zone 2, terrain 3, pawn 4.
			AZoneInfo* Zone = (AZoneInfo*)Level->SpawnActor(AZoneInfo::StaticClass());
			Level->Model->NumZones = 2;
			Level->Model->Zones[1].ZoneActor = Zone;
			Level->Model->Zones[1].Connectivity = 3;
			// The box spans -10 to 10 on each axis, so the origin lies in zone 1 and (50, 0, 0)
			// lies outside it.
			Level->Model->Nodes.AddItem(FBspNode{FBox(FVector(-10, -10, -10), FVector(10, 10, 10)), 1, 0});
			ATerrainInfo* Terrain = (ATerrainInfo*)Level->SpawnActor(ATerrainInfo::StaticClass());
			// Two by two needs exactly the four heights set next.
			Terrain->SizeX = Terrain->SizeY = 2;
			Terrain->Heights = {1.f, 2.f, 3.f, 4.f};
			AActor* Actor = Level->SpawnActor(APawn::StaticClass(), NAME_None, FVector(1, 2, 3), FRotator(0, 90, 0));
			Actor->Tag = FName(TEXT("Tagged"));
			Actor->KindTag = 7;
			return Level;
		}
		TArray<BYTE> Save(const TCHAR* Name, ULevel* Level, INT Version = PACKAGE_FILE_VERSION)
		{
			FPackageBuilder Builder(FName(Name), Version);
			Builder.AddObject(Level);
			Builder.AddPackageObjects(Level->GetOuter());
			return Builder.Build();
		}
		ULevel* Load(const TCHAR* Name)
		{
			// LOAD_Throw turns a failed load into an FError, which the refusal test catches to
			// read its message.
			return (ULevel*)UObject::StaticLoadObject(
				ULevel::StaticClass(), nullptr, *(FString(Name) + TEXT(".MyLevel")), nullptr, LOAD_Throw, nullptr);
		}
	};
}

TEST_F(SerializeTest, ALevelComesBackWithItsActorsModelZonesAndTerrain)
{
	Folder.WriteBytes(Folder.MapFile("Saved"), Save(TEXT("Original"), MakeLevel(TEXT("Original"))));
	ULevel* Level = Load(TEXT("Saved"));
	ASSERT_NE(Level, nullptr);
	ASSERT_EQ(Level->Actors.Num(), 5);
	EXPECT_TRUE(Level->Actors(0)->IsA(ALevelInfo::StaticClass()));
	EXPECT_TRUE(Level->Actors(1)->IsA(ABrush::StaticClass()));
	for (INT i = 0; i < Level->Actors.Num(); i++)
	{
		EXPECT_EQ(Level->Actors(i)->XLevel, Level);
		EXPECT_EQ(Level->Actors(i)->LevelIndex, i);
		EXPECT_EQ(Level->Actors(i)->Level, Level->GetLevelInfo());
	}
	EXPECT_TEXTEQ(Level->URL.String(), TEXT("Somewhere?a=1#p"));
	ASSERT_NE(Level->TravelInfo.Find(TEXT("Player")), nullptr);
	EXPECT_TEXTEQ(*Level->TravelInfo.Find(TEXT("Player")), TEXT("Inventory"));
	// The elapsed time is read and dropped.
	EXPECT_EQ(Level->TimeSeconds, 0.f);

	ASSERT_NE(Level->Model, nullptr);
	EXPECT_EQ(Level->Model->NumZones, 2);
	// The zone must point at the loaded level's own actor, which shows that object references were
	// resolved again on load.
	EXPECT_EQ(Level->Model->Zones[1].ZoneActor, Level->Actors(2));
	EXPECT_EQ(Level->Model->Zones[1].Connectivity, 3u);
	FPointRegion Region = Level->Model->PointRegion(Level->GetLevelInfo(), FVector(0, 0, 0));
	EXPECT_EQ(Region.ZoneNumber, 1);
	// Outside the node's box the region falls back to the level info passed in.
	EXPECT_EQ(Level->Model->PointRegion(Level->GetLevelInfo(), FVector(50, 0, 0)).Zone, Level->GetLevelInfo());

	ATerrainInfo* Terrain = Cast<ATerrainInfo>(Level->Actors(3));
	ASSERT_NE(Terrain, nullptr);
	EXPECT_EQ(Terrain->Heights, (TArray<FLOAT>{1.f, 2.f, 3.f, 4.f}));
	APawn* Pawn = Cast<APawn>(Level->Actors(4));
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->Location, FVector(1, 2, 3));
	EXPECT_EQ(Pawn->Rotation, FRotator(0, 90, 0));
	EXPECT_EQ(Pawn->Tag, FName(TEXT("Tagged")));
	EXPECT_EQ(Pawn->KindTag, 7);
}

TEST_F(SerializeTest, OldPackagesKeepTheirTravelMapAsTwoLists)
{
	ULevel* Original = MakeLevel(TEXT("Original"));
	// Neither the level nor its brush refers to a model when version 62 is written, which leaves
	// the travel map as the thing under test.
	Original->Model = nullptr;
	Original->GetBrush()->Brush = nullptr;
	Folder.WriteBytes(Folder.MapFile("Old"), Save(TEXT("Original"), Original, 62));
	ULevel* Level = Load(TEXT("Old"));
	ASSERT_NE(Level, nullptr);
	ASSERT_NE(Level->TravelInfo.Find(TEXT("Player")), nullptr);
	EXPECT_TEXTEQ(*Level->TravelInfo.Find(TEXT("Player")), TEXT("Inventory"));
}

TEST_F(SerializeTest, ImpossibleCountsAreRefusedCleanly)
{
	struct Case
	{
		const char* Name;
		std::function<void(ULevel*)> Spoil;
		// A fragment that must occur in the error, so a load that fails for some other reason
		// doesn't pass.
		const TCHAR* Message;
		INT Version = PACKAGE_FILE_VERSION;
	};
	// The zone count is one above the limit; the terrain claims 3 x 2 = 6 heights but carries 4.
	const Case Cases[] = {
		{"Zones", [](ULevel* L) { L->Model->NumZones = MODEL_MAX_ZONES + 1; }, TEXT("zones, at most")},
		{"Heights",
			[](ULevel* L) {
				for (AActor* A : L->Actors)
					if (ATerrainInfo* T = Cast<ATerrainInfo>(A))
						T->SizeX = 3;
			},
			TEXT("heights for a grid")},
	};
	for (const Case& C : Cases)
	{
		// Each case gets its own package name, so an earlier case can't answer for a later one.
		const FString Name = FString::Printf(TEXT("Spoilt%s"), *FString(C.Name));
		ULevel* Original = MakeLevel(*(Name + TEXT("Original")));
		if (C.Spoil)
			C.Spoil(Original);
		Folder.WriteBytes(Folder.MapFile(appToUtf8(*Name)), Save(*(Name + TEXT("Original")), Original, C.Version));
		try
		{
			Load(*Name);
			ADD_FAILURE() << C.Name << " loaded";
		}
		catch (const FError& Error)
		{
			EXPECT_NE(FString(Error.GetMessage()).InStr(C.Message), INDEX_NONE)
				<< C.Name << ": " << appToUtf8(Error.GetMessage());
		}
	}
}

TEST_F(SerializeTest, TheContentFontsMeasureTheirGlyphs)
{
	// The fonts must be on disk before the loader is asked for one.
	ZorTestContent::WriteAll(appToUtf8(*Folder.Text("")));
	UFont* Font = (UFont*)UObject::StaticLoadObject(
		UFont::StaticClass(), nullptr, TEXT("FontKOR.Gulim"), nullptr, LOAD_Throw, nullptr);
	ASSERT_NE(Font, nullptr);
	struct Case
	{
		TCHAR Char;
		INT Width, Height;
		UBOOL bExists;
	};
	const Case Cases[] = {
		{'A', 8, 14, 1}, {' ', 4, 14, 1}, {0xAC00, 14, 14, 1}, // remapped onto the second page
		{0xC544, 14, 14, 1}, {0xAC01, 0, 0, 0}, // no glyph
		{0x01, 0, 0, 1}, // a glyph of no size
	};
	for (const Case& C : Cases)
	{
		const FFontCharacter* Glyph = Font->GetGlyph(C.Char);
		// A missing glyph is null, while a glyph of no size is still returned, so sizes are
		// compared only after this check.
		ASSERT_EQ(Glyph != nullptr, C.bExists != 0) << (INT)C.Char;
		if (Glyph)
		{
			EXPECT_EQ(Glyph->USize, C.Width) << (INT)C.Char;
			EXPECT_EQ(Glyph->VSize, C.Height) << (INT)C.Char;
		}
	}
}
