// The per-cell loader: loads one top-level object of a package for a map cell in
// named states (EDynObjState), one function each, one state per call when incremental.
#include "Core.h"

INT UObject::GZorX = -1;
INT UObject::GZorY = -1;
INT UObject::GIsRecursivePreload = 0;
INT UObject::GIsZorMap = 0;

namespace
{
	UBOOL IsStaticMeshActor(UObject* Object)
	{
		return Object->GetClass() && appStricmp(Object->GetClass()->GetName(), TEXT("StaticMeshActor")) == 0;
	}

	// The outer and name of one call, resolved once in that call when a state needs them.
	class FCellRequest
	{
	public:
		FCellRequest(UObject* InInOuter, const TCHAR* InInName) : InOuter(InInOuter), InName(InInName) {}

		UObject* const InOuter;
		const TCHAR* const InName;
		UObject* Outer = nullptr;
		FString Name;
		UBOOL bResolved = 0;

		void Resolve()
		{
			if (bResolved)
				return;
			Outer = InOuter;
			Name = FString(InName);
			UObject::ResolveName(Outer, Name, 1, 1);
			bResolved = 1;
		}
	};

	// The top-level object of a cell once it is begun, with its linker; null when it
	// has gone since (unloaded) or has no linker to read it.
	UObject* FirstObject(FDynamicObjLoadInfo& Cell)
	{
		UObject* Object = Cell.Objects.Num() ? Cell.Objects(0) : nullptr;
		return Object && Object->GetLinker() ? Object : nullptr;
	}

	// One piece of a stepped serialisation; reading past the object's data is an error.
	UBOOL SerializeStep(UObject* Object, ULinkerLoad* Linker, FStateLink& Link, INT X, INT Y)
	{
		const UBOOL bDone = Object->ZOR_Serialize(*Linker, &Link, X, Y) != 0;
		if (Linker->IsError())
			appThrowf(TEXT("%s read past the end of its data in '%s'"), Object->GetFullName(), *Linker->Filename);
		return bDone;
	}

	// Runs Action on the objects of the list from Index, in batches when incremental.
	// 1 when the list is done.
	template <class TAction>
	UBOOL ForEachCellObject(FDynamicObjLoadInfo& Cell, INT& Index, INT bIncremental, TAction Action)
	{
		// The list may grow while this runs: its count is read again each time.
		INT End = bIncremental ? Index + DYNOBJ_BATCH_SIZE : MAXINT;
		for (INT i = Index; i < Cell.Objects.Num() && i < End; i++)
			if (UObject* Object = Cell.Objects(i))
				Action(Object);
		if (!bIncremental)
			return 1;
		Index += DYNOBJ_BATCH_SIZE;
		return Index >= Cell.Objects.Num();
	}
}

void ZOR_FreeStateLinkChild(FStateLink& Link)
{
	FStateLink* Child = Link.Child;
	Link.Child = nullptr;
	while (Child)
	{
		FStateLink* Next = Child->Child;
		delete Child;
		Child = Next;
	}
}

INT UObject::ZOR_Serialize(FArchive& Ar, FStateLink* Link, INT X, INT Y)
{
	(void)Ar;
	(void)Link;
	(void)X;
	(void)Y;
	return 1;
}

void ZOR_ListCreatedExport(UObject* Object)
{
	guard(ZOR_ListCreatedExport);
	const INT X = UObject::GZorX, Y = UObject::GZorY;
	if (!appIsZorCell(X, Y))
	{
		UObject::GObjLoaded.AddItem(Object);
		return;
	}
	ZOR_ListInCell(X, Y, Object);
	// A static mesh actor, and everything its preload creates, is loaded at once.
	if (UObject::GIsRecursivePreload || IsStaticMeshActor(Object))
	{
		TGuardValue Recursive(UObject::GIsRecursivePreload, 1);
		if (ULinkerLoad* Linker = Object->GetLinker())
			Linker->Preload(Object);
		Object->PostLoad();
	}
	unguard;
}

namespace
{
	// One call of the loader: its arguments, the cell and the working object and linker.
	struct FCellLoad
	{
		FDynamicObjLoadInfo& Cell;
		UClass* Class;
		FCellRequest& Request;
		const TCHAR* Filename;
		DWORD LoadFlags;
		UPackageMap* Sandbox;
		INT X, Y, bIncremental;
		UObject*& W;
		ULinkerLoad*& L;
		// For the states that work on it: the cell's first object, with its linker.
		UObject* First = nullptr;
	};

	// What a state tells the driver: go on, or the cell failed and the call returns null
	// at once (without keeping the working object and linker).
	enum class EStep
	{
		Next,
		Failed
	};

	EStep Fail(FCellLoad& Load)
	{
		Load.Cell.State = DYNOBJ_STATE_FAILED;
		ZOR_FreeStateLinkChild(Load.Cell.Link);
		return EStep::Failed;
	}

	EStep Start(FCellLoad& Load)
	{
		FDynamicObjLoadInfo& Cell = Load.Cell;
		Cell.Result = nullptr;
		Cell.ImportCount = 0;
		Cell.SavedPos = 0;
		Cell.PostLoadIndex = 0;
		Cell.SecondObject = nullptr;
		ZOR_FreeStateLinkChild(Cell.Link);
		Cell.Link = FStateLink();
		Cell.State = DYNOBJ_STATE_RESOLVE_NAME;
		return EStep::Next;
	}

	EStep ResolveName(FCellLoad& Load)
	{
		Load.Request.Resolve();
		Load.Cell.State = DYNOBJ_STATE_FIND_LINKER;
		return EStep::Next;
	}

	// Whether the linker search for the package Top (or the file Filename) can find
	// something to open: a linker it has already, or its file. What the search itself
	// refuses (no package, an invalid name) it raises.
	UBOOL CanFindPackage(UObject* Top, const TCHAR* Filename)
	{
		if (Top)
			for (UObject* Loader : UObject::GObjLoaders)
				if (((ULinkerLoad*)Loader)->LinkerRoot == Top)
					return 1;
		FString Found;
		if (Filename && *Filename)
			return appFindPackageFile(Filename, Found);
		if (!Top || !appIsPlainPackageName(Top->GetName()))
			return 1;
		return appFindPackageFile(Top->GetName(), Found);
	}

	EStep FindLinker(FCellLoad& Load)
	{
		Load.Request.Resolve();
		UObject* Top = Load.Request.Outer;
		while (Top && Top->GetOuter())
			Top = Top->GetOuter();
		// A package whose file is not found fails the cell without an error.
		if ((Load.LoadFlags & LOAD_DisallowFiles) || !CanFindPackage(Top, Load.Filename))
			return Fail(Load);
		Load.L =
			UObject::GetPackageLinker(Top, Load.Filename, Load.LoadFlags | LOAD_Throw | LOAD_AllowDll, Load.Sandbox);
		if (!Load.L)
			return Fail(Load);
		Load.Cell.State = DYNOBJ_STATE_CREATE_OBJECT;
		return EStep::Next;
	}

	EStep CreateObject(FCellLoad& Load)
	{
		// The linker found before may have gone since (its package was unloaded).
		if (!Load.L)
			return Fail(Load);
		Load.Request.Resolve();
		Load.W = Load.L->ZOR_Create(
			Load.Class, FName(*Load.Request.Name), Load.LoadFlags, 0, Load.X, Load.Y, Load.bIncremental);
		// What the linker gives under LOAD_Verify is no object.
		if (Load.W == LINKER_VERIFIED_OBJECT)
			return Fail(Load);
		Load.Cell.State = DYNOBJ_STATE_FIND_OBJECT;
		return EStep::Next;
	}

	EStep FindObject(FCellLoad& Load)
	{
		Load.Request.Resolve();
		if (!Load.W)
			Load.W = UObject::StaticFindObject(Load.Class, Load.Request.Outer, *Load.Request.Name);
		if (!Load.W)
			return Fail(Load);
		Load.Cell.Result = Load.W;
		Load.Cell.State = DYNOBJ_STATE_BEGIN_FIRST;
		return EStep::Next;
	}

	EStep BeginFirst(FCellLoad& Load)
	{
		FDynamicObjLoadInfo& Cell = Load.Cell;
		if (Cell.Objects.Num() != 1 || !Cell.Objects(0))
		{
			Cell.State = DYNOBJ_STATE_FAILED;
			appThrowf(TEXT("Critical Error at DYNOBJ_PreLoad"));
		}
		UObject* Object = Cell.Objects(0);
		if (Object->GetFlags())
		{
			check(Object->GetLinker());
			Cell.SavedPos = Object->GetLinker()->ZOR_Preload(Object, Load.X, Load.Y, Load.bIncremental);
		}
		Cell.State = DYNOBJ_STATE_SERIALIZE_FIRST;
		return EStep::Next;
	}

	EStep SerializeFirst(FCellLoad& Load)
	{
		FDynamicObjLoadInfo& Cell = Load.Cell;
		UObject* First = Load.First;
		if (SerializeStep(First, First->GetLinker(), Cell.Link, Load.X, Load.Y))
			Cell.State = Cell.SecondObject ? DYNOBJ_STATE_BEGIN_SECOND : DYNOBJ_STATE_END_FIRST;
		return EStep::Next;
	}

	EStep BeginSecond(FCellLoad& Load)
	{
		FDynamicObjLoadInfo& Cell = Load.Cell;
		UObject* First = Load.First;
		if (!Cell.SecondObject)
		{
			Cell.State = DYNOBJ_STATE_END_FIRST;
			return EStep::Next;
		}
		// The first object's data named it: it must be an export of the same package.
		ULinkerLoad* Linker = First->GetLinker();
		UObject* Second = Cell.SecondObject;
		const INT Index = Second->GetLinkerIndex();
		if (Second->GetLinker() != Linker || !Linker->ExportMap.IsValidIndex(Index)
			|| Linker->ExportMap(Index)._Object != Second)
		{
			Cell.State = DYNOBJ_STATE_FAILED;
			appThrowf(TEXT("%s is no object of the package of %s"), Second->GetFullName(), First->GetFullName());
		}
		Cell.SecondSavedPos = Linker->ZOR_Preload(Second, Load.X, Load.Y, Load.bIncremental);
		ZOR_FreeStateLinkChild(Cell.Link);
		Cell.Link = FStateLink();
		Cell.State = DYNOBJ_STATE_SERIALIZE_SECOND;
		return EStep::Next;
	}

	EStep SerializeSecond(FCellLoad& Load)
	{
		FDynamicObjLoadInfo& Cell = Load.Cell;
		UObject* First = Load.First;
		if (!Cell.SecondObject)
			Cell.State = DYNOBJ_STATE_END_FIRST;
		else if (SerializeStep(Cell.SecondObject, First->GetLinker(), Cell.Link, Load.X, Load.Y))
			Cell.State = DYNOBJ_STATE_END_SECOND;
		return EStep::Next;
	}

	EStep EndSecond(FCellLoad& Load)
	{
		FDynamicObjLoadInfo& Cell = Load.Cell;
		UObject* First = Load.First;
		if (Cell.SecondObject)
			First->GetLinker()->ZOR_EndPreload(Cell.SecondObject, Cell.SecondSavedPos);
		Cell.State = DYNOBJ_STATE_END_FIRST;
		return EStep::Next;
	}

	EStep EndFirst(FCellLoad& Load)
	{
		FDynamicObjLoadInfo& Cell = Load.Cell;
		UObject* First = Load.First;
		First->GetLinker()->ZOR_EndPreload(First, Cell.SavedPos);
		// From here on SavedPos is the index of the next object to preload.
		Cell.SavedPos = 1;
		Cell.State = DYNOBJ_STATE_PRELOAD_REST;
		return EStep::Next;
	}

	EStep PreloadRest(FCellLoad& Load)
	{
		if (ForEachCellObject(Load.Cell, Load.Cell.SavedPos, Load.bIncremental, [](UObject* Object) {
				if (ULinkerLoad* Linker = Object->GetLinker())
					Linker->Preload(Object);
			}))
			Load.Cell.State = DYNOBJ_STATE_POST_LOAD;
		return EStep::Next;
	}

	EStep PostLoad(FCellLoad& Load)
	{
		if (ForEachCellObject(Load.Cell, Load.Cell.PostLoadIndex, Load.bIncremental, [](UObject* Object) {
				Object->ClearFlags(RF_NeedPostLoad | RF_DebugPostLoad);
				Object->PostLoad();
			}))
			Load.Cell.State = DYNOBJ_STATE_RELEASE_IMPORTS;
		return EStep::Next;
	}

	EStep ReleaseImports(FCellLoad& Load)
	{
		if (Load.Cell.ImportCount)
			for (UObject* Loader : UObject::GObjLoaders)
				for (FObjectImport& Import : ((ULinkerLoad*)Loader)->ImportMap)
				{
					if (!Import.XObject)
						continue;
					UObject* Live = Import.XObjectHandle.Get();
					if (Live != Import.XObject || !(Live->GetFlags() & RF_Native))
					{
						Import.XObject = nullptr;
						Import.XObjectHandle = FObjectHandle();
					}
				}
		Load.Cell.ImportCount = 0;
		Load.W = nullptr;
		Load.L = nullptr;
		Load.Cell.State = DYNOBJ_STATE_DONE;
		return EStep::Next;
	}

	// Each state's function, the name of its guard section (null: none) and whether it
	// works on the first object (gone since, or without a linker, it fails the cell), by number.
	struct FCellState
	{
		EStep (*Run)(FCellLoad&);
		const TCHAR* GuardName;
		UBOOL bNeedsFirst;
	};
	const FCellState CellStates[] = {
		{Start, nullptr, 0},
		{ResolveName, TEXT("DYNOBJ_ResolvePackageName"), 0},
		{FindLinker, TEXT("DYNOBJ_CreatePackageLinker"), 0},
		{CreateObject, TEXT("DYNOBJ_LoadPackage"), 0},
		{FindObject, TEXT("DYNOBJ_FindPackage"), 0},
		{BeginFirst, TEXT("DYNOBJ_PreLoad"), 0},
		{SerializeFirst, TEXT("DYNOBJ_PreLoad2"), 1},
		{BeginSecond, TEXT("DYNOBJ_PreLoad3"), 1},
		{SerializeSecond, TEXT("DYNOBJ_PreLoad4"), 1},
		{EndSecond, TEXT("DYNOBJ_PreLoad5"), 1},
		{EndFirst, TEXT("DYNOBJ_PreLoad6"), 1},
		{PreloadRest, TEXT("DYNOBJ_PreLoad7"), 0},
		{PostLoad, TEXT("DYNOBJ_PostLoad"), 0},
		{ReleaseImports, nullptr, 0},
	};
	static_assert(
		sizeof(CellStates) / sizeof(CellStates[0]) == DYNOBJ_STATE_RELEASE_IMPORTS + 1, "one entry per loading state");

	UBOOL IsLoadingState(INT State)
	{
		return State >= DYNOBJ_STATE_START && State <= DYNOBJ_STATE_RELEASE_IMPORTS;
	}

	// States whose error fails the cell: finding the package and the object.
	UBOOL FailsCellOnError(INT State)
	{
		return State >= DYNOBJ_STATE_RESOLVE_NAME && State <= DYNOBJ_STATE_FIND_OBJECT;
	}

	// States of a stepped serialisation: one that raised can't go on where it stopped, so
	// the cell fails and its serialisation state goes.
	UBOOL IsSerializingState(INT State)
	{
		return State >= DYNOBJ_STATE_BEGIN_FIRST && State <= DYNOBJ_STATE_SERIALIZE_SECOND;
	}
}

UObject* UObject::ZOR_StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* InName, const TCHAR* Filename,
	DWORD LoadFlags, UPackageMap* Sandbox, INT X, INT Y, INT bIncremental)
{
	guard(UObject::ZOR_StaticLoadObject);
	check(Class);
	check(InName);
	if (!appIsZorCell(X, Y))
	{
		GLog->Logf(NAME_Warning, TEXT("ZOR_StaticLoadObject: cell %i,%i is outside the table"), X, Y);
		return nullptr;
	}
	FDynamicObjLoadInfo& Cell = GDynamicObjLoadInfo[X][Y];
	ZOR_UseCell(X, Y);
	TGuardValue CellX(GZorX, X);
	TGuardValue CellY(GZorY, Y);
	FCellRequest Request(InOuter, InName);
	UObject* W = Cell.Created;
	ULinkerLoad* L = Cell.Linker;
	FCellLoad Load{Cell, Class, Request, Filename, LoadFlags, Sandbox, X, Y, bIncremental, W, L};

	while (IsLoadingState(Cell.State))
	{
		const INT State = Cell.State;
		const FCellState& Entry = CellStates[State];
		Load.First = Entry.bNeedsFirst ? FirstObject(Cell) : nullptr;
		if (Entry.bNeedsFirst && !Load.First)
		{
			Fail(Load);
			return nullptr;
		}
		EStep Step;
		try
		{
			Step = Entry.Run(Load);
		}
		catch (...)
		{
			if (FailsCellOnError(State) || IsSerializingState(State))
				Cell.State = DYNOBJ_STATE_FAILED;
			if (IsSerializingState(State))
				ZOR_FreeStateLinkChild(Cell.Link);
			if (Entry.GuardName)
				appUnwindThrow(Entry.GuardName);
			throw;
		}
		if (Step == EStep::Failed)
			return nullptr;
		if (bIncremental)
			break;
	}

	Cell.Created = W;
	Cell.Linker = L;
	return Cell.State == DYNOBJ_STATE_DONE ? Cell.Result : nullptr;
	unguardf((TEXT("(%s %s.%s %s)"), Class ? Class->GetPathName() : TEXT("None"),
		InOuter ? InOuter->GetPathName() : TEXT("None"), InName ? InName : TEXT(""),
		Filename ? Filename : TEXT("NULL")));
}
