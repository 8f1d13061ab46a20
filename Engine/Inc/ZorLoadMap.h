// Stepped map loading: a local map loads in 16 stages, one per frame, with the progress
// line "LOADMAP STEP=%d MAX=%d TEXT=%s" sent to the engine's console before each.
#pragma once

#include "Platform/UnEngine.h"

enum
{
	ZOR_LOADMAP_STEPS = 16, // stages 0 to 15; GLoadMapStep is 16 when idle
	ZOR_GAME_OPTIONS_SIZE = 1024, // GLoadMapGameOptions, terminator included
};

// The stage the next call runs (0 to 15), 16 when idle.
ENGINE_API extern INT GLoadMapStep;
// 1 from StartLoadMap until stage 15 has run.
ENGINE_API extern INT GIsLoadingMap;
ENGINE_API extern FURL GLoadMapURL;
ENGINE_API extern UPendingLevel* GLoadMapPending;
ENGINE_API extern FString GLoadMapError;
// The URL's options joined for the game info's InitGame ("?a=1?b=2").
ENGINE_API extern TCHAR GLoadMapGameOptions[ZOR_GAME_OPTIONS_SIZE];
// The progress word of each stage, 0 to 16.
ENGINE_API extern const TCHAR* const GLoadMapStepText[ZOR_LOADMAP_STEPS + 1];

// Records a load of URL; the stages run from the next frame on.
ENGINE_API void StartLoadMap(UGameEngine* Engine, const FURL& URL, UPendingLevel* Pending,
	const TMap<FString, FString>* TravelInfo, FString& Error);
// Runs one stage; the new level after stage 15, null after the others.
ENGINE_API ULevel* LoadMapTicked(UGameEngine* Engine);
// The progress line of a stage.
ENGINE_API FString ZOR_LoadMapProgressLine(INT Step);
// Sends the progress line of Step to the engine's console, with the engine log as output.
ENGINE_API void ZOR_SendLoadMapProgress(UGameEngine* Engine, INT Step);
// Joins URL's options, each preceded by '?', into GLoadMapGameOptions; options that do
// not fit are left out and logged.
ENGINE_API void ZOR_FillGameOptions(const FURL& URL);
