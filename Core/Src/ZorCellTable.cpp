// The table of map cells and its bookkeeping: where each listed object stands, and
// which cells may hold pointers, so that an unloaded object leaves none behind.
#include "Core.h"

#include <vector>

FDynamicObjLoadInfo UObject::GDynamicObjLoadInfo[ZOR_CELL_COUNT][ZOR_CELL_COUNT];

namespace
{
	// Where a listed object stands.
	struct FCellEntry
	{
		UObject* Object = nullptr; // null: the slot's object is listed in no cell
		INT Cell = 0; // X * ZOR_CELL_COUNT + Y
		INT Index = 0; // in that cell's Objects
	};

	struct FCellBook
	{
		// Every object listed in a cell since that cell was last emptied, by its slot in
		// the object table.
		std::vector<FCellEntry> Entries;
		// The cells that may hold pointers: loaded or listed in since last emptied.
		TArray<INT> CellsInUse;
		UBOOL bInUse[ZOR_CELL_COUNT * ZOR_CELL_COUNT] = {};

		FCellEntry* Find(UObject* Object)
		{
			const INT Slot = Object->GetIndex();
			if (Slot < 0 || (size_t)Slot >= Entries.size() || Entries[(size_t)Slot].Object != Object)
				return nullptr;
			return &Entries[(size_t)Slot];
		}
		void Use(INT Cell)
		{
			if (!bInUse[Cell])
			{
				bInUse[Cell] = 1;
				CellsInUse.AddItem(Cell);
			}
		}
	};

	FCellBook& CellBook()
	{
		static FCellBook Book;
		return Book;
	}

	FDynamicObjLoadInfo& CellAt(INT Cell)
	{
		return UObject::GDynamicObjLoadInfo[Cell / ZOR_CELL_COUNT][Cell % ZOR_CELL_COUNT];
	}
}

void ZOR_UseCell(INT X, INT Y)
{
	check(appIsZorCell(X, Y));
	CellBook().Use(X * ZOR_CELL_COUNT + Y);
}

void ZOR_ListInCell(INT X, INT Y, UObject* Object)
{
	check(appIsZorCell(X, Y));
	FCellBook& Book = CellBook();
	const INT Cell = X * ZOR_CELL_COUNT + Y;
	Book.Use(Cell);
	const INT Index = UObject::GDynamicObjLoadInfo[X][Y].Objects.AddItem(Object);
	const INT Slot = Object ? Object->GetIndex() : INDEX_NONE;
	if (Slot < 0)
		return;
	if ((size_t)Slot >= Book.Entries.size())
		Book.Entries.resize(Max<size_t>((size_t)Slot + 1, Book.Entries.size() * 2));
	Book.Entries[(size_t)Slot] = FCellEntry{Object, Cell, Index};
}

void ZOR_ForgetInCells(UObject* Object)
{
	if (!Object)
		return;
	FCellBook& Book = CellBook();
	if (FCellEntry* Entry = Book.Find(Object))
	{
		TArray<UObject*>& Objects = CellAt(Entry->Cell).Objects;
		if (Objects.IsValidIndex(Entry->Index) && Objects(Entry->Index) == Object)
			Objects(Entry->Index) = nullptr;
		else
			// The list was changed from outside: look for it.
			for (UObject*& Listed : Objects)
				if (Listed == Object)
					Listed = nullptr;
		*Entry = FCellEntry();
	}
	for (INT Cell : Book.CellsInUse)
	{
		FDynamicObjLoadInfo& Info = CellAt(Cell);
		if (Info.Result == Object)
			Info.Result = nullptr;
		if (Info.SecondObject == Object)
			Info.SecondObject = nullptr;
		if (Info.Created == Object)
			Info.Created = nullptr;
		if ((UObject*)Info.Linker == Object)
			Info.Linker = nullptr;
	}
}

void ZOR_EmptyCell(INT X, INT Y)
{
	check(appIsZorCell(X, Y));
	FCellBook& Book = CellBook();
	const INT Cell = X * ZOR_CELL_COUNT + Y;
	FDynamicObjLoadInfo& Info = UObject::GDynamicObjLoadInfo[X][Y];
	for (UObject* Object : Info.Objects)
	{
		FCellEntry* Entry = Object ? Book.Find(Object) : nullptr;
		if (Entry && Entry->Cell == Cell)
			*Entry = FCellEntry();
	}
	Info.Objects.Empty();
	ZOR_FreeStateLinkChild(Info.Link);
	Info.Link = FStateLink();
	Info.Result = nullptr;
	Info.SecondObject = nullptr;
	Info.Created = nullptr;
	Info.Linker = nullptr;
	Info.State = DYNOBJ_STATE_START;
	if (Book.bInUse[Cell])
	{
		Book.bInUse[Cell] = 0;
		Book.CellsInUse.RemoveItem(Cell);
	}
}

void ZOR_ResetCells()
{
	for (auto& Column : UObject::GDynamicObjLoadInfo)
		for (FDynamicObjLoadInfo& Cell : Column)
		{
			ZOR_FreeStateLinkChild(Cell.Link);
			Cell = FDynamicObjLoadInfo();
		}
	FCellBook& Book = CellBook();
	Book.Entries.clear();
	Book.Entries.shrink_to_fit();
	Book.CellsInUse.Empty();
	for (UBOOL& bInUse : Book.bInUse)
		bInUse = 0;
}
