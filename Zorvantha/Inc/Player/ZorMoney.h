// Money: a signed 64-bit amount that reaches the scripts as decimal text, and
// the merchant price computations.
//
// All 64-bit arithmetic here wraps (it is done in unsigned form), and every
// conversion of a floating value to an integer saturates (NaN gives 0).
#pragma once

#include "ZorvanthaApi.h"

// The amount of a money text: leading white space, an optional sign, then
// decimal digits up to the first other character, accumulated with wrapping;
// a text without digits is 0. Any length is accepted.
ZORVANTHA_API SQWORD ParseInt64(const FString& Text);
ZORVANTHA_API SQWORD ParseInt64(const TCHAR* Text);
// The decimal text of a signed amount ("-" before negative amounts).
ZORVANTHA_API FString Int64ToString(SQWORD Value);

// The sell price: Base scaled by the merchant's rate (clamped to 0..2), capped
// by Cap when it is above 0, the tax divided out and the fee taken off when
// bFeeOn, rounded to a multiple of 10 (halves up).
ZORVANTHA_API INT ComputeItemSellPrice(SQWORD Base, SQWORD Cap, FLOAT Rate, FLOAT Tax, UBOOL bFeeOn, FLOAT FeeRate);
// Base times Rate, truncated toward zero.
ZORVANTHA_API SQWORD ScalePrice(SQWORD Base, FLOAT Rate);

// The amounts' arithmetic of the controller's money natives.
ZORVANTHA_API INT CompareInt64(SQWORD A, SQWORD B);
ZORVANTHA_API SQWORD AddInt64(SQWORD A, SQWORD B);
ZORVANTHA_API SQWORD SubInt64(SQWORD A, SQWORD B);
ZORVANTHA_API SQWORD MulInt64(SQWORD A, SQWORD B);
// Truncated toward zero; 0 for a divisor of 0; the lowest amount by -1 wraps to itself.
ZORVANTHA_API SQWORD DivInt64(SQWORD A, SQWORD B);
// With the sign of A; 0 for a divisor of 0 and for the lowest amount by -1.
ZORVANTHA_API SQWORD ModInt64(SQWORD A, SQWORD B);

// Float to integer conversions of outside values: truncated toward zero and
// saturated at the type's limits; NaN gives 0.
ZORVANTHA_API INT appSaturateToInt(long double Value);
ZORVANTHA_API SQWORD appSaturateToInt64(long double Value);

// The merchant the player dealt with last, set by the price notifications.
ZORVANTHA_API extern FString GMerchantPriceCap; // decimal text; 0 or less: no cap
ZORVANTHA_API extern FLOAT GMerchantPriceRate;
ZORVANTHA_API extern FLOAT GMerchantTaxRate;
ZORVANTHA_API extern INT GMerchantFeeOn; // bit 0
ZORVANTHA_API extern FLOAT GMerchantFeeRate;

// The two price natives' results for a base price text.
ZORVANTHA_API FString GetItemSellPriceString(const FString& BasePrice);
ZORVANTHA_API FString GetItemRepairPriceString(const FString& BasePrice);
