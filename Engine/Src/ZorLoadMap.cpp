// Stepped map loading: StartLoadMap records the load, LoadMapTicked runs one stage of it.
#include "Engine.h"

// Spreads one map load over many calls. StartLoadMap stores the request in globals and sets the
// step to 0; each LoadMapTicked call then reports progress, runs one stage and moves the step on.
// GLoadMapContext carries the stages' data from call to call. A step of ZOR_LOADMAP_STEPS means
// that no load is running. There is one set of globals, so a new request replaces the one under
// way.
INT GLoadMapStep = ZOR_LOADMAP_STEPS;
INT GIsLoadingMap = 0;
FURL GLoadMapURL;
UPendingLevel* GLoadMapPending = nullptr;
FString GLoadMapError;
TCHAR GLoadMapGameOptions[ZOR_GAME_OPTIONS_SIZE] = {};

// One entry more than there are stages, because the idle value ZOR_LOADMAP_STEPS is also a valid
// index.
const TCHAR* const GLoadMapStepText[ZOR_LOADMAP_STEPS + 1] = {
	TEXT("INITENGINE"), // 0
	TEXT("INITENGINE"), // 1
	TEXT("INITENGINE"), // 2
	TEXT("INITENGINE"), // 3
	TEXT("INITENGINE"), // 4
	TEXT("INITENGINE"), // 5
	TEXT("LOADGAME"), // 6
	TEXT("LOADGAME"), // 7
	TEXT("LOADGAME"), // 8
	TEXT("INITLEVEL"), // 9
	TEXT("INITLEVEL"), // 10
	TEXT("INITLEVEL"), // 11
	TEXT("LOADMAP"), // 12
	TEXT("LOADMAP"), // 13
	TEXT("LOADMAP"), // 14
	TEXT("LOADMAP"), // 15
	TEXT("LOADMAP"), // 16
};

namespace
{
	// What the stages hand on to each other between frames.
	FLoadMapContext GLoadMapContext;

	void EndSteppedLoad()
	{
		GLoadMapStep = ZOR_LOADMAP_STEPS;
		GIsLoadingMap = 0;
	}

	// Stage 2 failed: the load ends with its error and the current level stays. The
	// driver, which the world map's opening put to sleep, wakes without hearing that a
	// map finished loading.
	void AbandonSteppedLoad(UGameEngine* Engine)
	{
		EndSteppedLoad();
		GLog->Logf(NAME_Warning, TEXT("LoadMapTicked: %s failed: %s"), *GLoadMapURL.Map, *GLoadMapError);
		if (Engine->ClientNetDriver)
			Engine->ClientNetDriver->bActive = 1;
	}
}

FString ZOR_LoadMapProgressLine(INT Step)
{
	// Only the index is clamped, the printed step is not: step -1 prints STEP=-1 with the text of
	// entry 0.
	const INT Word = Clamp(Step, 0, (INT)ZOR_LOADMAP_STEPS);
	return FString::Printf(
		TEXT("LOADMAP STEP=%d MAX=%d TEXT=%s"), Step, (INT)ZOR_LOADMAP_STEPS, GLoadMapStepText[Word]);
}

void ZOR_SendLoadMapProgress(UGameEngine* Engine, INT Step)
{
	Engine->Exec(*ZOR_LoadMapProgressLine(Step), *GLog);
}

void ZOR_FillGameOptions(const FURL& URL)
{
	guard(ZOR_FillGameOptions);
	INT Len = 0;
	GLoadMapGameOptions[0] = 0;
	for (const FString& Option : URL.Op)
	{
		// The option plus its '?'; the 1 taken off the size below is for the terminator. If the
		// size were 16, "Name=Bob" would need 9 of 15, then "Team=1" would need 7 of the remaining
		// 6 and be dropped, while a later "A=1" with 4 would still fit, giving "?Name=Bob?A=1".
		const INT Need = 1 + Option.Len();
		if (Need > ZOR_GAME_OPTIONS_SIZE - 1 - Len)
		{
			// The key only: an option's value may be anything.
			FString Key = Option;
			Option.Split(TEXT("="), &Key, nullptr);
			GLog->Logf(NAME_Warning, TEXT("LoadMapTicked: game option %s (%i characters) does not fit, dropped"),
				*Key.Left(64), Option.Len());
			continue;
		}
		GLoadMapGameOptions[Len++] = '?';
		appMemcpy(GLoadMapGameOptions + Len, *Option, Option.Len() * (INT)sizeof(TCHAR));
		Len += Option.Len();
		GLoadMapGameOptions[Len] = 0;
	}
	unguard;
}

void StartLoadMap(UGameEngine* Engine, const FURL& URL, UPendingLevel* Pending,
	const TMap<FString, FString>* TravelInfo, FString& Error)
{
	guard(StartLoadMap);
	(void)Engine;
	(void)TravelInfo;
	GLoadMapURL.Protocol = URL.Protocol;
	GLoadMapURL.Host = URL.Host;
	GLoadMapURL.Port = URL.Port;
	GLoadMapURL.Map = URL.Map;
	GLoadMapURL.Op = URL.Op;
	GLoadMapURL.Portal = URL.Portal;
	GLoadMapURL.Valid = URL.Valid;
	// Only the pointer is kept, so the pending level has to live on while the stages use it.
	GLoadMapPending = Pending;
	// A copy: errors of later stages land in GLoadMapError, not in the caller's string.
	GLoadMapError = Error;
	GLoadMapStep = 0;
	GIsLoadingMap = 1;
	unguard;
}

ULevel* LoadMapTicked(UGameEngine* Engine)
{
	guard(LoadMapTicked);
	// Remembered before the stage runs, so that a change of GLoadMapStep made by the stage can be
	// noticed afterwards.
	const INT Step = GLoadMapStep;
	if (Step < 0 || Step >= ZOR_LOADMAP_STEPS)
		return nullptr;
	ZOR_SendLoadMapProgress(Engine, Step);
	FLoadMapContext& Context = GLoadMapContext;
	switch ((ELoadMapStep)Step)
	{
	case ELoadMapStep::Start:
		guard(MAP_Start);
		GIsLoadingMap = 1;
		GLoadMapError = FString();
		GLog->Logf(TEXT("LoadMapTicked: %s"), *GLoadMapURL.String());
		// A fresh context drops whatever an earlier load left behind.
		Context = FLoadMapContext();
		Context.URL = GLoadMapURL;
		Context.Pending = GLoadMapPending;
		ALevelInfo* Info = Engine->GLevel ? Engine->GLevel->GetLevelInfo() : nullptr;
		// Read now, while GLevel is still the level from before this load.
		Context.SavedHubStackLevel = Info ? Info->HubStackLevel : 0;
		unguard;
		break;
	case ELoadMapStep::VerifyPackages:
		// The one stage whose result decides whether the load goes on.
		if (!Engine->RunLoadMapStep(ELoadMapStep::VerifyPackages, Context, GLoadMapError))
		{
			AbandonSteppedLoad(Engine);
			return nullptr;
		}
		break;
	case ELoadMapStep::InitGameInfo:
		// Has to come before BeginPlay, which copies this text into the context and then empties
		// the buffer.
		ZOR_FillGameOptions(Context.URL);
		Engine->RunLoadMapStep(ELoadMapStep::InitGameInfo, Context, GLoadMapError);
		break;
	case ELoadMapStep::BeginPlay:
		GLog->Logf(TEXT("GameOption=%s"), GLoadMapGameOptions);
		Context.GameOptions = FString(GLoadMapGameOptions);
		Engine->RunLoadMapStep(ELoadMapStep::BeginPlay, Context, GLoadMapError);
		GLoadMapGameOptions[0] = 0;
		break;
	case ELoadMapStep::ClientInit:
	{
		Engine->RunLoadMapStep(ELoadMapStep::ClientInit, Context, GLoadMapError);
		// Read after the stage, so that a level the stage has set is the one returned.
		ULevel* Level = Engine->GLevel;
		if (Level)
			ZOR_ClearTileLinks(Level);
		EndSteppedLoad();
		return Level;
	}
	default:
		Engine->RunLoadMapStep((ELoadMapStep)Step, Context, GLoadMapError);
		break;
	}
	// A stage that started another load (or ended this one) leaves the step alone.
	if (GLoadMapStep == Step && GIsLoadingMap)
		GLoadMapStep = Step + 1;
	// Null means that no level is ready from this call; GIsLoadingMap tells whether the load is
	// still running.
	return nullptr;
	unguard;
}

void ZOR_BrowseLocalMap(UGameEngine* Engine, const FURL& URL, const TMap<FString, FString>* TravelInfo, FString& Error)
{
	// The default local map, compared without regard to case, loads within this call; another map
	// is only recorded here and loads through later LoadMapTicked calls.
	if (appStricmp(*URL.Map, *FURL::DefaultLocalMap) != 0)
		StartLoadMap(Engine, URL, nullptr, TravelInfo, Error);
	else
		Engine->LoadMap(URL, nullptr, TravelInfo, Error);
}
