// ULevelBase and ULevel: a map's actor list, its model and its clock.
//
// Slot semantics of the actor list: slot 0 holds the level info, slot 1 the builder
// brush; a destroyed actor leaves an empty (null) slot behind, which CleanupDestroyed
// removes later, so slots of living actors keep their index until then. Actors from
// iFirstDynamicActor on are ticked.
//
// What the level's Serialize writes, in order: the level base's actor list (two INT
// counts, then the references) and URL; then the model reference, the elapsed time as
// a float, the first deleted actor, 16 text block references and the travel map (two
// arrays, keys and values, for package versions 61 and 62; nothing below 61). Reach
// records, which files below version 98 held after the elapsed time, are not part
// of this format. ZOR_Serialize reads the same in steps.
#pragma once

#include "Platform/UnURL.h"
#include "Platform/UnLevelInfo.h"
#include "Platform/UnModel.h"

class UNetDriver;
class UPendingLevel;
class FCollisionHash;
class FLineCheck;

enum
{
	LEVEL_TEXT_BLOCKS = 16,
	LEVEL_MAX_ACTORS = 1 << 20, // longest actor list a package may give
	LEVEL_MAX_HITS = 64, // hits one multi line check gathers
};

class ENGINE_API ULevelBase : public UObject
{
	DECLARE_ABSTRACT_CLASS(ULevelBase, UObject, 0, Engine)

public:
	ULevelBase() = default;

	TArray<AActor*> Actors;
	FURL URL;
	UEngine* Engine = nullptr;
	UNetDriver* NetDriver = nullptr;
	UNetDriver* DemoRecDriver = nullptr;
	// The next actor reference a stepped serialisation reads.
	INT NextSerialActor = 0;

	void Serialize(FArchive& Ar) override;
	INT ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y) override;
	void Destroy() override;

	// The pieces of Serialize after the object's own, which the stepped form runs apart:
	// the actor list's header (the whole list when transactional: then 1), the actor
	// references First to End, the URL (and the drivers for walkers).
	UBOOL SerializeActorListHeader(FArchive& Ar);
	void SerializeActorRefs(FArchive& Ar, INT First, INT End);
	void SerializeURLAndDrivers(FArchive& Ar);
};

class ENGINE_API ULevel : public ULevelBase
{
	DECLARE_CLASS(ULevel, ULevelBase, 0, Engine)

public:
	ULevel() = default;
	// A new level in memory with its level info (slot 0) and brush (slot 1).
	ULevel(UEngine* InEngine, UBOOL bRootOutside);

	UModel* Model = nullptr;
	FLOAT TimeSeconds = 0.f;
	AActor* FirstDeleted = nullptr;
	// Every actor destroyed in this level: destroyed actors stay objects, and a level that
	// is freed frees those that still name it.
	TArray<FObjectHandle> DestroyedActors;
	UObject* TextBlocks[LEVEL_TEXT_BLOCKS] = {};
	TMap<FString, FString> TravelInfo;
	INT iFirstDynamicActor = 2;
	INT iFirstNetRelevantActor = 2;
	// Hops between two zones (255: not connected), from the model's connectivity.
	BYTE ZoneDist[MODEL_MAX_ZONES][MODEL_MAX_ZONES] = {};
	UBOOL bListening = 0;
	// Ticks this level has had.
	INT TickCount = 0;
	// Set while the level ticks; actors spawned meanwhile are ticked at its end.
	UBOOL bInTick = 0;
	TArray<AActor*> NewlySpawned;

	// The tiled world: on the main level its active tile levels (the player's own tile
	// in slot 0, or the separate map alone in slot 0); on a tile level or separate map
	// the main level it hangs on.
	ULevel* TileLevels[4] = {};
	ULevel* MainLevel = nullptr;
	// Set by every successful SpawnActor into this level; read and cleared by its Tick.
	INT bActorsSpawned = 0;
	// The colliding actors by place; null while the level has no collision (owned).
	FCollisionHash* Hash = nullptr;
	// Set while a login spawns the play actor's pawn: that pawn gets no controller of its
	// own (the play actor possesses it). Any level's spawn reads it.
	static UBOOL bSpawningPlayPawn;

	ALevelInfo* GetLevelInfo() const;
	class ABrush* GetBrush() const;
	AZoneInfo* GetZoneActor(INT iZone) const;
	UBOOL IsServer() const;

	// Actors.
	virtual AActor* SpawnActor(UClass* Class, FName InName = NAME_None, FVector Location = FVector(),
		FRotator Rotation = FRotator(), AActor* Template = nullptr, UBOOL bNoCollisionFail = 0, UBOOL bRemoteOwned = 0,
		AActor* Owner = nullptr, APawn* Instigator = nullptr);
	// The controller a new pawn's ControllerClass names, spawned beside it and possessing it;
	// a class that makes no controller is destroyed again. Null when none results.
	AController* SpawnPawnController(APawn* Pawn);
	// 1 when the actor is (or already was) destroyed, 0 when the rules refuse it.
	virtual UBOOL DestroyActor(AActor* Actor, UBOOL bNetForce = 0);
	// The destroy's pass over this level's actors: what Actor owns loses its owner, what
	// touches it stops; 1 when Actor was marked deleted meanwhile.
	UBOOL CleanupRefsTo(AActor* Actor);
	// Deletes the destroyed actors and closes the empty slots behind the first dynamic actor.
	virtual void CleanupDestroyed(UBOOL bForce);
	// Takes a destroyed actor out of the list of destroyed actors (it is to be freed now).
	void ForgetDestroyed(AActor* Actor);
	// Gives back the memory its lists hold in reserve.
	virtual void ShrinkLevel();
	// Moves an actor at once; 1 when it is at its new place.
	virtual UBOOL FarMoveActor(
		AActor* Actor, FVector DestLocation, UBOOL bTest = 0, UBOOL bNoCheck = 0, UBOOL bAttachedMove = 0);
	// Moves an actor by Delta and turns it to NewRotation, without a sweep: 1 when it moved.
	// Hit is cleared (time 1). The flags are kept for the callers' sake.
	virtual UBOOL MoveActor(AActor* Actor, const FVector& Delta, const FRotator& NewRotation, FCheckResult& Hit,
		UBOOL bTest = 0, UBOOL bIgnorePawns = 0, UBOOL bIgnoreBases = 0, UBOOL bNoFail = 0);
	// The first thing the segment End..Start hits; 0 when it hits something (Hit says what).
	virtual UBOOL SingleLineCheck(FCheckResult& Hit, AActor* SourceActor, const FVector& End, const FVector& Start,
		DWORD TraceFlags, FVector Extent = FVector());
	// SingleLineCheck with two extra filter words (the kind filter of the hero's line-check
	// mode reads them); the words are recorded (GLastLineCheckExtra), and a test's answer
	// (GLineCheckExtraAnswer) replaces the check when set.
	virtual UBOOL SingleLineCheckExtra(FCheckResult& Hit, AActor* SourceActor, const FVector& End,
		const FVector& Start, DWORD TraceFlags, DWORD Extra1, DWORD Extra2, FVector Extent = FVector());
	// What the segment Start..End hits, sorted by time, at most LEVEL_MAX_HITS: the
	// terrains, the model of LevelInfo (null: none) and the hashed actors, as TraceFlags
	// ask; in the tiled world also those of the tile levels.
	virtual void MultiLineCheck(TArray<FCheckResult>& Hits, const FVector& End, const FVector& Start,
		const FVector& Extent, ALevelInfo* LevelInfo, DWORD TraceFlags, AActor* SourceActor);
	// The parts of a line check: the terrains of the level's zones (a hit counts where the
	// model puts it in the terrain's zone, DefaultZone standing for zone 0), the model's
	// solid boxes (hits name HitActor) and the hashed actors.
	void TerrainLineCheck(FLineCheck& Check, AZoneInfo* DefaultZone);
	void ModelLineCheck(FLineCheck& Check, ALevelInfo* HitActor);
	void ActorLineCheck(FLineCheck& Check);
	// Collision on: a hash (made anew when bForce) holding every colliding actor; off:
	// no hash.
	virtual void SetActorCollision(UBOOL bCollision, UBOOL bForce = 0);
	// Logs a player in and gives it a controller; null (with Error) when the login fails.
	virtual APlayerController* SpawnPlayActor(UPlayer* Player, ENetRole RemoteRole, const FURL& URL, FString& Error);
	virtual void Tick(ELevelTick TickType, FLOAT DeltaSeconds);
	// Puts the static actors before the dynamic ones (the level info and brush first) and
	// sets each actor's LevelIndex.
	virtual void ReorderActors();
	// The zone of every actor, and the table of hops between zones.
	virtual void SetActorZones();
	virtual void UpdateZoneDistances();
	// The terrain list of every zone info, anew from the terrains of the actor list (a
	// terrain being destroyed is left out).
	virtual void UpdateTerrainArrays();
	// Accepts connections: the stand-in has no servers, it only records it.
	virtual UBOOL Listen(FString& Error);
	virtual UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar);

	void Serialize(FArchive& Ar) override;
	INT ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y) override;
	void PostLoad() override;
	void Destroy() override;

	// The pieces of Serialize after the level base's: the model, the elapsed time and the
	// first deleted actor; the text blocks and the travel information.
	void SerializeModelAndTime(FArchive& Ar);
	void SerializeTextAndTravel(FArchive& Ar);

private:
	// The slot Actor holds, checking its LevelIndex first; INDEX_NONE when none.
	INT FindActorSlot(AActor* Actor) const;
};

// The last SingleLineCheckExtra asked for, and how many were asked for.
struct FLineCheckExtraRecord
{
	FVector Start;
	FVector End;
	DWORD TraceFlags = 0;
	DWORD Extra1 = 0;
	DWORD Extra2 = 0;
	AActor* SourceActor = nullptr;
};
ENGINE_API extern FLineCheckExtraRecord GLastLineCheckExtra;
ENGINE_API extern INT GLineChecksExtra;
// A test's answer to SingleLineCheckExtra: fills Hit and returns the check's result (0: a
// hit). Null: the level's own check.
typedef UBOOL (*FLineCheckExtraAnswer)(ULevel* Level, FCheckResult& Hit, AActor* SourceActor, const FVector& End,
	const FVector& Start, DWORD TraceFlags, DWORD Extra1, DWORD Extra2);
ENGINE_API extern FLineCheckExtraAnswer GLineCheckExtraAnswer;
