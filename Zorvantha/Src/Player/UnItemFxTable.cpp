/*
 * Registers UItemFxTable and defines its global pointer, which starts null.
 */
#include "Player/UnItemFxTable.h"

IMPLEMENT_CLASS(UItemFxTable)

UItemFxTable* GItemFxTable = nullptr;
