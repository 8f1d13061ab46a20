// The console commands the game adds to the game engine, the level and the viewport: light,
// fog, the renderer's switches, the animation-step switch, the tile query and the screenshot;
// and the flags the renderer reads.
#pragma once

#include "Platform/UnEngine.h"

// Added to each channel of the ambient colour of skeletal meshes (BRIGHTNESSFACTOR).
ENGINE_API extern BYTE GBrightnessFactor;
// What the distance fog's option FogRatio is multiplied by (FOGRATE); 1.0 at start.
ENGINE_API extern FLOAT GFogRate;
// The distance filter of tree and stone-weed meshes in the tiled world (FILTERSTATICMESH); 1 at start.
ENGINE_API extern INT GFilterStaticMesh;
// Whether tree meshes are drawn in the tiled world (Tree); 1 at start.
ENGINE_API extern INT GDrawTree;

// The text a command's next number is read from, after the one at Str: one character past
// the first space of Str, else past its first tab, else an empty text (which reads 0).
ENGINE_API const TCHAR* ZOR_NextCommandArgument(const TCHAR* Str);
// Reads Count integers from Str by that rule.
ENGINE_API void ZOR_ParseCommandIntegers(const TCHAR* Str, INT* Values, INT Count);

// The number of the next screenshot file; -1 until the first screenshot has searched for a
// free number.
ENGINE_API extern INT GScreenShotNumber;
// SHOT: the viewport's pixels as "..\ScreenShot\ShotNNNNN.bmp" (in the current folder when
// that folder cannot be made), made only when no such file is there, and the HUD's message
// naming it; every reason for writing nothing is logged.
ENGINE_API void ZOR_TakeScreenShot(UViewport* Viewport);

// A row of a command table: the command word (any case), what it does with the text after
// it (answering on Ar), and when it is taken (null: always; otherwise the word is left to
// other handlers).
template <class TTarget>
struct TConsoleCommand
{
	const TCHAR* Name;
	void (*Run)(TTarget* Target, const TCHAR* Args, FOutputDevice& Ar);
	UBOOL (*IsTaken)(TTarget* Target) = nullptr;
};

// Runs the first row of Table that Cmd names; 1 when one did.
template <class TTarget, size_t Count>
UBOOL ZOR_RunCommandTable(
	const TConsoleCommand<TTarget> (&Table)[Count], TTarget* Target, const TCHAR* Cmd, FOutputDevice& Ar)
{
	for (const TConsoleCommand<TTarget>& Row : Table)
	{
		const TCHAR* Args = Cmd;
		if ((!Row.IsTaken || Row.IsTaken(Target)) && ParseCommand(&Args, Row.Name))
		{
			Row.Run(Target, Args, Ar);
			return 1;
		}
	}
	return 0;
}

// Zone 1 of Level's model (the tiled world's zone of a tile), or null when it has no zone actor.
ENGINE_API AZoneInfo* ZOR_TiledZone(ULevel* Level);
// The zone of the player of Engine's first viewport in Level (a zone number not below the
// model's count is zone 0): its zone actor, else Level's level info; null without such a
// player or a model.
ENGINE_API AZoneInfo* ZOR_ViewerZone(UEngine* Engine, ULevel* Level);
// The first sun light (light effect 20) of Level from its third actor on, or null.
ENGINE_API ALight* ZOR_FindSunLight(ULevel* Level);
