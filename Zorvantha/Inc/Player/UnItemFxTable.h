// The item-effect table: effect names and the actor classes that show them.
// The scripts fill its entries; the attachment effects look them up by name.
#pragma once

#include "ZorvanthaApi.h"

struct ZORVANTHA_API FItemFxType
{
	FString Name;
	UClass* Value = nullptr; // the effect's actor class
};

class ZORVANTHA_API UItemFxTable : public UObject
{
	DECLARE_CLASS(UItemFxTable, UObject, 0, Zorvantha)

public:
	UItemFxTable() = default;

	TArray<FItemFxType> FxTypes;
};

// The one table, created when the game's engine object starts.
ZORVANTHA_API extern UItemFxTable* GItemFxTable;
