// The test content: maps with level info, brush, zones, terrain and actors, and fonts.
#include "ZorTestContent.h"
#include "ZorWorldResources.h"
#include "ZorCharacterContent.h"
#include "ZorEnvironmentContent.h"
#include "ZorSoundContent.h"

#include <cmath>
#include <filesystem>

namespace
{
	// What one map is to hold: BuildFile fills it from the file's name and BuildMap reads it. The
	// defaults describe a small area with terrain, zone and player start, so a branch sets only
	// what differs.
	struct FMapSpec
	{
		const TCHAR* Title;
		// The tile the map covers (its zone and terrain); -1: a small area around the origin.
		INT Column = -1, Row = -1;
		UBOOL bTerrain = 1;
		UBOOL bZone = 1;
		UBOOL bPlayerStart = 1;
		INT Decorations = 0;
		INT Pawns = 0;
		// An emitter, a water volume and an anti-portal near the centre.
		UBOOL bWorldActors = 0;
		// Besides the lights, which every map with a terrain has.
		INT StaticMeshActors = 0;
		// A level of the tiled world (a sun and zone fog), and the main level's environments
		// and music player.
		UBOOL bTiledWorld = 0;
		UBOOL bEnvironments = 0;
		// A solid slab of the model under the lobby's three standing spots.
		UBOOL bLobbyFloor = 0;
	};

	// The lobby's standing spots lie at about (2500..2900, 4080..4230, -4450); its heroes are
	// dropped there and land on this.
	constexpr FBox LobbyFloor(FVector(2200.f, 3800.f, -4600.f), FVector(3400.f, 4600.f, -4500.f));

	// Column alone decides between the small area and a tile. Tiles are counted from
	// ZOR_TILE_ORIGIN: a tile in that column starts at X 0, the one before it at minus one tile
	// size.
	FBox AreaOf(const FMapSpec& Spec)
	{
		if (Spec.Column < 0)
			return FBox(FVector(-4096.f, -4096.f, -20000.f), FVector(4096.f, 4096.f, 20000.f));
		const FLOAT X = (FLOAT)((Spec.Column - ZOR_TILE_ORIGIN) * ZOR_TILE_SIZE);
		const FLOAT Y = (FLOAT)((Spec.Row - ZOR_TILE_ORIGIN) * ZOR_TILE_SIZE);
		return FBox(FVector(X, Y, -20000.f), FVector(X + (FLOAT)ZOR_TILE_SIZE, Y + (FLOAT)ZOR_TILE_SIZE, 20000.f));
	}

	// Rolling ground whose height at the middle of the area is StartHeight.
	FLOAT GroundHeight(FLOAT U, FLOAT V)
	{
		// The product of sines is also zero along all four edges, so neighbouring tiles meet at
		// StartHeight without a step. The ground rises by 120 at U = V = 0.25 and falls by 120 at
		// U = 0.25, V = 0.75.
		return ZorTestContent::StartHeight + 120.f * std::sin(6.2831853f * U) * std::sin(6.2831853f * V);
	}

	// Spawns an actor of T's own class, which is what makes the cast valid. Several of the classes
	// placed are static ones, for which WriteAll switches GIsEditor on beforehand.
	template <class T>
	T* Place(ULevel* Level, const FVector& Location)
	{
		return (T*)Level->SpawnActor(T::StaticClass(), NAME_None, Location);
	}

	// Builds the level in a fixed order: area, zone, terrain, actors, then sun and environments.
	// The later steps read what the earlier ones left on the level, so moving one up can leave it
	// without a bounding box or zone.
	TArray<BYTE> BuildMap(const TCHAR* PackageName, const FMapSpec& Spec)
	{
		guard(BuildMap);
		UPackage* Package = UObject::CreatePackage(nullptr, PackageName);
		ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
		Level->URL.Map = PackageName;
		ALevelInfo* Info = Level->GetLevelInfo();
		Info->Title = Spec.Title;
		Info->Author = TEXT("ZorContentMaker");
		const FBox Area = AreaOf(Spec);
		const FVector Centre((Area.Min.X + Area.Max.X) * 0.5f, (Area.Min.Y + Area.Max.Y) * 0.5f, 0.f);
		UModel* Model = Level->Model;
		Model->BoundingBox = Area;

		if (Spec.bZone)
		{
			AZoneInfo* Zone = Place<AZoneInfo>(Level, Centre);
			Zone->ZoneTag = FName(TEXT("Ground"));
			Model->NumZones = 2;
			Model->Zones[1].ZoneActor = Zone;
			// Bits 0 and 1 stand for zones 0 and 1, so 0x3 links each zone with itself and the
			// other, for connection and for sight.
			Model->Zones[0].Connectivity = Model->Zones[1].Connectivity = 0x3;
			Model->Zones[0].Visibility = Model->Zones[1].Visibility = 0x3;
			FBspNode Node;
			// A little beyond the area, so that the terrain's corner lies in the zone.
			Node.Box = FBox(Area.Min - FVector(16.f, 16.f, 0.f), Area.Max + FVector(16.f, 16.f, 0.f));
			// This one node puts the whole box in zone 1, and its leaf index 0 refers to the leaf
			// added just below; the two must stay in step.
			Node.iZone = 1;
			Node.iLeaf = 0;
			Model->Nodes.AddItem(Node);
			Model->Leaves.AddItem(FLeaf{1, 0, 0});
		}
		if (Spec.bTerrain)
		{
			ATerrainInfo* Terrain = Place<ATerrainInfo>(Level, FVector(Area.Min.X, Area.Min.Y, 0.f));
			Terrain->SizeX = Terrain->SizeY = 17;
			// 17 points a side enclose 16 squares, hence the division by 16: the small area, 8192
			// wide, gets a spacing of 512.
			Terrain->GridSpacing = (Area.Max.X - Area.Min.X) / 16.f;
			// Heights are stored row by row with X running fastest, so the point X, Y lies at
			// index Y * 17 + X.
			for (INT Y = 0; Y < Terrain->SizeY; Y++)
				for (INT X = 0; X < Terrain->SizeX; X++)
					Terrain->Heights.AddItem(GroundHeight(X / 16.f, Y / 16.f));
			// The map's name becomes part of a resource name, with the dash replaced: "36-46"
			// gives "Map36_46".
			ZorWorldResources::FurnishTerrain(
				Terrain, FString(TEXT("Map")) + FString(PackageName).Replace(TEXT("-"), TEXT("_")));
			// This needs the finished terrain, so a map without one gets no static meshes,
			// whatever its count says.
			ZorWorldResources::PlaceStaticMeshes(Level, Terrain, Area, Spec.StaticMeshActors);
		}
		if (Spec.bLobbyFloor)
			Model->Bounds.AddItem(LobbyFloor);
		// The ground at the middle of a terrain is exactly StartHeight, so the start lies 100
		// above it.
		if (Spec.bPlayerStart)
			Place<APlayerStart>(Level, FVector(Centre.X, Centre.Y, ZorTestContent::StartHeight + 100.f));
		// Counting from i + 1 keeps the centre free for the player start: the first decoration
		// stands 1000 along X, the second 2000 along X and 500 along Y.
		for (INT i = 0; i < Spec.Decorations; i++)
		{
			ADecoration* Decoration =
				Place<ADecoration>(Level, Centre + FVector(1000.f * (i + 1), 500.f * i, 600.f));
			Decoration->Tag = FName(TEXT("Decoration"));
			Decoration->bShouldBaseAtStartup = 1;
		}
		if (Spec.bWorldActors)
		{
			Place<AEmitter>(Level, Centre + FVector(0.f, 1500.f, 700.f))->Tag = FName(TEXT("Smoke"));
			APhysicsVolume* Water = Place<APhysicsVolume>(Level, Centre + FVector(3000.f, -3000.f, 0.f));
			Water->bWaterVolume = 1;
			Water->Priority = 1;
			Water->Extent = FVector(1000.f, 1000.f, 800.f);
			Place<AAntiPortalActor>(Level, Centre + FVector(-3000.f, -3000.f, 600.f));
		}
		// Pawns line up towards negative X, away from the decorations, the first 800 from the
		// centre.
		for (INT i = 0; i < Spec.Pawns; i++)
			Place<APawn>(Level, Centre + FVector(-800.f * (i + 1), 300.f, 600.f))->Tag = FName(TEXT("Resident"));
		// Runs only now because it reads the model's bounding box and looks for the zone placed
		// above.
		if (Spec.bTiledWorld)
			ZorEnvironmentContent::AddSunAndFog(Level);
		if (Spec.bEnvironments)
			ZorEnvironmentContent::PlaceEnvironments(Level);

		FPackageBuilder Builder{FName(PackageName)};
		Builder.AddObject(Level);
		Builder.AddPackageObjects(Package);
		return Builder.Build();
		unguard;
	}

	// A font of one page for the printable ASCII characters and a second, reached by the
	// remap table, for a few Korean syllables.
	TArray<BYTE> BuildFont(const TCHAR* PackageName, const TCHAR* FontName, INT Width, INT Height)
	{
		guard(BuildFont);
		UPackage* Package = UObject::CreatePackage(nullptr, PackageName);
		UFont* Font = new (Package, FName(FontName), RF_Public | RF_Standalone) UFont;
		Font->CharactersPerPage = 256;
		FFontPage& Ascii = Font->Pages(Font->Pages.AddZeroed());
		// The page has an entry for all 256 codes so that a character's code is its index; codes
		// that can't be printed keep a default glyph.
		for (INT c = 0; c < 256; c++)
		{
			FFontCharacter Glyph;
			if (c >= 32 && c < 127)
			{
				// Glyphs lie in a grid of 16 to a row. With cells of 8 by 14, 'A' (65) is in
				// column 1 of row 4, at U 8 and V 56.
				Glyph.StartU = (c % 16) * Width;
				Glyph.StartV = (c / 16) * Height;
				Glyph.USize = c == ' ' ? Width / 2 : Width;
				Glyph.VSize = Height;
			}
			Ascii.Characters.AddItem(Glyph);
		}
		static const _WORD Syllables[] = {0xAC00, 0xB098, 0xB2E4, 0xB77C, 0xB9C8, 0xBC14, 0xC0AC, 0xC544};
		Font->IsRemapped = 1;
		// With remapping on, the plain codes need entries too; each maps to itself and so stays on
		// the first page.
		for (INT c = 0; c < 256; c++)
			Font->CharRemap.Set((_WORD)c, (_WORD)c);
		FFontPage& Hangul = Font->Pages(Font->Pages.AddZeroed());
		for (INT i = 0; i < (INT)ARRAY_COUNT(Syllables); i++)
		{
			// With 256 characters a page, 256 + i means entry i of the second page: the second
			// syllable maps to 257, page 1, entry 1. The remap and the glyph must therefore be
			// added in the same order. These glyphs are squares of the font's height, side by side
			// in one row.
			Font->CharRemap.Set(Syllables[i], (_WORD)(256 + i));
			Hangul.Characters.AddItem(FFontCharacter{i * Height, 0, Height, Height});
		}
		FPackageBuilder Builder{FName(PackageName)};
		Builder.AddPackageObjects(Package);
		return Builder.Build();
		unguard;
	}
}

// WriteAll builds the files in this order. BuildFile must know every name listed here, as it
// throws on an unknown one and so ends the whole run; a new file needs a change in both.
std::vector<std::string> ZorTestContent::FileNames()
{
	std::vector<std::string> Names = {"Maps/Entry.zmp", "Maps/Gray_SEL.zmp", "Maps/Base.zmp", "Maps/36-46.zmp"};
	for (INT Column = FirstColumn; Column <= LastColumn; Column++)
		for (INT Row = FirstRow; Row <= LastRow; Row++)
			Names.push_back("Maps/" + appToUtf8(*ZOR_TilePackageName(Column, Row)) + ".zmp");
	Names.push_back("Maps/" + appToUtf8(*ZOR_TilePackageName(BigColumn, BigRow)) + ".zmp");
	Names.push_back("Packages/ZorTextures.zpk");
	Names.push_back("Packages/ZorMeshes.zpk");
	Names.push_back("Packages/FontKOR.zpk");
	Names.push_back("Packages/Fontint.zpk");
	Names.push_back("Packages/UI_Vig.zpk");
	for (const std::string& Name : ZorCharacterContent::FileNames())
		Names.push_back(Name);
	Names.push_back("Packages/Bervold-Sky.zpk");
	Names.push_back("Packages/EffectSound.zpk");
	return Names;
}

// Chooses the builder by the file's name and throws when none fits. BigTileActors matters only for
// the tile at BigColumn, BigRow.
TArray<BYTE> ZorTestContent::BuildFile(const std::string& RelativePath, INT BigTileActors)
{
	guard(ZorTestContent::BuildFile);
	const FString Path = appFromUtf8(RelativePath.c_str());
	FString Folder, File, Name;
	// "Maps/36-46.zmp" splits into the folder "Maps" and the name "36-46". The extension has to be
	// there but is then dropped, and plays no part in the choice.
	if (!Path.Split(TEXT("/"), &Folder, &File) || !File.Split(TEXT("."), &Name, nullptr))
		appThrowf(TEXT("No content file %s"), *Path);
	// Any folder other than Packages goes on to the maps below.
	if (Folder == TEXT("Packages"))
	{
		if (Name == TEXT("FontKOR"))
			return BuildFont(TEXT("FontKOR"), TEXT("Gulim"), 8, 14);
		if (Name == TEXT("Fontint"))
			return BuildFont(TEXT("Fontint"), TEXT("Font"), 8, 12);
		if (Name == TEXT("UI_Vig"))
			return BuildLoadingScreenPackage();
		if (Name == TEXT("ZorTextures"))
			return ZorWorldResources::BuildTexturePackage();
		if (Name == TEXT("ZorMeshes"))
			return ZorWorldResources::BuildMeshPackage();
		if (ZorCharacterContent::IsPackage(Name))
			return ZorCharacterContent::BuildPackage(Name);
		if (Name == TEXT("Bervold-Sky"))
			return ZorEnvironmentContent::BuildSkyPackage();
		if (Name == TEXT("EffectSound"))
			return ZorSoundContent::BuildEffectSoundPackage();
		appThrowf(TEXT("No content file %s"), *Path);
	}
	FMapSpec Spec;
	if (Name == TEXT("Entry"))
	{
		Spec.Title = TEXT("Entry");
		// What remains is a bare level: its actors come from the level's own creation, not from
		// the steps in BuildMap.
		Spec.bTerrain = Spec.bZone = Spec.bPlayerStart = 0;
	}
	else if (Name == TEXT("Gray_SEL"))
	{
		Spec.Title = TEXT("Lobby");
		// The zone and the player start stay; the slab takes the place of the ground.
		Spec.bTerrain = 0;
		Spec.bLobbyFloor = 1;
	}
	else if (Name == TEXT("Base"))
	{
		Spec.Title = TEXT("Zorvantha");
		Spec.Column = StartColumn;
		Spec.Row = StartRow;
		// The only map that gets the environments and the music player, besides the sun and fog it
		// shares with the tiles.
		Spec.bTiledWorld = Spec.bEnvironments = 1;
	}
	else if (Name == TEXT("36-46"))
	{
		// Handled ahead of the general tiles because it differs from them: it keeps its player
		// start, has no pawns and isn't marked as part of the tiled world.
		Spec.Title = TEXT("Region 26");
		Spec.Column = 36;
		Spec.Row = 46;
		Spec.Decorations = 2;
		Spec.bWorldActors = 1;
		Spec.StaticMeshActors = 4;
	}
	else
	{
		// The title points into Name's own text, which stays valid because Name lives until
		// BuildMap has returned.
		const TCHAR* Text = *Name;
		Spec.Title = Text;
		Spec.Column = appAtoi(Text);
		// A tile's name is two digits, a dash and two digits, so the row starts at the fourth
		// character. The length is tested first to keep a shorter name from being read past its
		// end.
		Spec.Row = Name.Len() == 5 ? appAtoi(Text + 3) : -1;
		const UBOOL bBig = Spec.Column == BigColumn && Spec.Row == BigRow;
		// The length test also guards Name[2]. The big tile is accepted by itself, so it may lie
		// outside the range of the other tiles.
		if (Name.Len() != 5 || Name[2] != '-'
			|| (!bBig
				&& (Spec.Column < FirstColumn || Spec.Column > LastColumn || Spec.Row < FirstRow
					|| Spec.Row > LastRow)))
			appThrowf(TEXT("No content file %s"), *Path);
		Spec.bPlayerStart = 0;
		Spec.Decorations = 2;
		Spec.Pawns = 1;
		Spec.bWorldActors = 1;
		Spec.StaticMeshActors = bBig ? BigTileActors : TileStaticMeshActors;
		Spec.bTiledWorld = 1;
	}
	return BuildMap(*Name, Spec);
	unguard;
}

// Returns 0 if a file couldn't be saved, while an error in building one is thrown on to the
// caller. Files written before that stay on disk.
UBOOL ZorTestContent::WriteAll(const std::string& Root, INT BigTileActors)
{
	guard(ZorTestContent::WriteAll);
	// The flag is global, so its earlier value is put back on both ways out, after the loop and in
	// the catch block, which then passes the error on.
	const UBOOL SavedEditor = GIsEditor;
	// Static actors (zones, terrain, player starts) are placed as the editor places them.
	GIsEditor = 1;
	UBOOL bOk = 1;
	try
	{
		for (const std::string& Name : FileNames())
		{
			std::filesystem::create_directories(std::filesystem::path(Root + Name).parent_path());
			// The &= remembers a failed save without ending the loop, so the remaining files are
			// still written.
			bOk &= appSaveArrayToFile(BuildFile(Name, BigTileActors), *appFromUtf8((Root + Name).c_str()));
		}
	}
	catch (...)
	{
		GIsEditor = SavedEditor;
		throw;
	}
	GIsEditor = SavedEditor;
	return bOk;
	unguard;
}
