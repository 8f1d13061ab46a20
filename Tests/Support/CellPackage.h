// Level-like packages for the per-cell loader: a level with a model and a list of
// actors, serialised in steps like a map tile, written with the package builder; and
// the calls that drive a cell's load. Tests and benchmarks share them.
#pragma once

#include "PackageFixture.h"

#include <functional>
#include <string>

// The top-level object: a tag, a model and its actors. ZOR_Serialize reads exactly
// what Serialize reads: step 0 the tag, the model and the actor count, step 1 up to
// ActorsPerStep actor references per call, step 2 hands the model to the cell.
class UCellTestLevel : public UObject
{
	DECLARE_CLASS(UCellTestLevel, UObject, 0, TestSupport)
public:
	UCellTestLevel() {}
	enum
	{
		ActorsPerStep = 50
	};

	INT Tag = 0;
	UObject* Model = nullptr;
	TArray<UObject*> Actors;
	INT NextActor = 0;
	INT PostLoads = 0;

	void Serialize(FArchive& Ar) override;
	INT ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y) override;
	void PostLoad() override;
};

// The second object: three values, one per ZOR_Serialize call.
class UCellTestModel : public UObject
{
	DECLARE_CLASS(UCellTestModel, UObject, 0, TestSupport)
public:
	UCellTestModel() {}
	INT Values[3] = {};

	void Serialize(FArchive& Ar) override;
	INT ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y) override;
};

// An actor or a thing an actor refers to.
class UCellTestItem : public UObject
{
	DECLARE_CLASS(UCellTestItem, UObject, 0, TestSupport)
public:
	UCellTestItem() {}
	INT Value = 0;
	UObject* Ref = nullptr;
	INT PostLoads = 0;
	// Whether its data had been read when PostLoad first ran.
	UBOOL bLoadedAtFirstPostLoad = 0;
	// GIsRecursivePreload when PostLoad first ran.
	INT RecursiveAtFirstPostLoad = -1;
	// Runs in every PostLoad of an item, when set.
	static std::function<void(UCellTestItem*)> OnPostLoad;

	void Serialize(FArchive& Ar) override;
	void PostLoad() override;
};

// The loader preloads a static mesh actor as soon as it is created for a cell. It knows one
// by its class name, "StaticMeshActor": this item has that name without being the Engine's
// actor class (AStaticMeshActor), which the Core tests do not link.
class UStaticMeshActor : public UCellTestItem
{
	DECLARE_CLASS(UStaticMeshActor, UCellTestItem, 0, TestSupport)
public:
	UStaticMeshActor() {}
};

// What a cell package holds. Exports in order: the level "MyLevel", the model (when
// bModel), the actors "Actor0".. (the first StaticMeshActors of them static mesh
// actors), then, with bExtras, one "Extra<i>" per actor that the actor refers to
// (created only when the actor is preloaded).
struct FCellPackageSpec
{
	INT ActorCount = 3;
	UBOOL bModel = 1;
	INT StaticMeshActors = 0;
	UBOOL bExtras = 0;
	// Writes fewer actor references than the level's count says.
	INT MissingActorRefs = 0;
	// An actor whose data stops after its value (INDEX_NONE: none).
	INT TruncatedActor = INDEX_NONE;
};

// Writes the package Name into the folder. Actor i has the value 1000 + i, extra i
// 2000 + i; the level's tag is 77 and the model's values 1, 2, 3.
void WriteCellPackage(const FPackageFolder& Folder, const std::string& Name, const FCellPackageSpec& Spec);
// The same package's bytes (the object system must be running).
TArray<BYTE> BuildCellPackage(const std::string& Name, const FCellPackageSpec& Spec);

// One call of the loader for the cell X, Y and the level "MyLevel" of package File.
UObject* CellLoadCall(INT X, INT Y, const TCHAR* File = TEXT("CellPkg"), INT bIncremental = 1,
	DWORD LoadFlags = LOAD_NoWarn, const TCHAR* Name = TEXT("MyLevel"), UClass* Class = UCellTestLevel::StaticClass());
// Calls until the cell is done or failed; the states seen before each call.
TArray<INT> CellLoadToEnd(INT X, INT Y, const TCHAR* File = TEXT("CellPkg"));
// Unloads every object of the cell and purges it.
void UnloadCell(INT X, INT Y);
