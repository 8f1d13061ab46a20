// The world's look: the sky package with its three colour modifiers, a sun light and zone
// fog in each level of the tiled world, and the main level's environments with an entry
// for each hour of the day.
//
//   Packages/Bervold-Sky.zpk   the colour modifiers Sky-Blue.Cloud_Final,
//                              Sky-Blue.IHazeRing_Final and Sky-Blue.Atomo_Final
#pragma once

#include "ZorTestContent.h"

namespace ZorEnvironmentContent
{
	constexpr INT Environments = 2;

	TArray<BYTE> BuildSkyPackage();
	// A sun light (light effect 20) and distance fog on zone 1 (when the level has one).
	void AddSunAndFog(ULevel* Level);
	// The environments of the main level, the first with a clear day, the second overcast.
	void PlaceEnvironments(ULevel* Level);
}
