// The player diffs (3501 for the own record, 3502 for a near player's): a code
// byte, then that code's value. Each code is a row of a table: the code and the
// function that reads its value and changes the record.
#pragma once

#include "HandlerForm.h"

class AHero;
struct InPMsg;

struct FPlayerDiff
{
	InPMsg& Msg; // at the value, behind the code byte
	APlayerServerInfo& Record;
	// The record's controller: its events are raised here, its pawn is the player's.
	AClientController& Controller;
	UBOOL bOwn; // the own record (3501)
};

using FDiffApply = void (*)(FPlayerDiff& Diff);

struct FDiffRow
{
	BYTE Code;
	FDiffApply Apply;
};

// The function of Code in Rows, or null.
template <size_t N>
FDiffApply ZOR_FindDiffRow(const FDiffRow (&Rows)[N], BYTE Code)
{
	for (const FDiffRow& Row : Rows)
		if (Row.Code == Code)
			return Row.Apply;
	return nullptr;
}

// The codes both diffs read alike (2, 3, 5, 7, 19, 21 to 28, 54, 58, 61); null for others.
FDiffApply ZOR_FindSharedDiff(BYTE Code);

// Applies the row of Code in Rows, else the shared row of Code; nothing for a code of neither.
template <size_t N>
void ZOR_ApplyDiff(const FDiffRow (&Rows)[N], BYTE Code, FPlayerDiff& Diff)
{
	FDiffApply Apply = ZOR_FindDiffRow(Rows, Code);
	if (!Apply)
		Apply = ZOR_FindSharedDiff(Code);
	if (Apply)
		Apply(Diff);
}

// The controller's hero, when it has one that lives.
AHero* ZOR_DiffHero(AClientController& Controller);

// Worn slots run 0..24; a slot outside them drops the message.
inline constexpr INT ZOR_WORN_SLOT_COUNT = 25;
