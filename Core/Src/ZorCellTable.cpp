// The table of map cells and its bookkeeping: where each listed object stands, and
// which cells may hold pointers, so that an unloaded object leaves none behind.
#include "Core.h"

#include <unordered_map>

FDynamicObjLoadInfo UObject::GDynamicObjLoadInfo[ZOR_CELL_COUNT][ZOR_CELL_COUNT];

namespace
{
	// Where a listed object stands.
	struct FCellEntry
	{
		INT Cell; // X * ZOR_CELL_COUNT + Y
		INT Index; // in that cell's Objects
	};

	struct FCellBook
	{
		// Every object listed in a cell since that cell was last emptied.
		std::unordered_map<UObject*, FCellEntry> Entries;
		// The cells that may hold pointers: loaded or listed in since last emptied.
		TArray<INT> CellsInUse;
		UBOOL bInUse[ZOR_CELL_COUNT * ZOR_CELL_COUNT] = {};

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
	Book.Entries[Object] = FCellEntry{Cell, UObject::GDynamicObjLoadInfo[X][Y].Objects.AddItem(Object)};
}

void ZOR_ForgetInCells(UObject* Object)
{
	if (!Object)
		return;
	FCellBook& Book = CellBook();
	auto It = Book.Entries.find(Object);
	if (It != Book.Entries.end())
	{
		TArray<UObject*>& Objects = CellAt(It->second.Cell).Objects;
		if (Objects.IsValidIndex(It->second.Index) && Objects(It->second.Index) == Object)
			Objects(It->second.Index) = nullptr;
		else
			// The list was changed from outside: look for it.
			for (UObject*& Listed : Objects)
				if (Listed == Object)
					Listed = nullptr;
		Book.Entries.erase(It);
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
		auto It = Object ? Book.Entries.find(Object) : Book.Entries.end();
		if (It != Book.Entries.end() && It->second.Cell == Cell)
			Book.Entries.erase(It);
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
	Book.CellsInUse.Empty();
	for (UBOOL& bInUse : Book.bInUse)
		bInUse = 0;
}
