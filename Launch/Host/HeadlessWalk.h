// The walk through the tiled world's test block: the own pawn walks a fixed route across tile
// borders for a fixed number of frames while the engine streams the tiles around it (and the
// movement manager sends its moves). Each frame's streaming time is read from the engine's
// frame statistics.
#pragma once

#include "ZorHost.h"

#include <functional>

struct FHeadlessWalk
{
	INT Frames = 0; // steps of the pawn
	INT WaitFrames = 0; // frames the pawn waited for the tiles
	INT TilesLoaded = 0; // "End loading" lines
	INT TilesUnloaded = 0; // "End unloading" lines
	DOUBLE LongestStreamingMs = 0.0;
	INT LongestStreamingFrame = 0;
};

// How the pawn goes on: a step every frame while the tiles stream in their own time, or a
// step only once every tile that is loading is loaded to the end (frames pass meanwhile).
enum class EWalkPace
{
	EveryFrame,
	TilesLoadedFirst,
};

// Walks the route for Frames steps, each followed by Frame (the engine's frame), then logs the
// summary.
FHeadlessWalk ZorWalkTileBlock(UGameEngine* Engine, INT Frames, EWalkPace Pace, const std::function<void()>& Frame);
