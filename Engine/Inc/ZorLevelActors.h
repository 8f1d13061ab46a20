// Actors across the tile levels: where spawns go, the tick of a tile level, the migration
// of actors spawned into the wrong level, destroying an actor wherever it is listed or
// hashed, and the iterator over the actors of the main level and its tile levels.
#pragma once

#include "Platform/UnLevel.h"

// The ring between these boxes (tile 35-53) is not ticked while UEngine::SpecialEvent is
// set; a point is inside when X and Y lie strictly between the bounds.
ENGINE_API extern const FBox GSpecialZoneInnerBox;
ENGINE_API extern const FBox GSpecialZoneOuterBox;

// A level's main level when it has one, else the level itself.
ENGINE_API ULevel* ZOR_BaseLevel(ULevel* Level);
// Whether an actor moves into the player's tile level: mesh-drawn, or an emitter,
// projector, light or projectile.
ENGINE_API UBOOL ZOR_QualifiesForMigration(const AActor* Actor);
// Whether an object is an AI controller (its class name begins "AIController"), and whether
// an actor's owner is one.
ENGINE_API UBOOL ZOR_IsAIController(const UObject* Object);
ENGINE_API UBOOL ZOR_IsOwnedByAIController(const AActor* Actor);

// Moves the actor in slot Index of From's list into To: listed there (once) with its
// LevelIndex, its region, level and level info from To, its hash entry moved when it
// collides, its attached actors' level and level info too; then the slots behind Index
// move down one (their LevelIndex follows) and From's last slot is emptied. From's list
// keeps its length: the caller removes the emptied slots at its end.
ENGINE_API void ZOR_MoveActorToLevel(ULevel* From, INT Index, ULevel* To);

// The actors of Class (with Tag, unless NAME_None) that the script iterator DynamicActors
// gives Caller: in the tiled world those of its base level and then of that level's tile
// levels 0 to 3, each from its first dynamic actor on; else those of its own level.
ENGINE_API TArray<AActor*> ZOR_DynamicActors(AActor* Caller, UClass* Class, FName Tag = NAME_None);
