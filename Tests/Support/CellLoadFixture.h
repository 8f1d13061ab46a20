// The object system, a package folder and the cell table, for tests of cell loads
// driven one call at a time.
#pragma once

#include "CellPackage.h"
#include "ObjectSystemFixture.h"

class FCellLoadTest : public FObjectSystemTest
{
protected:
	FPackageFolder Folder;

	void TearDown() override
	{
		UCellTestItem::OnPostLoad = nullptr;
		FObjectSystemTest::TearDown();
	}

	static FDynamicObjLoadInfo& Cell(INT X, INT Y) { return UObject::GDynamicObjLoadInfo[X][Y]; }
	static UObject* LoadCall(INT X, INT Y, const TCHAR* File = TEXT("CellPkg"), INT bIncremental = 1,
		DWORD LoadFlags = LOAD_NoWarn, const TCHAR* Name = TEXT("MyLevel"),
		UClass* Class = UCellTestLevel::StaticClass())
	{
		return CellLoadCall(X, Y, File, bIncremental, LoadFlags, Name, Class);
	}
	static TArray<INT> LoadToEnd(INT X, INT Y, const TCHAR* File = TEXT("CellPkg"))
	{
		return CellLoadToEnd(X, Y, File);
	}
};
