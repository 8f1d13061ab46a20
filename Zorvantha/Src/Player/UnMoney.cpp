/*
 * Does 64-bit money arithmetic and merchant pricing, with amounts passed in and out as decimal
 * text. Text is parsed to an integer, worked on and written back by Int64ToString. The two price
 * functions at the end also take the merchant's current rates from the globals below.
 */
#include "Player/ZorMoney.h"

FString GMerchantPriceCap;
FLOAT GMerchantPriceRate = 0.f;
FLOAT GMerchantTaxRate = 0.f;
INT GMerchantFeeOn = 0;
FLOAT GMerchantFeeRate = 0.f;

INT appSaturateToInt(long double Value)
{
	return appSaturateTo<INT>(Value);
}

SQWORD appSaturateToInt64(long double Value)
{
	return appSaturateTo<SQWORD>(Value);
}

SQWORD ParseInt64(const TCHAR* Text)
{
	if (!Text)
		return 0;
	while (appIsSpace(*Text))
		Text++;
	UBOOL bNegative = 0;
	if (*Text == '+' || *Text == '-')
		bNegative = *Text++ == '-';
	// Gathered unsigned, so the lowest SQWORD, whose magnitude no SQWORD holds, parses too.
	// Reading stops at the first non-digit: "12a" gives 12.
	QWORD Value = 0;
	for (; appIsDigit(*Text); Text++)
		Value = Value * 10 + (QWORD)(*Text - '0');
	return (SQWORD)(bNegative ? 0 - Value : Value);
}

SQWORD ParseInt64(const FString& Text)
{
	return ParseInt64(*Text);
}

FString Int64ToString(SQWORD Value)
{
	TCHAR Digits[24];
	INT At = ARRAY_COUNT(Digits);
	Digits[--At] = 0;
	// Negated as unsigned, since the lowest value has no positive counterpart.
	QWORD Magnitude = Value < 0 ? 0 - (QWORD)Value : (QWORD)Value;
	do
	{
		Digits[--At] = (TCHAR)('0' + Magnitude % 10);
		Magnitude /= 10;
	} while (Magnitude);
	if (Value < 0)
		Digits[--At] = '-';
	return FString(Digits + At);
}

INT ComputeItemSellPrice(SQWORD Base, SQWORD Cap, FLOAT Rate, FLOAT Tax, UBOOL bFeeOn, FLOAT FeeRate)
{
	// The negated test also sends a NaN to 2.
	if (Rate < 0.f)
		Rate = 0.f;
	else if (!(Rate <= 2.f))
		Rate = 2.f;
	// A higher rate lowers the price: rate 0.5 pays 1.5 times the base, rate 2 pays nothing.
	long double M = (2.0L - Rate) * (long double)Base;
	if (Cap > 0)
	{
		const FLOAT CapValue = (FLOAT)Cap;
		if (M > CapValue)
			M = CapValue;
	}
	const long double X = bFeeOn ? M / (1.0L - Tax) * (1.0L - FeeRate) : M;
	// With rate 1, no cap and no fee, a base of 106 ends as 110. The SQWORD leaves room for adding
	// 5 to a saturated MAXINT.
	const SQWORD N = appSaturateToInt(X + 0.5L);
	// Rounded to tens; the highest multiple of 10 that an INT holds caps it.
	const SQWORD Price = (N + 5) / 10 * 10;
	return (INT)Min<SQWORD>(Price, MAXINT / 10 * 10);
}

SQWORD ScalePrice(SQWORD Base, FLOAT Rate)
{
	return appSaturateToInt64((long double)Base * (long double)Rate);
}

INT CompareInt64(SQWORD A, SQWORD B)
{
	return A < B ? -1 : A > B ? 1 : 0;
}

SQWORD AddInt64(SQWORD A, SQWORD B)
{
	// Signed overflow is undefined in C++; unsigned arithmetic wraps.
	return (SQWORD)((QWORD)A + (QWORD)B);
}

SQWORD SubInt64(SQWORD A, SQWORD B)
{
	return (SQWORD)((QWORD)A - (QWORD)B);
}

SQWORD MulInt64(SQWORD A, SQWORD B)
{
	return (SQWORD)((QWORD)A * (QWORD)B);
}

SQWORD DivInt64(SQWORD A, SQWORD B)
{
	if (B == 0)
		return 0;
	// The lowest value divided by -1 does not fit and can trap, so this negates with wraparound
	// instead.
	if (B == -1)
		return (SQWORD)(0 - (QWORD)A);
	return A / B;
}

SQWORD ModInt64(SQWORD A, SQWORD B)
{
	// The remainder by -1 is 0 anyway, and computing it could trap as the division does.
	if (B == 0 || B == -1)
		return 0;
	return A % B;
}

FString GetItemSellPriceString(const FString& BasePrice)
{
	const INT Price = ComputeItemSellPrice(ParseInt64(BasePrice), ParseInt64(GMerchantPriceCap), GMerchantPriceRate,
		GMerchantTaxRate, (GMerchantFeeOn & 1) != 0, GMerchantFeeRate);
	return Int64ToString((SQWORD)Price);
}

FString GetItemRepairPriceString(const FString& BasePrice)
{
	return Int64ToString(ScalePrice(ParseInt64(BasePrice), GMerchantPriceRate));
}
