// The per-cell loader: loads one top-level object of a package for a map cell in
// numbered states, one state per call when incremental.
#include "Core.h"

INT UObject::GZorX = -1;
INT UObject::GZorY = -1;
INT UObject::GIsRecursivePreload = 0;

namespace
{
	// Sets a global for the life of the scope and puts its old value back, also
	// when an error passes.
	class FScopedGlobal
	{
	public:
		FScopedGlobal(INT& InSlot, INT Value) : Slot(InSlot), Saved(InSlot) { Slot = Value; }
		~FScopedGlobal() { Slot = Saved; }
		FScopedGlobal(const FScopedGlobal&) = delete;
		FScopedGlobal& operator=(const FScopedGlobal&) = delete;

	private:
		INT& Slot;
		INT Saved;
	};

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

	// The top-level object of a cell from state 5 on, with its linker; null when it
	// has gone since (unloaded) or has no linker to read it.
	UObject* FirstObject(FDynamicObjLoadInfo& Cell)
	{
		UObject* Object = Cell.Objects.Num() ? Cell.Objects(0) : nullptr;
		return Object && Object->GetLinker() ? Object : nullptr;
	}

	// Marks the cell failed; what a failing state returns.
	UObject* FailCell(FDynamicObjLoadInfo& Cell)
	{
		Cell.State = DYNOBJ_STATE_FAILED;
		return nullptr;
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
		FScopedGlobal Recursive(UObject::GIsRecursivePreload, 1);
		if (ULinkerLoad* Linker = Object->GetLinker())
			Linker->Preload(Object);
		Object->PostLoad();
	}
	unguard;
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
	FScopedGlobal CellX(GZorX, X), CellY(GZorY, Y);
	FCellRequest Request(InOuter, InName);
	UObject* W = Cell.Created;
	ULinkerLoad* L = Cell.Linker;

	while (Cell.State >= 0 && Cell.State <= 13)
	{
		const INT State = Cell.State;
		try
		{
			switch (State)
			{
			case 0:
				Cell.Result = nullptr;
				Cell.ImportCount = 0;
				Cell.SavedPos = 0;
				Cell.PostLoadIndex = 0;
				Cell.SecondObject = nullptr;
				Cell.Link = FStateLink();
				Cell.State = 1;
				break;

			case 1:
			{
				guard(DYNOBJ_ResolvePackageName);
				Request.Resolve();
				Cell.State = 2;
				unguard;
				break;
			}

			case 2:
			{
				guard(DYNOBJ_CreatePackageLinker);
				Request.Resolve();
				UObject* Top = Request.Outer;
				while (Top && Top->GetOuter())
					Top = Top->GetOuter();
				L = (LoadFlags & LOAD_DisallowFiles)
					? nullptr
					: GetPackageLinker(Top, Filename, LoadFlags | LOAD_Throw | LOAD_AllowDll, Sandbox);
				if (!L)
					return FailCell(Cell);
				Cell.State = 3;
				unguard;
				break;
			}

			case 3:
			{
				guard(DYNOBJ_LoadPackage);
				// The linker found in state 2 may have gone since (its package was unloaded).
				if (!L)
					return FailCell(Cell);
				Request.Resolve();
				W = L->ZOR_Create(Class, FName(*Request.Name), LoadFlags, 0, X, Y, bIncremental);
				// What the linker gives under LOAD_Verify is no object.
				if (W == LINKER_VERIFIED_OBJECT)
					return FailCell(Cell);
				Cell.State = 4;
				unguard;
				break;
			}

			case 4:
			{
				guard(DYNOBJ_FindPackage);
				Request.Resolve();
				if (!W)
					W = StaticFindObject(Class, Request.Outer, *Request.Name);
				if (!W)
					return FailCell(Cell);
				Cell.Result = W;
				Cell.State = 5;
				unguard;
				break;
			}

			case 5:
			{
				guard(DYNOBJ_PreLoad);
				if (Cell.Objects.Num() != 1 || !Cell.Objects(0))
				{
					Cell.State = DYNOBJ_STATE_FAILED;
					appThrowf(TEXT("Critical Error at DYNOBJ_PreLoad"));
				}
				UObject* Object = Cell.Objects(0);
				if (Object->GetFlags())
				{
					check(Object->GetLinker());
					Cell.SavedPos = Object->GetLinker()->ZOR_Preload(Object, X, Y, bIncremental);
				}
				Cell.State = 6;
				unguard;
				break;
			}

			case 6:
			{
				guard(DYNOBJ_PreLoad2);
				UObject* First = FirstObject(Cell);
				if (!First)
					return FailCell(Cell);
				if (SerializeStep(First, First->GetLinker(), Cell.Link, X, Y))
					Cell.State = Cell.SecondObject ? 7 : 10;
				unguard;
				break;
			}

			// States 7 to 9 serialise the second object, when there is one.
			case 7:
			{
				guard(DYNOBJ_PreLoad3);
				UObject* First = FirstObject(Cell);
				if (!First)
					return FailCell(Cell);
				if (Cell.SecondObject)
				{
					Cell.SecondSavedPos = First->GetLinker()->ZOR_Preload(Cell.SecondObject, X, Y, bIncremental);
					Cell.Link = FStateLink();
					Cell.State = 8;
				}
				else
					Cell.State = 10;
				unguard;
				break;
			}

			case 8:
			{
				guard(DYNOBJ_PreLoad4);
				UObject* First = FirstObject(Cell);
				if (!First)
					return FailCell(Cell);
				if (!Cell.SecondObject)
					Cell.State = 10;
				else if (SerializeStep(Cell.SecondObject, First->GetLinker(), Cell.Link, X, Y))
					Cell.State = 9;
				unguard;
				break;
			}

			case 9:
			{
				guard(DYNOBJ_PreLoad5);
				UObject* First = FirstObject(Cell);
				if (!First)
					return FailCell(Cell);
				if (Cell.SecondObject)
					First->GetLinker()->ZOR_EndPreload(Cell.SecondObject, Cell.SecondSavedPos);
				Cell.State = 10;
				unguard;
				break;
			}

			case 10:
			{
				guard(DYNOBJ_PreLoad6);
				UObject* First = FirstObject(Cell);
				if (!First)
					return FailCell(Cell);
				First->GetLinker()->ZOR_EndPreload(First, Cell.SavedPos);
				Cell.SavedPos = 1;
				Cell.State = 11;
				unguard;
				break;
			}

			case 11:
			{
				guard(DYNOBJ_PreLoad7);
				if (ForEachCellObject(Cell, Cell.SavedPos, bIncremental, [](UObject* Object) {
						if (ULinkerLoad* Linker = Object->GetLinker())
							Linker->Preload(Object);
					}))
					Cell.State = 12;
				unguard;
				break;
			}

			case 12:
			{
				guard(DYNOBJ_PostLoad);
				if (ForEachCellObject(Cell, Cell.PostLoadIndex, bIncremental, [](UObject* Object) {
						Object->ClearFlags(RF_NeedPostLoad | RF_DebugPostLoad);
						Object->PostLoad();
					}))
					Cell.State = 13;
				unguard;
				break;
			}

			case 13:
				if (Cell.ImportCount)
					for (UObject* Loader : GObjLoaders)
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
				Cell.ImportCount = 0;
				W = nullptr;
				L = nullptr;
				Cell.State = DYNOBJ_STATE_DONE;
				break;
			}
		}
		catch (...)
		{
			// An error while finding the package or the object fails the cell.
			if (State >= 1 && State <= 4)
				Cell.State = DYNOBJ_STATE_FAILED;
			throw;
		}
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
