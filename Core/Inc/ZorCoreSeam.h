// The seam between the Core stand-in and the game's Core additions: every call the
// stand-in (Platform/) makes into the additions is declared here, and the stand-in
// includes no other header of the additions.
#pragma once

#include "Platform/UnObject.h"

// The object table, when an object leaves it: takes every pointer to Object out of
// the cells (its entry in Objects becomes null; Result, SecondObject, Created and
// Linker no longer name it).
CORE_API void ZOR_ForgetInCells(UObject* Object);

// ULinkerLoad::CreateExport, for each object it creates: lists it in GObjLoaded, or,
// while a cell is loading, in that cell's Objects (a static mesh actor, and what its
// preload creates, is then preloaded and post-loaded at once).
CORE_API void ZOR_ListCreatedExport(UObject* Object);

// Object-system start: every cell empty (none loaded) and an empty UObject::GObjCounter.
CORE_API void ZOR_ResetCells();
CORE_API void ZOR_CreateObjectCounter();

// UObject::CollectGarbage: whether the run-time collection is switched off (always,
// in the game).
CORE_API UBOOL ZOR_IsGarbageCollectionOff();
// UObject::PurgeGarbage: runs the engine's purge; any error escaping it but the fatal
// one is logged and goes no further.
CORE_API void ZOR_GuardedPurge(void (*Purge)());

// appInit, once the configuration cache is up: the language of the engine ini and,
// for the Korean edition, the service flags of "..\Version.ini".
CORE_API void appInitLanguage();
// appInit, after the computer and the user are logged: switches the developer
// console mode on when both match the configured developer machine.
CORE_API void appCheckDeveloperMachine();
