// The controller's money natives.
#include "Player/AClientController.h"
#include "Player/ZorMoney.h"

// Amounts cross to script as text because UnrealScript's int has 32 bits: AddInt64 of "3000000000"
// and "5" gives "3000000005". Only the comparison returns an int, -1, 0 or 1. Dividing by zero, or
// taking the remainder by it, gives "0".
IMPLEMENT_FUNCTION(AClientController, -1, execGetItemSellPriceString)
IMPLEMENT_FUNCTION(AClientController, -1, execGetItemRepairPriceString)
IMPLEMENT_FUNCTION(AClientController, -1, execCmpInt64)
IMPLEMENT_FUNCTION(AClientController, -1, execAddInt64)
IMPLEMENT_FUNCTION(AClientController, -1, execSubInt64)
IMPLEMENT_FUNCTION(AClientController, -1, execMulInt64)
IMPLEMENT_FUNCTION(AClientController, -1, execDivInt64)
IMPLEMENT_FUNCTION(AClientController, -1, execModInt64)

// Each reads its amounts, then the end of the parameters.
#define ZOR_MONEY_NATIVE(Name, Body)                                                                                   \
	void AClientController::exec##Name(FFrame& Stack, RESULT_DECL)                                                     \
	{                                                                                                                  \
		guard(AClientController::exec##Name);                                                                          \
		P_GET_STR(A);                                                                                                  \
		P_GET_STR(B);                                                                                                  \
		P_FINISH;                                                                                                      \
		Body;                                                                                                          \
		unguard;                                                                                                       \
	}

ZOR_MONEY_NATIVE(CmpInt64, *(INT*)Result = CompareInt64(ParseInt64(A), ParseInt64(B)))
ZOR_MONEY_NATIVE(AddInt64, *(FString*)Result = Int64ToString(AddInt64(ParseInt64(A), ParseInt64(B))))
ZOR_MONEY_NATIVE(SubInt64, *(FString*)Result = Int64ToString(SubInt64(ParseInt64(A), ParseInt64(B))))
ZOR_MONEY_NATIVE(MulInt64, *(FString*)Result = Int64ToString(MulInt64(ParseInt64(A), ParseInt64(B))))
ZOR_MONEY_NATIVE(DivInt64, *(FString*)Result = Int64ToString(DivInt64(ParseInt64(A), ParseInt64(B))))
ZOR_MONEY_NATIVE(ModInt64, *(FString*)Result = Int64ToString(ModInt64(ParseInt64(A), ParseInt64(B))))

void AClientController::execGetItemSellPriceString(FFrame& Stack, RESULT_DECL)
{
	// The price depends on the merchant globals at the time of the call, so script must ask again
	// after they change. With rate 0.5, no cap and the fee off, "1000" gives "1500".
	guard(AClientController::execGetItemSellPriceString);
	P_GET_STR(BasePrice);
	// Steps past the end marker of the parameters; it must follow the last P_GET, or the script
	// would resume at the wrong place.
	P_FINISH;
	*(FString*)Result = GetItemSellPriceString(BasePrice);
	unguard;
}

// Uses the same rate as the sell price but multiplies by it directly: at 1.5, "1000" gives "1500",
// where the sell price would be "500". Cap, tax and fee play no part, and nothing is rounded to
// tens.
void AClientController::execGetItemRepairPriceString(FFrame& Stack, RESULT_DECL)
{
	guard(AClientController::execGetItemRepairPriceString);
	P_GET_STR(BasePrice);
	P_FINISH;
	*(FString*)Result = GetItemRepairPriceString(BasePrice);
	unguard;
}
