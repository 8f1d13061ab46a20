// The headless user interface: what a player would do in the windows, done by a session
// script (Session/SessionScript.h) played between frames.
#pragma once

#include "ZorHost.h"

struct FHeadlessRun
{
	// The world map of the run (-world=<map> on the command line, else "Base").
	FString WorldMap;
	// Frames run, and the frames of the stepped map load.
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
	// Pawns the characters' session spawned, and the references their meshes and skins held
	// after it destroyed them (HeadlessCharacters.h).
	INT Pawns = 0;
	INT ReferencesLeft = 0;
};

// Draws one normal frame, then plays the session (Session/SessionSource.h names it), a map
// load taking at most MaxFrames; ends the world's game manager and logs "Summary: ..." and
// the session's "Session: ..." line. A step of the session that fails is an error.
FHeadlessRun ZorRunHeadlessUserInterface(UGameEngine* Engine, FLOAT DeltaSeconds, INT MaxFrames);
