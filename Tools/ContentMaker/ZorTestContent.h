// The test content: the maps and packages a local client needs, written as packages.
//
//   Maps/Entry.zmp       the entry level
//   Maps/Gray_SEL.zmp    the lobby map, with a floor (a solid box of its model) under its
//                        three standing spots
//   Maps/Base.zmp        the tiled world's main level, with a player start and a terrain
//                        around the start tile, four environments (24 hours each) and a
//                        music player (ZorEnvironmentContent.h)
//   Maps/CC-RR.zmp       the tiles of columns 35 to 37, rows 53 to 55, each "MyLevel" with
//                        its level info, brush, a zone info for zone 1, a terrain, two lights,
//                        static mesh actors, two decorations, an emitter, a water volume, an
//                        anti-portal and a pawn; the main level and each tile also have a
//                        sun light (light effect 20) and distance fog on zone 1
//   Maps/38-54.zmp       a tile as those, with 2,000 static mesh actors (or as many as asked)
//   Maps/36-46.zmp       the separate map of region 26
//   Packages/ZorTextures.zpk  the shared materials: bitmaps Grass, Rock, Sand, Bark, Leaves,
//                        DefaultTexture, the palettised Water, the shader Moss, the combiner
//                        Stone, the final blend Glass
//   Packages/ZorMeshes.zpk    the shared static meshes Boulder, Pine, Wall, Lamp (drawn by the
//                        static mesh actors in turn) and Shrub (the terrains' decoration)
// Every map with a terrain gives it a terrain map, four layers (three with alpha maps), two
// render combinations, sectors and a decoration layer; its own textures are named
// "Map<package>..." ("Map36_54Alpha0").
//   Packages/FontKOR.zpk and Packages/Fontint.zpk   the language fonts "Gulim" and "Font"
//   Packages/UI_Vig.zpk  the loading screen: materials Vig00 to Vig23 (row, column) and VigBar
//   Packages/Wolf.zpk, PetPkg.zpk, GuardStone.zpk ...   the characters' boned meshes, their
//                        animations and skins, and HitEffect.zansang (Src/ZorCharacterContent.h)
//   Packages/Bervold-Sky.zpk  the sky's colour modifiers (ZorEnvironmentContent.h)
//   Packages/EffectSound.zpk  the ground items' drop sounds (ZorSoundContent.h)
//   Packages/HumanMalePkg.zpk, ... the heroes' bodies, IronHelm.zpk, ... the items' models
#pragma once

#include "Engine.h"

#include <string>
#include <vector>

namespace ZorTestContent
{
	// The tile block that is written.
	constexpr INT FirstColumn = 35, LastColumn = 37, FirstRow = 53, LastRow = 55;
	// The tile the world starts in, and the height of the terrain at its centre.
	constexpr INT StartColumn = 36, StartRow = 54;
	constexpr FLOAT StartHeight = 480.f;
	// Static mesh actors of a tile of the block, and the tile with many.
	constexpr INT TileStaticMeshActors = 6;
	constexpr INT BigColumn = 38, BigRow = 54;
	constexpr INT BigTileStaticMeshActors = 2000;

	// Relative paths of every file the content consists of ("Maps/Base.zmp", ...).
	std::vector<std::string> FileNames();

	// The bytes of one file of the content (by its relative path), the big tile with
	// BigTileActors static mesh actors; the object system must run. Objects made on the way
	// are left in memory.
	TArray<BYTE> BuildFile(const std::string& RelativePath, INT BigTileActors = BigTileStaticMeshActors);

	// Writes every file below Root (which ends in '/'); 0 when a file can't be written.
	UBOOL WriteAll(const std::string& Root, INT BigTileActors = BigTileStaticMeshActors);

	// The flat colours of the loading screen's tiles and bar, and its package.
	FColor LoadingTileColor(INT Column, INT Row);
	constexpr FColor LoadingBarColor(230, 180, 60, 255);
	TArray<BYTE> BuildLoadingScreenPackage();
}
