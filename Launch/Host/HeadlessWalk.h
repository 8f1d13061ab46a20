// The walk through the tiled world's test block: the player is put in the start tile (as
// the server would place its avatar), then its pawn walks a fixed route across tile borders
// for a fixed number of frames while the engine streams the tiles around it. Each frame's
// streaming time is read from the engine's frame statistics.
#pragma once

#include "ZorHost.h"

struct FHeadlessWalk
{
	INT Frames = 0;
	INT TilesLoaded = 0; // "End loading" lines
	INT TilesUnloaded = 0; // "End unloading" lines
	DOUBLE LongestStreamingMs = 0.0;
	INT LongestStreamingFrame = 0;
};

// Where the world map starts the player: the centre of the start tile of the block (given
// to the network interface as the server's start position).
void ZorPlaceInTileBlock(UGameEngine* Engine);
// Walks the route for Frames frames, then logs the summary.
FHeadlessWalk ZorWalkTileBlock(UGameEngine* Engine, FLOAT DeltaSeconds, INT Frames);
