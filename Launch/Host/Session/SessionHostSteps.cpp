/*
 * Runs the host steps of a session by name. ZorRunSessionHostStep looks the step up in GHostSteps
 * and calls its function with the player, which gives it the engine, the frame to run and the Run
 * record. Steps pass results to each other and to the session's end through that record, so their
 * order matters: the walk needs a loaded world, and the end of the characters reads the hours the
 * environment's day left there.
 */
#include "Session/SessionHostSteps.h"
#include "Session/SessionPlayer.h"
#include "HeadlessCharacters.h"
#include "HeadlessEnvironment.h"
#include "HeadlessSpawns.h"
#include "HeadlessWalk.h"
#include "HeadlessWorld.h"

#include "Zorvantha.h"
#include "Lobby/ZorLobby.h"

namespace
{
	// The first is the number of extra frames once the load is over, the second the walk's default
	// length.
	enum
	{
		FramesAfterLoad = 3,
		WalkFrames = 1500, // the walk through the tile block, unless -walk= says otherwise
	};

	// Drives the frames itself until the load is over, then checks that the level now in the
	// engine is the one the session asked for. Only after that check is bWorldLoaded set.
	void WorldLoaded(FSessionPlayer& Player, const FSessionStep& Step)
	{
		FHeadlessRun& Run = Player.Run;
		// The travel of the first frame starts the stepped load; the load's frames follow.
		Player.Frame();
		// Ends as soon as the load does, after MaxLoadFrames, or when an exit is requested. With a
		// limit of 200 the load gets at most 201 frames, counting the one above that starts it.
		for (INT Frames = 0; GIsLoadingMap && Frames < Player.MaxLoadFrames && !GIsRequestingExit; Frames++)
			Player.Frame();
		if (GIsLoadingMap)
			Player.Fail(Step, FString::Printf(TEXT("the load of %s did not end in %i frames"), *Run.WorldMap,
								  Player.MaxLoadFrames));
		for (INT i = 0; i < FramesAfterLoad && !GIsRequestingExit; i++)
			Player.Frame();

		UGameEngine* Engine = Player.Engine;
		ULevel* Level = Engine->GLevel;
		const FString Loaded = Level ? FString(Level->GetOuter()->GetName()) : FString(TEXT("none"));
		// Three things must hold: there is a level, its package is the one the last URL names, and
		// that URL is for the map of this run. The last check catches a travel that ended on some
		// other map. The lines below use Level unchecked, so they rely on Fail not returning.
		if (!Level || Loaded != Engine->LastURL.MapPackageName() || Engine->LastURL.Map != Run.WorldMap)
			Player.Fail(Step, FString::Printf(TEXT("%s did not load (%s): %s"), *Run.WorldMap, *Loaded, *GLoadMapError));
		Run.bWorldLoaded = 1;
		INT Actors = 0;
		// Slots of the actor list can be null, so its length would not give the number of actors.
		for (AActor* Actor : Level->Actors)
			Actors += Actor != nullptr;
		GLog->Logf(TEXT("Loaded %s in %i frames: \"%s\", %i actors, tiled world %s"), *Loaded, Run.LoadFrames,
			*Level->GetLevelInfo()->Title, Actors, UObject::GIsZorMap ? TEXT("on") : TEXT("off"));
	}

	// The lobby's characters as its screen shows them; the time as the lobby's query gives it.
	void Lobby(FSessionPlayer& Player, const FSessionStep&)
	{
		const TArray<FLobbyCharacter*>& Characters = GLobby.Characters.Characters;
		GLog->Logf(TEXT("Lobby: %i characters"), Characters.Num());
		for (const FLobbyCharacter* Character : Characters)
		{
			if (!Character)
				continue;
			// The query answers through an output device, so a recorder stands in for the log. Its
			// last line is taken as the time; with no answer the time stays empty.
			FOutputDeviceRecorder Time;
			Player.Engine->Exec(*FString::Printf(TEXT("LOBBYCOMMAND Name=%s LastGameTime"), *Character->Name), Time);
			GLog->Logf(TEXT("Character %i %s %s level %i last %s"), Character->SlotIndex, *Character->Name,
				*Character->Race, Character->PlayLevel, Time.Lines.Num() ? *Time.Lines.Last().Text : TEXT(""));
		}
	}

	void World(FSessionPlayer& Player, const FSessionStep&)
	{
		ZorLogWorld(Player.Engine);
	}

	void Characters(FSessionPlayer& Player, const FSessionStep&)
	{
		if (UObject::GIsZorMap)
			Player.Run.Pawns = ZorStartHeadlessCharacters(Player.Engine);
	}

	void Walk(FSessionPlayer& Player, const FSessionStep&)
	{
		if (!UObject::GIsZorMap)
			return;
		// Parse leaves Frames as it is when the option is absent, so the default holds. "-walk=300
		// -walkloaded" gives 300 steps, each waiting for the tiles.
		INT Frames = WalkFrames;
		Parse(appCmdLine(), TEXT("-walk="), Frames);
		const EWalkPace Pace =
			ParseParam(appCmdLine(), TEXT("walkloaded")) ? EWalkPace::TilesLoadedFirst : EWalkPace::EveryFrame;
		// The walk gets the player's own frame to call, so its frames run the same way as those of
		// the other steps.
		const FHeadlessWalk Walk = ZorWalkTileBlock(Player.Engine, Frames, Pace, [&] { Player.Frame(); });
		Player.Run.TilesLoaded = Walk.TilesLoaded;
		Player.Run.TilesUnloaded = Walk.TilesUnloaded;
	}

	void Lists(FSessionPlayer& Player, const FSessionStep&)
	{
		if (UObject::GIsZorMap)
			ZorLogLists(Player.Engine);
	}

	void EnvironmentDay(FSessionPlayer& Player, const FSessionStep&)
	{
		// The hours are kept for the characters-end step, which hands them on; that step therefore
		// belongs after this one.
		if (UObject::GIsZorMap)
			Player.Run.EnvironmentHours = RunHeadlessEnvironmentDay(Player.Engine, Player.DeltaSeconds);
	}

	void CharactersEnd(FSessionPlayer& Player, const FSessionStep&)
	{
		if (UObject::GIsZorMap)
			Player.Run.ReferencesLeft = ZorEndHeadlessCharacters(Player.Engine, Player.Run.EnvironmentHours);
	}

	// A press of the key named by the step's argument on the first viewport; prints the command
	// the input ran for it.
	void Key(FSessionPlayer& Player, const FSessionStep& Step)
	{
		UClient* Client = Player.Engine->Client;
		UViewport* Viewport = Client && Client->Viewports.Num() ? Client->Viewports(0) : nullptr;
		if (!Viewport || !Viewport->Input || Step.Arguments.Num() != 1)
			Player.Fail(Step, TEXT("takes a key name and a viewport with input"));
		// Finds the key by comparing the step's argument with the name of each code from 1 to 255;
		// code 0 is left out.
		for (INT Code = 1; Code < 256; Code++)
			if (Step.Arguments(0) == appInputKeyName((EInputKey)Code))
			{
				// The count before the press tells whether this key added a command. Without it, a
				// key bound to nothing would be reported with the last command of an earlier key.
				const INT Before = Viewport->Input->KeyCommands.Num();
				Viewport->Input->Process(*GLog, (EInputKey)Code, IST_Press);
				if (Viewport->Input->KeyCommands.Num() == Before)
					Player.Fail(Step, TEXT("the key ran no command"));
				GLog->Logf(TEXT("Key %s: %s"), *Step.Arguments(0), *Viewport->Input->KeyCommands.Last().Command);
				return;
			}
		Player.Fail(Step, TEXT("names no key"));
	}

	struct FHostStepRow
	{
		const TCHAR* Name;
		void (*Run)(FSessionPlayer&, const FSessionStep&);
	};
	// Both the list of step names and the dispatch read this table, so a new step needs only its
	// function and a row here.
	const FHostStepRow GHostSteps[] = {
		{TEXT("lobby"), Lobby},
		{TEXT("world-loaded"), WorldLoaded},
		{TEXT("world"), World},
		{TEXT("characters"), Characters},
		{TEXT("walk"), Walk},
		{TEXT("lists"), Lists},
		{TEXT("environment-day"), EnvironmentDay},
		{TEXT("characters-end"), CharactersEnd},
		{TEXT("key"), Key},
	};
}

TArray<FString> ZorSessionHostStepNames()
{
	TArray<FString> Names;
	for (const FHostStepRow& Row : GHostSteps)
		Names.AddItem(Row.Name);
	return Names;
}

void ZorRunSessionHostStep(FSessionPlayer& Player, const FSessionStep& Step)
{
	guard(ZorRunSessionHostStep);
	for (const FHostStepRow& Row : GHostSteps)
		if (Step.Text == Row.Name)
		{
			Row.Run(Player, Step);
			return;
		}
	// Reached only when no row matched, since a step that was found returns from the loop.
	Player.Fail(Step, TEXT("names no host step"));
	unguard;
}
