// UEngine and UGameEngine: the engine object, its subsystems, the frame and map loading.
//
// The one-shot LoadMap runs its steps (ELoadMapStep) in order; each step is a virtual of
// its own, so that the stepped load can run them one per frame and a subclass can change
// one. FLoadMapContext holds what the steps hand on to each other.
#pragma once

#include "Platform/UnURL.h"
#include "Platform/UnLevel.h"
#include "Platform/UnInputKeys.h"

class UClient;
class UAudioSubsystem;
class URenderDevice;
class UClientNetDriver;
class UClientOption;
class UPendingLevel;
struct FDynamicLevel;

class ENGINE_API UEngine : public USubsystem
{
	DECLARE_ABSTRACT_CLASS(UEngine, USubsystem, CLASS_Config | CLASS_Transient, Engine)

public:
	UEngine() = default;

	UClient* Client = nullptr;
	UAudioSubsystem* Audio = nullptr;
	// The system console (EXIT, QUIT, the game's system commands).
	USystem* SystemExec = nullptr;
	// The client net driver (null without networking) and the client options; both owned.
	UClientNetDriver* ClientNetDriver = nullptr;
	UClientOption* ClientOption = nullptr;
	// Config: no client net driver is made when set.
	UBOOL NoNetwork = 0;
	// The special-event flag the server sets and clears.
	INT SpecialEvent = 0;
	// The night flag (console command Night); nothing in the engine reads it.
	INT Night = 0;
	// The progress texts SetProgress last showed, and for how long.
	FString ProgressText1;
	FString ProgressText2;
	FLOAT ProgressSeconds = 0.f;
	// The calls of Flush so far, and the argument of the last one.
	INT FlushCount = 0;
	UBOOL bLastFlushAllowPrecache = 0;

	// Reads the engine's config properties (NoNetwork) from [Engine.Engine]; Init calls it.
	virtual void LoadConfig();
	virtual void Init();
	virtual void Exit();
	virtual void Tick(FLOAT DeltaSeconds) override = 0;
	virtual void Draw(UViewport* Viewport, UBOOL Blit = 1, BYTE* HitData = nullptr, INT* HitSize = nullptr);
	// A typed character and an input event of a viewport; 1 when something took them. A
	// pressed key runs the command bound to it.
	virtual UBOOL Key(UViewport* Viewport, EInputKey Key, TCHAR Unicode);
	virtual UBOOL InputEvent(UViewport* Viewport, EInputKey Key, EInputAction Action, FLOAT Delta = 0.f);
	// The loading screen between stages; nothing to show by default.
	virtual void PaintProgress();
	// Shows two lines of progress text for Seconds.
	virtual void SetProgress(const TCHAR* Str1, const TCHAR* Str2, FLOAT Seconds);
	virtual void NotifyLevelChange() {}
	virtual FLOAT GetMaxTickRate() { return 0.f; }
	// Drops what the renderer keeps cached; here each call is counted, with its argument.
	virtual void Flush(UBOOL AllowPrecache);
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	void Destroy() override;

	// Creates the client net driver from the engine ini (Engine.Engine.ClientNetworkDevice).
	void InitClientNetDriver();
	// Creates the client options from the engine ini (Engine.Engine.ClientOption), replacing
	// any it had.
	void InitOption();
};

// What the steps of a map load hand on to each other.
struct FLoadMapContext
{
	FURL URL;
	UPendingLevel* Pending = nullptr;
	const TMap<FString, FString>* TravelInfo = nullptr;
	// The package that holds the new map's level.
	UPackage* MapParent = nullptr;
	// The hub stack depth of the level that was current when the load began.
	INT SavedHubStackLevel = 0;
	// The level info of the new level, from the level load on.
	ALevelInfo* Info = nullptr;
	// The options joined for the game info's InitGame ("?a=1?b=2").
	FString GameOptions;
};

// The steps of a map load, in the order the one-shot load runs them.
enum class ELoadMapStep : INT
{
	Start = 0,
	DisplayLoadingScreen = 1,
	VerifyPackages = 2,
	NotifyLevelChange = 3,
	DissociateViewports = 4,
	ExitLevel = 5,
	LoadLevel = 6,
	VerifyClasses = 7,
	ProcessHubStack = 8,
	InitLevel = 9,
	Cleanup = 10,
	SetupZones = 11,
	InitGameInfo = 12,
	BeginPlay = 13,
	Rearrange = 14,
	ClientInit = 15,
	Count = 16,
};

class ENGINE_API UGameEngine : public UEngine
{
	DECLARE_CLASS(UGameEngine, UEngine, CLASS_Config | CLASS_Transient, Engine)

public:
	UGameEngine() = default;

	ULevel* GLevel = nullptr;
	ULevel* GEntry = nullptr;
	// The render device; owned.
	URenderDevice* GRenDev = nullptr;
	UPendingLevel* GPendingLevel = nullptr;
	FURL LastURL;
	// Frames ticked.
	INT FrameCount = 0;

	// The tiled world: the 80 by 80 tiles [column][row], the separate map that is loaded
	// (or null), and the tile the player was last placed in (-1, -1 before that).
	static FDynamicLevel DynamicLevels[80][80];
	ULevel* GStaticLevel = nullptr;
	INT CurrentTileX = -1;
	INT CurrentTileY = -1;

	void Init() override;
	void Exit() override;
	void Tick(FLOAT DeltaSeconds) override;
	// A frame of Viewport: locked, cleared, unlocked and presented.
	void Draw(UViewport* Viewport, UBOOL Blit = 1, BYTE* HitData = nullptr, INT* HitSize = nullptr) override;
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	void Destroy() override;

	// Goes where URL says: a local map loads (stepped unless it is the default local map);
	// 1 when there is a current level afterwards.
	virtual UBOOL Browse(FURL URL, const TMap<FString, FString>* TravelInfo, FString& Error);
	// Loads a map in one call; the new level, or null with Error.
	virtual ULevel* LoadMap(
		const FURL& URL, UPendingLevel* Pending, const TMap<FString, FString>* TravelInfo, FString& Error);
	// Sends the player of Viewport to NextURL after this frame.
	virtual void SetClientTravel(UPlayer* Viewport, const TCHAR* NextURL, UBOOL bItems, ETravelType TravelType);
	void NotifyLevelChange() override;

	// The tiles around PC's pawn (or, without PC, around the network interface's start
	// vector, all at once): loaded one step per call when Stepwise, hung on the main
	// level, the player's actors moved into the own tile; Map is not used. Returns GLevel.
	virtual ULevel* ZOR_DynamicLoadMap(const FString& Map, FString& Error, INT Stepwise, APlayerController* PC);
	// Drops the separate map the player has left, or the tiles outside the keep window
	// around the viewer's pawn ("No PlayerController" in Error when it can't run).
	virtual void ZOR_DynamicUnloadMap(FString& Error, APlayerController* PC, INT bRehome);
	// The client's version (Version of [ZorvanthaVersion] in ..\Version.ini), or null
	// without a configuration cache.
	virtual const TCHAR* GetEngineVersion();
	// Drops the separate map, or every tile level (the return to the lobby).
	void ZOR_DynamicUnloadMapAll(FString& Error, APlayerController* PC);

	// Runs one step of a map load; 0 when VerifyPackages failed (Error says why).
	UBOOL RunLoadMapStep(ELoadMapStep Step, FLoadMapContext& Context, FString& Error);

	// The steps of LoadMap, in order.
	virtual void LoadMapStart(FLoadMapContext& Context);
	virtual void LoadMapDisplayLoadingScreen(FLoadMapContext& Context);
	// 0 with Error when a package or the map can't be found.
	virtual UBOOL LoadMapVerifyPackages(FLoadMapContext& Context, FString& Error);
	virtual void LoadMapNotifyLevelChange(FLoadMapContext& Context);
	virtual void LoadMapDissociateViewports(FLoadMapContext& Context);
	virtual void LoadMapExitLevel(FLoadMapContext& Context);
	virtual void LoadMapLoadLevel(FLoadMapContext& Context);
	virtual void LoadMapVerifyClasses(FLoadMapContext& Context);
	virtual void LoadMapProcessHubStack(FLoadMapContext& Context);
	virtual void LoadMapInitLevel(FLoadMapContext& Context);
	virtual void LoadMapCleanup(FLoadMapContext& Context);
	virtual void LoadMapSetupZones(FLoadMapContext& Context);
	virtual void LoadMapInitGameInfo(FLoadMapContext& Context, FString& Error);
	virtual void LoadMapBeginPlay(FLoadMapContext& Context, FString& Error);
	virtual void LoadMapRearrange(FLoadMapContext& Context);
	virtual void LoadMapClientInit(FLoadMapContext& Context, FString& Error);
	virtual void LoadMapRememberURL(FLoadMapContext& Context);

private:
	void TickTravel();
	UBOOL bInFrame = 0;
};

// The game engine object; set first thing in UGameEngine::Init.
ENGINE_API extern UGameEngine* GGameEngine;
