// The world's look: the sky package with its three colour modifiers, a sun light and zone
// fog in each level of the tiled world, and the main level's environments with an entry
// for each hour of the day and its music player.
//
//   Packages/Bervold-Sky.zpk   the colour modifiers Sky-Blue.Cloud_Final,
//                              Sky-Blue.IHazeRing_Final and Sky-Blue.Atomo_Final
#pragma once

#include "ZorTestContent.h"

namespace ZorEnvironmentContent
{
	// The main level's environments in the order the game manager's list takes them (0 the
	// default, 1 to 3 the region types of that number), each actor named and tagged so:
	// a clear day, an overcast one, a hazier dusk and a storm.
	constexpr const TCHAR* EnvironmentNames[] = {TEXT("ClearDay"), TEXT("Overcast"), TEXT("Dusk"), TEXT("Storm")};
	constexpr INT Environments = 4;
	// The main level's music player's name and tag.
	constexpr const TCHAR* MusicPlayerName = TEXT("BaseMusic");

	TArray<BYTE> BuildSkyPackage();
	// A sun light (light effect 20) and distance fog on zone 1 (when the level has one).
	void AddSunAndFog(ULevel* Level);
	// The environments and the music player of the main level.
	void PlaceEnvironments(ULevel* Level);
}
