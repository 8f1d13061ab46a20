// The game's engine object: the game engine with the game module's services started at
// Init (event names, model cache, item-effect table), the Windows version, the server set
// the login reports, statistics to Stats.log, the loading screen of a stepped map load,
// the view reset after a level change and the console commands CONNECT, BATCHCONNECT,
// LOADMAP, SERVERSETNAME, SERVERSETID and LogStats.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class ZORVANTHA_API UZorvanthaEngine : public UGameEngine
{
	DECLARE_CLASS(UZorvanthaEngine, UGameEngine, CLASS_Config | CLASS_Transient, Zorvantha)

public:
	UZorvanthaEngine() = default;

	INT OSPlatformId = 0;
	INT OSMajorVersion = 0;
	INT OSMinorVersion = 0;
	INT OSBuildNumber = 0;
	// The server set the client logged into; written by the login.
	FString ServerSetName;
	INT ServerSetId = 0;
	// Config (category Engine), for the scripts.
	INT MaxEffectProjectors = 0;

	void StaticConstructor();

	void Tick(FLOAT DeltaSeconds) override;
	void Init() override;
	UBOOL Key(UViewport* Viewport, EInputKey InKey, TCHAR Unicode) override;
	UBOOL InputEvent(UViewport* Viewport, EInputKey InKey, EInputAction Action, FLOAT Delta = 0.f) override;
	void Draw(UViewport* Viewport, UBOOL Blit = 1, BYTE* HitData = nullptr, INT* HitSize = nullptr) override;
	// The loading screen: twelve background tiles and the progress bar of the stepped load.
	void PaintProgress() override;
	void NotifyLevelChange() override;
	const TCHAR* GetEngineVersion() override;
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;

private:
	UBOOL ExecConnect(const TCHAR* Cmd, FOutputDevice& Ar);
	UBOOL ExecBatchConnect(const TCHAR* Cmd, FOutputDevice& Ar);
	UBOOL ExecLoadMap(const TCHAR* Cmd);
	UBOOL ExecLogStats(const TCHAR* Cmd);
	void LogStatsLine();
};

// The stepped load's progress as LOADMAP gives it: step, number of steps and the step's text.
ZORVANTHA_API extern INT GLoadingStep;
ZORVANTHA_API extern INT GLoadingMax;
ZORVANTHA_API extern TCHAR GLoadingText[256];

// Statistics logging: the Stats.log writer (made on first use), whether it is on, and
// whether a header is due before the next line.
ZORVANTHA_API extern FOutputDeviceFile* GStatsLog;
ZORVANTHA_API extern INT GStatsLogOn;
ZORVANTHA_API extern INT GStatsLogRestart;

// The loading screen's materials: the twelve background tiles in drawing order, then the bar.
enum
{
	LOADING_TILES = 12,
	LOADING_MATERIALS = LOADING_TILES + 1,
};
ZORVANTHA_API extern UMaterial* GLoadingMaterials[LOADING_MATERIALS];
ZORVANTHA_API extern const TCHAR* const GLoadingMaterialNames[LOADING_MATERIALS];
