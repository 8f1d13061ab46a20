/*
 * Checks the 64-bit money arithmetic and the merchant price formulas by direct calls, without a
 * world or scripts. Texts are parsed to numbers, prices are worked out from them, and results that
 * do not fit wrap in plain arithmetic but saturate in prices. The tests on price texts also need
 * the merchant globals, which a scope object sets and clears.
 */
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	const SQWORD Lowest = std::numeric_limits<SQWORD>::min();
	const SQWORD Highest = std::numeric_limits<SQWORD>::max();

	// The merchant globals for one test.
	struct FMerchantScope
	{
		FMerchantScope(const TCHAR* Cap, FLOAT Rate, FLOAT Tax, INT FeeOn, FLOAT FeeRate)
		{
			GMerchantPriceCap = Cap;
			GMerchantPriceRate = Rate;
			GMerchantTaxRate = Tax;
			GMerchantFeeOn = FeeOn;
			GMerchantFeeRate = FeeRate;
		}
		// Resets the globals to empty and zero, not to what they were before, so scopes must
		// follow one another and not be nested.
		~FMerchantScope()
		{
			GMerchantPriceCap.Empty();
			GMerchantPriceRate = GMerchantTaxRate = GMerchantFeeRate = 0.f;
			GMerchantFeeOn = 0;
		}
	};
}

TEST(Money, ParseInt64)
{
	struct FCase
	{
		const TCHAR* Text;
		SQWORD Value;
	};
	// Parsing skips leading blanks, takes one sign and stops at the first character that is not an
	// ASCII digit. Too large a number wraps: 2^63 becomes the lowest value and 2^64 + 1 becomes 1.
	const FCase Cases[] = {
		{TEXT("0"), 0},
		{TEXT("12abc"), 12},
		{TEXT("  \t12abc"), 12},
		{TEXT("-7"), -7},
		{TEXT("+7"), 7},
		{TEXT("abc"), 0},
		{TEXT(""), 0},
		{TEXT("- 5"), 0},
		{TEXT("9223372036854775807"), Highest},
		{TEXT("-9223372036854775808"), Lowest},
		{TEXT("9223372036854775808"), Lowest},
		{TEXT("18446744073709551617"), 1},
		{TEXT("\x0661"), 0},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(ParseInt64(Case.Text), Case.Value) << appToUtf8(Case.Text);
	EXPECT_EQ(ParseInt64((const TCHAR*)nullptr), 0);
}

TEST(Money, ParseInt64HasNoLengthLimit)
{
	// 200 digits: the value wraps as the digits come, and nothing past the text is read.
	FString Long = FString(TEXT("000000000000000000000000000000000000000000000000000000000000000000000000000000"))
		+ TEXT("000000000000000000000000000000000000000000000000000000000000000000000000000000")
		+ TEXT("0000000000000000000000000000000000000123");
	EXPECT_EQ(Long.Len(), 196);
	EXPECT_EQ(ParseInt64(Long), 123);
}

TEST(Money, Int64ToStringRoundTrips)
{
	for (SQWORD Value : {(SQWORD)0, (SQWORD)1, (SQWORD)-1, (SQWORD)4294967301LL, Highest, Lowest})
		EXPECT_EQ(ParseInt64(Int64ToString(Value)), Value);
	EXPECT_TEXTEQ(Int64ToString(0), TEXT("0"));
	EXPECT_TEXTEQ(Int64ToString(-42), TEXT("-42"));
	EXPECT_TEXTEQ(Int64ToString(Lowest), TEXT("-9223372036854775808"));
}

TEST(Money, ArithmeticWrapsAndDividesSafely)
{
	EXPECT_EQ(AddInt64(Highest, 1), Lowest);
	EXPECT_EQ(SubInt64(Lowest, 1), Highest);
	EXPECT_EQ(MulInt64(Highest, 2), -2);
	EXPECT_EQ(DivInt64(-7, 2), -3);
	EXPECT_EQ(ModInt64(-7, 2), -1);
	EXPECT_EQ(DivInt64(5, 0), 0);
	EXPECT_EQ(ModInt64(5, 0), 0);
	// The true quotient, 2^63, does not fit in 64 bits, and in C++ a plain division here is
	// undefined, so this pair needs its own handling.
	EXPECT_EQ(DivInt64(Lowest, -1), Lowest);
	EXPECT_EQ(ModInt64(Lowest, -1), 0);
	EXPECT_EQ(DivInt64(7, -1), -7);
	EXPECT_EQ(CompareInt64(10, 9), 1);
	EXPECT_EQ(CompareInt64(-10, 9), -1);
	EXPECT_EQ(CompareInt64(ParseInt64(TEXT("x")), 0), 0);
}

TEST(Money, SellPrices)
{
	struct FCase
	{
		SQWORD Base, Cap;
		FLOAT Rate, Tax;
		UBOOL bFeeOn;
		FLOAT FeeRate;
		INT Price;
	};
	// The base is multiplied by 2 - Rate, held between 0 and 2: rate 0.5 gives 1500, rate 3 gives
	// 0 and rate -1 gives 2000. A cap applies only above 0. With the fee on, the price is divided
	// by 1 - Tax and lowered by the fee. The end is rounded to tens by adding 5 and cutting toward
	// zero, so 1235 gives 1240, but -1234 gives -1229 and then -1220.
	const FCase Cases[] = {
		{1234, 0, 1.f, 0.f, 0, 0.f, 1230},
		{1235, 0, 1.f, 0.f, 0, 0.f, 1240},
		{7, 0, 1.f, 0.f, 0, 0.f, 10},
		{4, 0, 1.f, 0.f, 0, 0.f, 0},
		{1000, 0, 1.f, 0.1f, 1, 0.05f, 1060},
		{1000, 0, 1.f, 0.1f, 0, 0.05f, 1000},
		{1000, 0, 3.f, 0.f, 0, 0.f, 0},
		{1000, 0, -1.f, 0.f, 0, 0.f, 2000},
		{1000, 0, 0.5f, 0.f, 0, 0.f, 1500},
		{1000, 1200, 0.5f, 0.f, 0, 0.f, 1200},
		{1000, -5, 0.5f, 0.f, 0, 0.f, 1500},
		{1000, 0, std::nanf(""), 0.f, 0, 0.f, 0},
		{-7, 0, 1.f, 0.f, 0, 0.f, 0},
		{-1234, 0, 1.f, 0.f, 0, 0.f, -1220},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(ComputeItemSellPrice(Case.Base, Case.Cap, Case.Rate, Case.Tax, Case.bFeeOn, Case.FeeRate), Case.Price)
			<< Case.Base << " at " << Case.Rate;
}

TEST(Money, SellPricesOutsideTheIntRangeSaturate)
{
	const FLOAT Inf = std::numeric_limits<FLOAT>::infinity();
	// The result is the largest multiple of ten that fits in an INT, since prices are still whole
	// tens when they saturate.
	EXPECT_EQ(ComputeItemSellPrice(Highest, 0, 0.f, 0.f, 0, 0.f), 2147483640);
	EXPECT_EQ(ComputeItemSellPrice(Lowest, 0, 0.f, 0.f, 0, 0.f), -2147483640);
	EXPECT_EQ(ComputeItemSellPrice(1000, 0, 1.f, 1.f, 1, 0.f), 2147483640) << "a tax of 1 divides by zero";
	EXPECT_EQ(ComputeItemSellPrice(1000, 0, 1.f, 0.f, 1, Inf), -2147483640);
	EXPECT_EQ(ComputeItemSellPrice(0, 0, 1.f, 1.f, 1, 0.f), 0) << "0 / 0 is no number, and that is 0";
}

TEST(Money, RepairPrices)
{
	// Repair prices are cut toward zero and not rounded to tens. 1.3f lies just below 1.3, so 1000
	// gives 1299 and -1000 gives -1299.
	EXPECT_EQ(ScalePrice(1000, 1.3f), 1299);
	EXPECT_EQ(ScalePrice(-1000, 1.3f), -1299);
	EXPECT_EQ(ScalePrice(Highest, 2.f), Highest);
	EXPECT_EQ(ScalePrice(Lowest, 2.f), Lowest);
	EXPECT_EQ(ScalePrice(5, std::nanf("")), 0);
}

TEST(Money, PriceTextsUseTheMerchant)
{
	{
		FMerchantScope Merchant(TEXT("1200"), 0.5f, 0.f, 0, 0.f);
		EXPECT_TEXTEQ(GetItemSellPriceString(TEXT("1000")), TEXT("1200"));
		EXPECT_TEXTEQ(GetItemRepairPriceString(TEXT("1000")), TEXT("500"));
	}
	{
		FMerchantScope Merchant(TEXT(""), 1.f, 0.1f, 1, 0.05f);
		EXPECT_TEXTEQ(GetItemSellPriceString(TEXT("1000")), TEXT("1060"));
		EXPECT_TEXTEQ(GetItemSellPriceString(TEXT("")), TEXT("0"));
	}
	{
		FMerchantScope Merchant(TEXT("0"), 1.f, 0.1f, 2, 0.05f);
		EXPECT_TEXTEQ(GetItemSellPriceString(TEXT("1000")), TEXT("1000")) << "only bit 0 switches the fee on";
	}
}
