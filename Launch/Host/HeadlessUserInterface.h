// The headless user interface: what a player would do in the windows, done by a script
// of steps run between frames.
#pragma once

#include "ZorHost.h"

struct FHeadlessRun
{
	// The world map the run opens (-world=<map> on the command line, else "Base").
	FString WorldMap;
	// Frames run, and the frames the world map took to load.
	INT Frames = 0;
	INT LoadFrames = 0;
	// Loading frames that painted the loading screen, and every frame the render device presented.
	INT LoadFramesPainted = 0;
	INT FramesPresented = 0;
	UBOOL bWorldLoaded = 0;
	// Of the walk through the tile block (HeadlessWalk.h) in the tiled world.
	INT TilesLoaded = 0;
	INT TilesUnloaded = 0;
	// Game hours the environment ran after the walk (HeadlessEnvironment.h).
	INT EnvironmentHours = 0;
};

// Draws one normal frame, logs in when a server is given (HeadlessLogin.h), opens the world
// map through the console, runs frames until its stepped load has ended (reporting each
// loading frame's screen; at most MaxFrames), then a few frames more, and reports what is
// loaded; from then on every frame takes the occupants moving in (HeadlessPresence.h); in the
// tiled world it then walks the pawn through the tile block (-walk=<frames>) and runs a day of
// the environment. A load that does not end, or ends on another map, is an error.
FHeadlessRun ZorRunHeadlessUserInterface(UGameEngine* Engine, FLOAT DeltaSeconds, INT MaxFrames);
