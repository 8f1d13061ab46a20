// Per-cell object loading: the load state of each map cell and the serialisation
// state handed to UObject::ZOR_Serialize.
//
// UObject::ZOR_StaticLoadObject loads one top-level object of one package for the
// cell in column X, row Y of the 80 by 80 table UObject::GDynamicObjLoadInfo, one
// state (EDynObjState) per call when incremental. Every object the linker creates while a cell
// loads is listed in that cell's Objects (not in GObjLoaded) and stays until it is
// unloaded explicitly (ZorReference.cpp).
#pragma once

#include "ZorCoreSeam.h"
#include "Platform/UnObject.h"

class ULinkerLoad;

enum
{
	ZOR_CELL_COUNT = 80, // columns and rows of the cell table
	DYNOBJ_BATCH_SIZE = 100, // objects preloaded or post-loaded per incremental call
	ZOR_SERIALIZE_DONE = 999999, // FStateLink::Step of a finished serialisation
};

// The load state of a cell (FDynamicObjLoadInfo::State). The numbers are kept in
// stored progress and compared by callers; a cell runs them in this order, states 7
// to 9 only when the first object names a second one.
enum EDynObjState : INT
{
	DYNOBJ_STATE_FAILED = -1, // the cell failed; it stays so until purged
	DYNOBJ_STATE_START = 0, // clears the record of an earlier load
	DYNOBJ_STATE_RESOLVE_NAME = 1, // resolves the outer and the dotted name
	DYNOBJ_STATE_FIND_LINKER = 2, // finds (or opens) the package's linker
	DYNOBJ_STATE_CREATE_OBJECT = 3, // the linker creates the top-level object
	DYNOBJ_STATE_FIND_OBJECT = 4, // or it is found in memory: the cell's Result
	DYNOBJ_STATE_BEGIN_FIRST = 5, // starts the stepped serialisation of the first object
	DYNOBJ_STATE_SERIALIZE_FIRST = 6, // one ZOR_Serialize step of it per call
	DYNOBJ_STATE_BEGIN_SECOND = 7, // starts the stepped serialisation of SecondObject
	DYNOBJ_STATE_SERIALIZE_SECOND = 8, // one ZOR_Serialize step of it per call
	DYNOBJ_STATE_END_SECOND = 9, // ends it: the loader goes back to SecondSavedPos
	DYNOBJ_STATE_END_FIRST = 10, // ends the first: the loader goes back to SavedPos
	DYNOBJ_STATE_PRELOAD_REST = 11, // preloads the other listed objects, in batches
	DYNOBJ_STATE_POST_LOAD = 12, // post-loads every listed object, in batches
	DYNOBJ_STATE_RELEASE_IMPORTS = 13, // lets go of the imports the cell resolved
	DYNOBJ_STATE_DONE = 99999, // the cell is loaded
};

// Whether X, Y address a cell of the table.
inline UBOOL appIsZorCell(INT X, INT Y)
{
	return X >= 0 && X < ZOR_CELL_COUNT && Y >= 0 && Y < ZOR_CELL_COUNT;
}

// The progress of one stepped serialisation.
struct FStateLink
{
	// The next step; 0 at the start, ZOR_SERIALIZE_DONE when finished.
	INT Step = 0;
	// The state of a nested serialisation (a base class's part), owned by the
	// serialiser that allocates it; null when there is none.
	FStateLink* Child = nullptr;
};

// Frees the link's child links (the whole chain) and leaves it without one.
CORE_API void ZOR_FreeStateLinkChild(FStateLink& Link);

// The load state of one cell.
struct FDynamicObjLoadInfo
{
	// Every object the linker created for this cell, in creation order; element 0 is
	// the top-level object. An unloaded object leaves a null entry.
	TArray<UObject*> Objects;
	// Imports resolved for this cell by ULinkerLoad::ZOR_CreateImport.
	INT ImportCount = 0;
	// The loader position to return to after the top-level object (states 5 to 10);
	// from state 10 on, the index in Objects of the next object to preload.
	INT SavedPos = 0;
	// The loader position to return to after SecondObject (states 7 to 9).
	INT SecondSavedPos = 0;
	// The index in Objects of the next object to post-load.
	INT PostLoadIndex = 0;
	// The loaded top-level object.
	UObject* Result = nullptr;
	// The serialisation state of the object being serialised in steps.
	FStateLink Link;
	// An EDynObjState: DYNOBJ_STATE_START to DYNOBJ_STATE_RELEASE_IMPORTS while
	// loading, then DYNOBJ_STATE_DONE or DYNOBJ_STATE_FAILED.
	INT State = DYNOBJ_STATE_START;
	// A second object of the package to serialise in steps after the top-level one.
	UObject* SecondObject = nullptr;
	// What the linker's ZOR_Create returned, kept between calls.
	UObject* Created = nullptr;
	// The package linker, kept between calls.
	ULinkerLoad* Linker = nullptr;
};

static_assert(sizeof(UObject::GDynamicObjLoadInfo) == sizeof(FDynamicObjLoadInfo) * ZOR_CELL_COUNT * ZOR_CELL_COUNT,
	"the cell table is ZOR_CELL_COUNT by ZOR_CELL_COUNT");

// The cells' bookkeeping (ZorCellTable.cpp). Objects are listed through
// ZOR_ListInCell, so that an unloaded object is found in its cell without a search
// of every cell.
// The cell X, Y is loading and may hold pointers.
CORE_API void ZOR_UseCell(INT X, INT Y);
CORE_API void ZOR_ListInCell(INT X, INT Y, UObject* Object);
// Empties the cell X, Y: no objects, no pointers, state 0.
CORE_API void ZOR_EmptyCell(INT X, INT Y);
// ZOR_ForgetInCells, ZOR_ListCreatedExport and ZOR_ResetCells are in ZorCoreSeam.h.
