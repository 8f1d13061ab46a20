// The console commands the game adds to the game engine and to the level: light, fog and
// the animation-step switch; and the flag the skeletal mesh rendering reads.
#pragma once

#include "Platform/UnEngine.h"

// Added to each channel of the ambient colour of skeletal meshes (BRIGHTNESSFACTOR).
ENGINE_API extern BYTE GBrightnessFactor;

// The text a command's next number is read from, after the one at Str: one character past
// the first space of Str, else past its first tab, else an empty text (which reads 0).
ENGINE_API const TCHAR* ZOR_NextCommandArgument(const TCHAR* Str);
// Reads Count integers from Str by that rule.
ENGINE_API void ZOR_ParseCommandIntegers(const TCHAR* Str, INT* Values, INT Count);

// Zone 1 of Level's model (the tiled world's zone of a tile), or null when it has no zone actor.
ENGINE_API AZoneInfo* ZOR_TiledZone(ULevel* Level);
// The zone of the player of Engine's first viewport in Level (a zone number above the
// model's count is zone 0): its zone actor, else Level's level info; null without such a
// player or a model.
ENGINE_API AZoneInfo* ZOR_ViewerZone(UEngine* Engine, ULevel* Level);
// The first sun light (light effect 20) of Level from its third actor on, or null.
ENGINE_API ALight* ZOR_FindSunLight(ULevel* Level);
