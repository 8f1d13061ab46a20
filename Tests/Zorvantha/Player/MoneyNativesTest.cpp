/*
 * Calls the money functions the way scripts do, by native name on the controller, with amounts
 * passed as texts. Amounts are 64-bit and a script INT is not, so texts go in and, except for the
 * comparison, come out.
 */
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

namespace
{
	class MoneyNatives : public FWorldTest
	{
	protected:
		FString Text(const TCHAR* Native, const TCHAR* A, const TCHAR* B)
		{
			return appCallNative(Controller, Native, {FScriptValue(A), FScriptValue(B)}, CPT_String).Result.String;
		}
	};
}

TEST_F(MoneyNatives, ArithmeticOnTexts)
{
	struct FCase
	{
		const TCHAR *Native, *A, *B, *Result;
	};
	// Sums wrap at 64 bits, so 2^32 times 2^32 is 0. Division cuts toward zero, a zero or empty
	// divisor gives 0, and the lowest value divided by -1 stays as it is.
	const FCase Cases[] = {
		{TEXT("AddInt64"), TEXT("9223372036854775807"), TEXT("1"), TEXT("-9223372036854775808")},
		{TEXT("SubInt64"), TEXT("5"), TEXT("7"), TEXT("-2")},
		{TEXT("MulInt64"), TEXT("4294967296"), TEXT("4294967296"), TEXT("0")},
		{TEXT("DivInt64"), TEXT("-7"), TEXT("2"), TEXT("-3")},
		{TEXT("ModInt64"), TEXT("-7"), TEXT("2"), TEXT("-1")},
		{TEXT("DivInt64"), TEXT("7"), TEXT("0"), TEXT("0")},
		{TEXT("ModInt64"), TEXT("7"), TEXT(""), TEXT("0")},
		{TEXT("DivInt64"), TEXT("-9223372036854775808"), TEXT("-1"), TEXT("-9223372036854775808")},
		{TEXT("ModInt64"), TEXT("-9223372036854775808"), TEXT("-1"), TEXT("0")},
		{TEXT("AddInt64"), TEXT(" 12abc"), TEXT("x"), TEXT("12")},
	};
	for (const FCase& Case : Cases)
		EXPECT_TEXTEQ(Text(Case.Native, Case.A, Case.B), Case.Result)
			<< appToUtf8(Case.Native) << " " << appToUtf8(Case.A) << " " << appToUtf8(Case.B);
}

TEST_F(MoneyNatives, CompareAsNumbers)
{
	auto Cmp = [&](const TCHAR* A, const TCHAR* B) {
		return appCallNative(Controller, TEXT("CmpInt64"), {FScriptValue(A), FScriptValue(B)}, CPT_Int).Result.Int;
	};
	EXPECT_EQ(Cmp(TEXT("10"), TEXT("9")), 1);
	EXPECT_EQ(Cmp(TEXT("-10"), TEXT("9")), -1);
	EXPECT_EQ(Cmp(TEXT("abc"), TEXT("0")), 0);
}

TEST_F(MoneyNatives, MerchantPrices)
{
	// The guards put the old globals back when the test ends. A rate of 0.5 makes the sell price
	// 1000 * (2 - 0.5) = 1500, which the cap lowers to 1200.
	TGuardValue Cap(GMerchantPriceCap, FString(TEXT("1200")));
	TGuardValue Rate(GMerchantPriceRate, 0.5f);
	EXPECT_TEXTEQ(appCallNative(Controller, TEXT("GetItemSellPriceString"), {FScriptValue(TEXT("1000"))}, CPT_String)
					  .Result.String,
		TEXT("1200"));
	GMerchantPriceRate = 1.3f;
	// 1.3f is slightly below 1.3, so the product is just under 1300 and is cut to 1299. The cap of
	// 1200 does not apply to repairs.
	EXPECT_TEXTEQ(appCallNative(Controller, TEXT("GetItemRepairPriceString"), {FScriptValue(TEXT("1000"))}, CPT_String)
					  .Result.String,
		TEXT("1299"));
}
