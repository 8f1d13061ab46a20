/*
 * Pins down the printf-style formatter behind FString::Printf, appSprintf, appSnprintf and Logf.
 * Tables pair the expected text with an already formatted result, and a loop compares them.
 * Further tests cover formats the formatter does not know, huge widths and buffers too small for
 * the text. The static_asserts at the end check at compile time which argument types are accepted.
 */
#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

namespace
{
	// Actual is formatted while the table is being built, so the loops just compare. Expected is a
	// bare pointer, and the arrays it points to must outlive the table.
	struct FFormatCase
	{
		const TCHAR* Expected;
		FString Actual;
	};
}

TEST(Format, Conversions)
{
	const TCHAR Korean[] = {0xD55C, 0xAE00, 0}; // two Hangul syllables
	const TCHAR Surrogates[] = {0xD83D, 0xDE00, 'x', 0};
	// Here %ld and %lu take 32-bit arguments, unlike long on 64-bit Unix, and the I64 prefix marks
	// 64-bit ones. The surrogate pair has to pass through %s as two units. The row expecting
	// Korean + 1 uses the tail of the array as a string of one syllable, which is what %c prints
	// for Korean[1].
	const FFormatCase Cases[] = {
		{TEXT("plain text"), FString::Printf(TEXT("plain text"))},
		{TEXT("100%"), FString::Printf(TEXT("%d%%"), 100)},
		{TEXT("[abc]"), FString::Printf(TEXT("[%s]"), TEXT("abc"))},
		{TEXT("[(null)]"), FString::Printf(TEXT("[%s]"), (const TCHAR*)nullptr)},
		{Korean, FString::Printf(TEXT("%s"), Korean)},
		{Surrogates, FString::Printf(TEXT("%s"), Surrogates)},
		{TEXT("A"), FString::Printf(TEXT("%c"), (TCHAR)'A')},
		{Korean + 1, FString::Printf(TEXT("%c"), Korean[1])},
		{TEXT("-42 -42"), FString::Printf(TEXT("%d %i"), -42, -42)},
		{TEXT("4294967295"), FString::Printf(TEXT("%u"), 0xFFFFFFFFu)},
		{TEXT("ff FF"), FString::Printf(TEXT("%x %X"), 255, 255)},
		{TEXT("-2147483648 4294967295"), FString::Printf(TEXT("%ld %lu"), (INT)0x80000000, (DWORD)0xFFFFFFFF)},
		{TEXT("-9000000000 -9000000000"),
			FString::Printf(TEXT("%I64i %I64d"), (SQWORD)-9000000000LL, (SQWORD)-9000000000LL)},
		{TEXT("18446744073709551615"), FString::Printf(TEXT("%I64u"), ~(QWORD)0)},
		{TEXT("123456789abc"), FString::Printf(TEXT("%I64x"), (QWORD)0x123456789ABCULL)},
		{TEXT("1.500000 2.250000"), FString::Printf(TEXT("%f %lf"), 1.5f, 2.25)},
		{TEXT("3.14 -0.1"), FString::Printf(TEXT("%.2f %.01f"), 3.14159, -0.1)},
		{TEXT("1.250000e+03"), FString::Printf(TEXT("%e"), 1250.0)},
		{TEXT("0.0001 1e+10"), FString::Printf(TEXT("%g %g"), 0.0001, 1e10)},
	};
	for (const FFormatCase& C : Cases)
		EXPECT_TEXTEQ(C.Expected, C.Actual);
}

TEST(Format, WidthsFlagsAndStar)
{
	// A sign counts towards the width, so %05d turns -42 into "-0042". A negative star width means
	// left alignment: -5 with 42 gives "42" and three blanks. With %*.*s and 4, 2 the text is
	// first cut to "ab" and then padded to four characters.
	const FFormatCase Cases[] = {
		{TEXT("[   42]"), FString::Printf(TEXT("[%5d]"), 42)},
		{TEXT("[42   ]"), FString::Printf(TEXT("[%-5d]"), 42)},
		{TEXT("[00042]"), FString::Printf(TEXT("[%05d]"), 42)},
		{TEXT("[-0042]"), FString::Printf(TEXT("[%05d]"), -42)},
		{TEXT("[+42]"), FString::Printf(TEXT("[%+d]"), 42)},
		{TEXT("[  abc]"), FString::Printf(TEXT("[%5s]"), TEXT("abc"))},
		{TEXT("[abc  ]"), FString::Printf(TEXT("[%-5s]"), TEXT("abc"))},
		{TEXT("[ab]"), FString::Printf(TEXT("[%.2s]"), TEXT("abc"))},
		{TEXT("[    x]"), FString::Printf(TEXT("[%5c]"), (TCHAR)'x')},
		{TEXT("[  3.1]"), FString::Printf(TEXT("[%5.1f]"), 3.14)},
		{TEXT("[0007.50]"), FString::Printf(TEXT("[%07.2f]"), 7.5)},
		{TEXT("[   42]"), FString::Printf(TEXT("[%*d]"), 5, 42)},
		{TEXT("[42   ]"), FString::Printf(TEXT("[%*d]"), -5, 42)},
		{TEXT("[3.142]"), FString::Printf(TEXT("[%.*f]"), 3, 3.14159)},
		{TEXT("[  ab]"), FString::Printf(TEXT("[%*.*s]"), 4, 2, TEXT("abc"))},
		{TEXT("2026/01/05 07:08:09"), FString::Printf(TEXT("%04d/%02d/%02d %02d:%02d:%02d"), 2026, 1, 5, 7, 8, 9)},
		{TEXT("Shot00042.bmp"), FString::Printf(TEXT("%s%05i.bmp"), TEXT("Shot"), 42)},
	};
	for (const FFormatCase& C : Cases)
		EXPECT_TEXTEQ(C.Expected, C.Actual);
}

TEST(Format, PointersPrintAllSixtyFourBits)
{
	// Pointers print as sixteen capital hex digits, padded with zeros and without a 0x prefix. The
	// second value would lose its upper half if it passed through 32 bits.
	EXPECT_TEXTEQ(TEXT("00007F1234567890"), FString::Printf(TEXT("%p"), (void*)0x7F1234567890ULL));
	EXPECT_TEXTEQ(TEXT("FFFFFFFF00000001"), FString::Printf(TEXT("%p"), (void*)0xFFFFFFFF00000001ULL));
	EXPECT_TEXTEQ(TEXT("0000000000000000"), FString::Printf(TEXT("%p"), (void*)nullptr));
}

TEST(Format, OddFormatsReadNothingAndStayInside)
{
	// A trailing '%' and unknown or unsafe conversions are copied as written;
	// the argument after them is still the next one read.
	const FFormatCase Cases[] = {
		{TEXT("50%"), FString::Printf(TEXT("50%"))},
		{TEXT("x%5"), FString::Printf(TEXT("x%5"))},
		{TEXT("%n 7"), FString::Printf(TEXT("%n %d"), 7)},
		{TEXT("%q 7"), FString::Printf(TEXT("%q %d"), 7)},
		{TEXT("%I32d 7"), FString::Printf(TEXT("%I32d %d"), 7)},
	};
	for (const FFormatCase& C : Cases)
		EXPECT_TEXTEQ(C.Expected, C.Actual);
	// A null format gives an empty string.
	EXPECT_TEXTEQ(TEXT(""), FString::Printf(nullptr));
}

TEST(Format, HugeWidthIsClamped)
{
	// The star reads its width from the argument. The clamp may shorten the padding but must not
	// cut off the number at the right end.
	FString S = FString::Printf(TEXT("%*d"), 0x7FFFFFFF, 1);
	EXPECT_LE(S.Len(), 4096);
	EXPECT_EQ(S.Right(1), TEXT("1"));
}

TEST(Format, BoundedBuffersCutAndTerminate)
{
	TCHAR Small[6];
	// The full text "abc-12345" has nine characters, and the array has room for five and the
	// terminator. The result is the count written, 5, where the C snprintf would return 9.
	EXPECT_EQ(appSprintf(Small, TEXT("%s-%d"), TEXT("abc"), 12345), 5);
	EXPECT_TEXTEQ(TEXT("abc-1"), Small);

	// A surrogate pair is never cut in half.
	const TCHAR Pair[] = {'a', 'b', 0xD83D, 0xDE00, 0};
	TCHAR Four[4];
	// Three units would fit before the terminator, but the third is the first half of the pair. It
	// is left out, so the count is 2.
	EXPECT_EQ(appSnprintf(Four, 4, TEXT("%s"), Pair), 2);
	EXPECT_TEXTEQ(TEXT("ab"), Four);

	// Filled with 'z' first, so that the check can tell a written terminator from an untouched
	// buffer. A size of 1 leaves room for nothing else.
	TCHAR One[1] = {'z'};
	EXPECT_EQ(appSnprintf(One, 1, TEXT("abc")), 0);
	EXPECT_EQ(One[0], 0);
}

TEST(Format, LogfFormatsForTheDevice)
{
	FOutputDeviceRecorder Rec;
	// Without an event name the line is recorded under NAME_Log.
	Rec.Logf(TEXT("Abnormal ReleaseReference %s,%x"), TEXT("Texture Pkg.Tex"), 0xBEEFu);
	Rec.Logf(NAME_Warning, TEXT("%i lines"), 2);
	ASSERT_EQ(Rec.Lines.Num(), 2);
	EXPECT_TEXTEQ(TEXT("Abnormal ReleaseReference Texture Pkg.Tex,beef"), Rec.Lines[0].Text);
	EXPECT_EQ(Rec.Lines[0].Event, NAME_Log);
	EXPECT_TEXTEQ(TEXT("2 lines"), Rec.Lines[1].Text);
	EXPECT_EQ(Rec.Lines[1].Event, NAME_Warning);
}

// Objects passed where the formatter reads a number or pointer do not compile.
static_assert(TAreFormatArgs<INT, DWORD, SQWORD, FLOAT, DOUBLE, TCHAR, const TCHAR*, void*, EName, decltype(nullptr)>);
static_assert(!TAreFormatArgs<FString>);
// One unsuitable type rejects the whole list, even beside an INT that would pass alone.
static_assert(!TAreFormatArgs<INT, FName>);
