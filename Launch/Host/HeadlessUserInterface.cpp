#include "HeadlessUserInterface.h"
#include "HeadlessLogin.h"
#include "HeadlessPresence.h"
#include "HeadlessWalk.h"
#include "HeadlessEnvironment.h"
#include "HeadlessCharacters.h"
#include "HeadlessSpawns.h"
#include "HeadlessScripts.h"
#include "HeadlessWorld.h"
#include "HostLoadingReport.h"

#include "ZorScriptClasses.h"

namespace
{
	enum
	{
		FramesAfterLoad = 3,
		WalkFrames = 1500, // the walk through the tile block, unless -walk= says otherwise
	};

	// What the world map is opened with: the user interface's game and the own hero's class.
	const TCHAR* const WorldOptions = TEXT("?Game=ZorvanthaUI.HumanGame?Class=Heroes.HumanMale");

	void Frame(UGameEngine* Engine, FLOAT DeltaSeconds, FHeadlessRun& Run)
	{
		Engine->Tick(DeltaSeconds);
		Run.Frames++;
	}
}

FHeadlessRun ZorRunHeadlessUserInterface(UGameEngine* Engine, FLOAT DeltaSeconds, INT MaxFrames)
{
	guard(ZorRunHeadlessUserInterface);
	FHeadlessRun Run;
	FString World;
	Run.WorldMap = Parse(appCmdLine(), TEXT("-world="), World) && !World.IsEmpty() ? World : FString(TEXT("Base"));

	// A normal frame first: the viewport has its render interface from then on.
	Frame(Engine, DeltaSeconds, Run);
	GLog->Logf(TEXT("Drew a normal frame: pixels %08X"), ZorPixelChecksum(Engine->Client->Viewports(0)));
	ZorRunHeadlessLogin(Engine, DeltaSeconds);

	if (ZOR_IsTiledWorldMap(*Run.WorldMap))
		ZorPlaceInTileBlock(Engine);
	// The script classes the world's game, heroes and models name, and the scripts' events.
	ZorScriptClasses::Register();
	ZorAttachHeadlessEventScripts();
	ZorResetHeadlessWorld();
	GLog->Logf(TEXT("Opening %s%s"), *Run.WorldMap, WorldOptions);
	Engine->Exec(*(FString(TEXT("OPEN ")) + Run.WorldMap + WorldOptions), *GLog);
	// The travel of the next frame starts the stepped load; the load's frames follow.
	Frame(Engine, DeltaSeconds, Run);
	while (GIsLoadingMap && Run.Frames < MaxFrames && !GIsRequestingExit)
	{
		const FLoadingFrameReport Report(Engine);
		Frame(Engine, DeltaSeconds, Run);
		Run.LoadFrames++;
		Run.LoadFramesPainted += Report.Log(Run.LoadFrames);
	}
	if (GIsLoadingMap)
		appThrowf(TEXT("The load of %s did not end in %i frames"), *Run.WorldMap, MaxFrames);
	for (INT i = 0; i < FramesAfterLoad && !GIsRequestingExit; i++)
		Frame(Engine, DeltaSeconds, Run);

	ULevel* Level = Engine->GLevel;
	const FString Loaded = Level ? FString(Level->GetOuter()->GetName()) : FString(TEXT("none"));
	if (!Level || Loaded != Engine->LastURL.MapPackageName() || Engine->LastURL.Map != Run.WorldMap)
		appThrowf(TEXT("%s did not load (%s): %s"), *Run.WorldMap, *Loaded, *GLoadMapError);
	Run.bWorldLoaded = 1;
	INT Actors = 0;
	for (AActor* Actor : Level->Actors)
		Actors += Actor != nullptr;
	GLog->Logf(TEXT("Loaded %s in %i frames: \"%s\", %i actors, tiled world %s"), *Loaded, Run.LoadFrames,
		*Level->GetLevelInfo()->Title, Actors, UObject::GIsZorMap ? TEXT("on") : TEXT("off"));
	// The occupants the server announces become records and pawns, from now on every frame;
	// the own record among them activates the world, which activates without one otherwise.
	ZorStartTakingMovedInOccupants(Engine);
	ZorActivateHeadlessWorld(Engine);
	ZorLogWorld(Engine);
	if (UObject::GIsZorMap)
	{
		// The pawns of those records walk with the player: their actions step and resume.
		Run.Pawns = ZorStartHeadlessCharacters(Engine);
		INT Frames = WalkFrames;
		Parse(appCmdLine(), TEXT("-walk="), Frames);
		const EWalkPace Pace =
			ParseParam(appCmdLine(), TEXT("walkloaded")) ? EWalkPace::TilesLoadedFirst : EWalkPace::EveryFrame;
		const FHeadlessWalk Walk = ZorWalkTileBlock(Engine, DeltaSeconds, Frames, Pace);
		Run.Frames += Walk.Frames + Walk.WaitFrames;
		Run.TilesLoaded = Walk.TilesLoaded;
		Run.TilesUnloaded = Walk.TilesUnloaded;
		ZorLogLists(Engine);
		Run.EnvironmentHours = RunHeadlessEnvironmentDay(Engine, DeltaSeconds);
		Run.ReferencesLeft = ZorEndHeadlessCharacters(Engine, Run.EnvironmentHours);
	}
	ZorEndHeadlessWorld(Engine);
	Run.FramesPresented = Engine->GRenDev ? Engine->GRenDev->FramesPresented : 0;
	GLog->Logf(
		TEXT("Summary: %i frames presented, %i loading frames painted"), Run.FramesPresented, Run.LoadFramesPainted);
	return Run;
	unguard;
}
