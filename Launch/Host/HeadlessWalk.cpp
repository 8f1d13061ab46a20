/*
 * Moves the player's pawn around a loop of tile centres and measures how tile streaming copes.
 * Each step can first wait for pending tiles, then places the pawn and calls Frame, which the
 * caller supplies to run a frame. Tile counts come from log lines caught on their way through
 * GLog, and the streaming time from the engine's statistics.
 */
#include "HeadlessWalk.h"

#include "Zorvantha.h"

#include <cmath>

namespace
{
	// The route, tile by tile (column, row); the walk goes from centre to centre and around
	// again when it has frames left.
	const INT GRoute[][2] = {{36, 54}, {37, 54}, {38, 54}, {37, 55}, {36, 55}, {35, 54}, {35, 53}, {36, 53}};
	constexpr FLOAT UnitsPerFrame = 600.f;

	FVector TileCentre(INT Column, INT Row, FLOAT Z)
	{
		return FVector(ZOR_TileCentre(Column), ZOR_TileCentre(Row), Z);
	}

	constexpr INT MaxWaitFrames = 2000; // for the tiles of one step to load

	// A tile between its package's first state and loaded.
	UBOOL AnyTileLoading()
	{
		for (INT X = 0; X < ZOR_TILE_COUNT; X++)
			for (INT Y = 0; Y < ZOR_TILE_COUNT; Y++)
			{
				const FDynamicLevel& Tile = UGameEngine::DynamicLevels[X][Y];
				const INT Cell = UObject::GDynamicObjLoadInfo[X][Y].State;
				// Two cases count as loading: a tile that has its level but is not yet loaded, and
				// a tile still at state 0 whose package load has begun.
				if ((Tile.Level && Tile.State < ZOR_TILE_LOADED)
					|| (Tile.State == 0 && Cell > DYNOBJ_STATE_START && Cell <= DYNOBJ_STATE_RELEASE_IMPORTS))
					return 1;
			}
		return 0;
	}

	// The log, passed on, with the tile lines counted.
	class FTileLineCounter : public FOutputDevice
	{
	public:
		explicit FTileLineCounter(FOutputDevice* InNext) : Next(InNext) {}
		INT Loaded = 0;
		INT Unloaded = 0;

		void Serialize(const TCHAR* V, EName Event) override
		{
			Loaded += appStrncmp(V, TEXT("End loading "), 12) == 0;
			// An unloading line counts only if it also holds a colon; every line is passed on
			// whether counted or not.
			Unloaded += appStrncmp(V, TEXT("End unloading "), 14) == 0 && appStrstr(V, TEXT(":"));
			Next->Serialize(V, Event);
		}
		void Flush() override { Next->Flush(); }

	private:
		FOutputDevice* Next;
	};
}

FHeadlessWalk ZorWalkTileBlock(UGameEngine* Engine, INT Frames, EWalkPace Pace, const std::function<void()>& Frame)
{
	guard(ZorWalkTileBlock);
	FHeadlessWalk Walk;
	APlayerController* Player = Engine->Client->Viewports(0)->Actor;
	APawn* Pawn = Player ? Player->Pawn : nullptr;
	if (!Pawn || !Pawn->XLevel)
		appThrowf(TEXT("The world has no pawn to walk"));
	GLog->Logf(
		TEXT("Walking from %i-%i for %i frames"), ZOR_TileOfB(Pawn->Location.X), ZOR_TileOfB(Pawn->Location.Y), Frames);
	FTileLineCounter Counter(GLog);
	// The counter took the old GLog just before this swap, otherwise it would forward to itself.
	// Declared after the counter, the guard restores GLog before the counter is destroyed.
	TGuardValue<FOutputDevice*> CountLines(GLog, &Counter);
	const INT RouteLength = (INT)ARRAY_COUNT(GRoute);
	// The first target is the route's second entry, as if the pawn stood at the first.
	INT Next = 1;
	for (; Walk.Frames < Frames && !GIsRequestingExit; Walk.Frames++)
	{
		if (Pace == EWalkPace::TilesLoadedFirst)
			for (INT Waited = 0; AnyTileLoading(); Waited++, Walk.WaitFrames++)
			{
				if (Waited == MaxWaitFrames)
					appThrowf(TEXT("The tiles did not load in %i frames"), MaxWaitFrames);
				Frame();
			}
		const FVector Target = TileCentre(GRoute[Next][0], GRoute[Next][1], Pawn->Location.Z);
		const FVector Delta = Target - Pawn->Location;
		const FLOAT Distance = std::sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y);
		FVector To = Target;
		// From 1500 units away the pawn moves 600, 600 and then the last 300, landing on the
		// centre and picking the next target. A distance of 0 takes the second branch, so nothing
		// is divided by it.
		if (Distance > UnitsPerFrame)
			To = Pawn->Location + Delta * (UnitsPerFrame / Distance);
		else
			Next = (Next + 1) % RouteLength;
		Pawn->XLevel->FarMoveActor(Pawn, To);
		Frame();
		// Until the statistic has an index the time reads as 0. Frames spent waiting for tiles are
		// not measured.
		const INT Stat = GEngineStats.STATS_Frame_StreamingCycles;
		const DOUBLE Ms = Stat != INDEX_NONE ? GStats.DWORDOldStats(Stat) * GSecondsPerCycle * 1000.0 : 0.0;
		if (Ms > Walk.LongestStreamingMs)
		{
			Walk.LongestStreamingMs = Ms;
			// Frames are numbered from 1 here, and the first of equally long calls is kept.
			Walk.LongestStreamingFrame = Walk.Frames + 1;
		}
	}
	Walk.TilesLoaded = Counter.Loaded;
	Walk.TilesUnloaded = Counter.Unloaded;
	GLog->Logf(TEXT("Walk summary: %i frames, %i tiles loaded, %i tiles unloaded, longest streaming call %.3f ms "
					"(frame %i), ended in %i-%i"),
		Walk.Frames, Walk.TilesLoaded, Walk.TilesUnloaded, Walk.LongestStreamingMs, Walk.LongestStreamingFrame,
		ZOR_TileOfB(Pawn->Location.X), ZOR_TileOfB(Pawn->Location.Y));
	return Walk;
	unguard;
}
