// What furnishes the world's maps: the shared texture and static mesh packages, and the
// terrain layers, lights and static mesh actors of a map.
#pragma once

#include "ZorTestContent.h"

namespace ZorWorldResources
{
	// The shared packages, written as Packages/ZorTextures.zpk and Packages/ZorMeshes.zpk.
	TArray<BYTE> BuildTexturePackage();
	TArray<BYTE> BuildMeshPackage();

	// The terrain's map, layers with their alpha maps, render combinations, sectors and a
	// decoration layer; its own textures are named after the map (Prefix).
	void FurnishTerrain(ATerrainInfo* Terrain, const FString& Prefix);
	// Two lights and StaticMeshActors static mesh actors spread over Area on the terrain, each
	// lit by the lights, drawn with the shared meshes in turn.
	void PlaceStaticMeshes(ULevel* Level, ATerrainInfo* Terrain, const FBox& Area, INT StaticMeshActors);
}
