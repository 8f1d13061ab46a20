/*
 * Supplies small object classes and packages for testing cell loads that are spread over many
 * calls. BuildCellPackage lays out a level, an optional model, actors and extras in the order
 * their references assume. While a cell loads, the ZOR_Serialize methods read a part per call and
 * keep their place in Link->Step. CellLoadToEnd repeats the load call until the cell is done or
 * failed, and UnloadCell clears it again.
 */
#include "CellPackage.h"

#include <vector>

IMPLEMENT_CLASS(UCellTestLevel)
IMPLEMENT_CLASS(UCellTestModel)
IMPLEMENT_CLASS(UCellTestItem)
IMPLEMENT_CLASS(UStaticMeshActor)

std::function<void(UCellTestItem*)> UCellTestItem::OnPostLoad;

void UCellTestLevel::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << Tag << Model << Actors;
}

// Returns 0 while there is more to read and 1 once finished. Step 0 reads the head, step 1 the
// actors in portions, and step 2 hands over the model.
INT UCellTestLevel::ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y)
{
	switch (Link->Step)
	{
	case 0:
	{
		INT Count = 0;
		Ar << Tag << Model << Count;
		Actors.Empty();
		// A reference takes 4 bytes in the package. A count that fails the check leaves Actors
		// empty; otherwise the slots stay null until step 1 fills them.
		if (Ar.CheckReadCount(Count, 4))
			Actors.AddZeroed(Count);
		NextActor = 0;
		Link->Step = 1;
		return 0;
	}
	case 1:
		// With 5 actors and 2 per step, the calls read 2, 2 and 1, and NextActor goes 2, 4, 5.
		// With no actors, one call passes through without reading.
		for (INT i = NextActor; i < Actors.Num() && i < NextActor + ActorsPerStep; i++)
			Ar << Actors(i);
		NextActor = Min(NextActor + ActorsPerStep, Actors.Num());
		if (NextActor >= Actors.Num())
			Link->Step = 2;
		return 0;
	case 2:
		// Entered in the cell's table only after the last actor has been read; null when the
		// package has no model.
		UObject::GDynamicObjLoadInfo[X][Y].SecondObject = Model;
		Link->Step = ZOR_SERIALIZE_DONE;
		return 1;
	default:
		// Further calls after the end return 1 and read nothing.
		return Link->Step == ZOR_SERIALIZE_DONE;
	}
}

void UCellTestLevel::PostLoad()
{
	Super::PostLoad();
	PostLoads++;
}

void UCellTestModel::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << Values[0] << Values[1] << Values[2];
}

INT UCellTestModel::ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y)
{
	(void)X;
	(void)Y;
	// ZOR_SERIALIZE_DONE must lie outside 0 to 2, or a finished model would read again here.
	if (Link->Step < 0 || Link->Step >= 3)
		return Link->Step == ZOR_SERIALIZE_DONE;
	Ar << Values[Link->Step];
	// One value per call, so three calls return 0, 0 and 1.
	if (++Link->Step < 3)
		return 0;
	Link->Step = ZOR_SERIALIZE_DONE;
	return 1;
}

void UCellTestItem::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << Value << Ref;
}

void UCellTestItem::PostLoad()
{
	Super::PostLoad();
	// Only the first call records the state, so a repeated PostLoad raises the count without
	// hiding how the first one happened.
	if (PostLoads++ == 0)
	{
		bLoadedAtFirstPostLoad = !(GetFlags() & RF_NeedLoad);
		RecursiveAtFirstPostLoad = UObject::GIsRecursivePreload;
	}
	// Runs last, so the hook sees the count and the recorded state already set.
	if (OnPostLoad)
		OnPostLoad(this);
}

TArray<BYTE> BuildCellPackage(const std::string& Name, const FCellPackageSpec& Spec)
{
	FPackageBuilder Builder(FName(*appFromUtf8(Name.c_str())));
	const INT LevelClass = Builder.AddObjectImport(UCellTestLevel::StaticClass());
	const INT ModelClass = Builder.AddObjectImport(UCellTestModel::StaticClass());
	const INT ItemClass = Builder.AddObjectImport(UCellTestItem::StaticClass());
	const INT ActorClass = Builder.AddObjectImport(UStaticMeshActor::StaticClass());

	// Object references are export index + 1, in the order the exports are added.
	const INT ModelRef = Spec.bModel ? 2 : 0;
	const INT FirstActorRef = Spec.bModel ? 3 : 2;
	// The level is export 0 and so reference 1. With a model and 3 actors, the model is 2, the
	// actors are 3 to 5 and the extras 6 to 8.
	const INT FirstExtraRef = FirstActorRef + Spec.ActorCount;

	TArray<BYTE> Level;
	{
		FBufferWriter Ar(Level);
		INT Tag = 77, Model = ModelRef, Count = Spec.ActorCount;
		Ar << Tag << Model << Count;
		// Count still names all actors: with 5 actors and 2 missing references, it says 5 but only
		// 3 follow, so the level's data ends too early.
		for (INT i = 0; i < Spec.ActorCount - Spec.MissingActorRefs; i++)
		{
			INT Ref = FirstActorRef + i;
			Ar << Ref;
		}
	}
	Builder.AddExport(LevelClass, FName(TEXT("MyLevel")), Level);
	if (Spec.bModel)
	{
		TArray<BYTE> Model;
		FBufferWriter Ar(Model);
		INT A = 1, B = 2, C = 3;
		Ar << A << B << C;
		Builder.AddExport(ModelClass, FName(TEXT("Model")), Model);
	}
	// A truncated item has its Value but no Ref, so reading it runs past the end of its data.
	auto ItemBytes = [](INT Value, INT Ref, UBOOL bTruncated = 0) {
		TArray<BYTE> Bytes;
		FBufferWriter Ar(Bytes);
		Ar << Value;
		if (!bTruncated)
			Ar << Ref;
		return Bytes;
	};
	// The first StaticMeshActors of them get the other class. With extras, Actor2 holds 1002 and
	// refers to Extra2, which holds 2002 and refers to nothing.
	for (INT i = 0; i < Spec.ActorCount; i++)
		Builder.AddExport(i < Spec.StaticMeshActors ? ActorClass : ItemClass,
			FName(*FString::Printf(TEXT("Actor%i"), i)),
			ItemBytes(1000 + i, Spec.bExtras ? FirstExtraRef + i : 0, i == Spec.TruncatedActor));
	if (Spec.bExtras)
		for (INT i = 0; i < Spec.ActorCount; i++)
			Builder.AddExport(ItemClass, FName(*FString::Printf(TEXT("Extra%i"), i)), ItemBytes(2000 + i, 0));
	return Builder.Build();
}

void WriteCellPackage(const FPackageFolder& Folder, const std::string& Name, const FCellPackageSpec& Spec)
{
	Folder.WriteBytes(Folder.PackageFile(Name), BuildCellPackage(Name, Spec));
}

UObject* CellLoadCall(
	INT X, INT Y, const TCHAR* File, INT bIncremental, DWORD LoadFlags, const TCHAR* Name, UClass* Class)
{
	return UObject::ZOR_StaticLoadObject(Class, nullptr, Name, File, LoadFlags, nullptr, X, Y, bIncremental);
}

TArray<INT> CellLoadToEnd(INT X, INT Y, const TCHAR* File)
{
	// A reference into the table, so the loop sees the state each call leaves behind.
	const FDynamicObjLoadInfo& Cell = UObject::GDynamicObjLoadInfo[X][Y];
	TArray<INT> States;
	// Far more calls than any test package needs.
	for (INT i = 0; i < 10000 && Cell.State != DYNOBJ_STATE_DONE && Cell.State != DYNOBJ_STATE_FAILED; i++)
	{
		// Noted before the call, so the list never holds the final state, and it is empty if the
		// cell had already ended.
		States.AddItem(Cell.State);
		CellLoadCall(X, Y, File);
	}
	return States;
}

void UnloadCell(INT X, INT Y)
{
	// A copy: unloading clears the cell's entries.
	TArray<UObject*> Objects = UObject::GDynamicObjLoadInfo[X][Y].Objects;
	for (UObject* Object : Objects)
		UObject::ZOR_UnloadObject(Object);
	UObject::ZOR_PurgeGarbage(X, Y);
}
