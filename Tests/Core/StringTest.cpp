/*
 * Checks the text functions of the core: cutting, searching, splitting and replacing in FString,
 * the C-style calls on TCHAR text, number parsing, and conversion to and from 8-bit text and
 * UTF-8. The tests are independent and need no object system. Most of them concern the limits:
 * pieces outside the text, empty or null input, numbers too large, buffers too small and malformed
 * encodings.
 */
#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

TEST(FString, PiecesClampToTheText)
{
	const FString S(TEXT("Hello"));
	// Counts are clamped at both ends. Mid(-2, 4) covers positions -2 to 1, of which 0 and 1
	// exist, so it gives "He". Mid(2, MAXINT) must not overflow when start and count are added.
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	} Cases[] = {
		{S.Left(3), TEXT("Hel")},
		{S.Left(99), TEXT("Hello")},
		{S.Left(-1), TEXT("")},
		{S.Right(2), TEXT("lo")},
		{S.Right(99), TEXT("Hello")},
		{S.Right(-3), TEXT("")},
		{S.Mid(1, 3), TEXT("ell")},
		{S.Mid(3), TEXT("lo")},
		{S.Mid(5), TEXT("")},
		{S.Mid(9, 2), TEXT("")},
		{S.Mid(-2, 4), TEXT("He")},
		{S.Mid(2, MAXINT), TEXT("llo")},
		{S.Mid(1, -1), TEXT("")},
		{S.LeftChop(2), TEXT("Hel")},
		{S.LeftChop(9), TEXT("")},
	};
	for (const FCase& C : Cases)
		EXPECT_TEXTEQ(C.Expected, C.Actual);
}

TEST(FString, InStrFromEitherEndWithAndWithoutCase)
{
	// "abc" stands at 0 and 6 and "ABC" at 3. The second argument searches from the right, the
	// third ignores case; with both, "ABC" is found at 6. An empty search text is never found.
	const FString S(TEXT("abcABCabc"));
	EXPECT_EQ(S.InStr(TEXT("abc")), 0);
	EXPECT_EQ(S.InStr(TEXT("abc"), 1), 6);
	EXPECT_EQ(S.InStr(TEXT("ABC")), 3);
	EXPECT_EQ(S.InStr(TEXT("ABC"), 1), 3);
	EXPECT_EQ(S.InStr(TEXT("ABC"), 1, 1), 6);
	EXPECT_EQ(S.InStr(TEXT("Cab"), 0, 1), 2);
	EXPECT_EQ(S.InStr(TEXT("xyz")), INDEX_NONE);
	EXPECT_EQ(S.InStr(TEXT("")), INDEX_NONE);
	EXPECT_EQ(S.InStr(TEXT("abcABCabcX")), INDEX_NONE);
	EXPECT_EQ(FString().InStr(TEXT("a"), 1), INDEX_NONE);
}

TEST(FString, SplitReplaceAndCase)
{
	FString L, R;
	EXPECT_TRUE(FString(TEXT("Engine.Engine.ClientOption")).Split(TEXT("."), &L, &R));
	EXPECT_TEXTEQ(TEXT("Engine"), L);
	EXPECT_TEXTEQ(TEXT("Engine.ClientOption"), R);
	// The last argument splits at the last separator instead of the first, which moves the middle
	// part from R to L.
	EXPECT_TRUE(FString(TEXT("Engine.Engine.ClientOption")).Split(TEXT("."), &L, &R, 1));
	EXPECT_TEXTEQ(TEXT("Engine.Engine"), L);
	EXPECT_TEXTEQ(TEXT("ClientOption"), R);
	EXPECT_FALSE(FString(TEXT("NoDot")).Split(TEXT("."), &L, &R));

	FString Self(TEXT("a=b"));
	EXPECT_TRUE(Self.Split(TEXT("="), &Self, nullptr)); // the output may be the string itself
	EXPECT_TEXTEQ(TEXT("a"), Self);

	EXPECT_TEXTEQ(TEXT("a-b-c"), FString(TEXT("a, b, c")).Replace(TEXT(", "), TEXT("-")));
	// Inserted text is not searched again: each "a" becomes "xa" once, where a rescan would find
	// the new "a" without end.
	EXPECT_TEXTEQ(TEXT("xaxa"), FString(TEXT("aa")).Replace(TEXT("a"), TEXT("xa")));
	EXPECT_TEXTEQ(TEXT("bAb"), FString(TEXT("aAa")).Replace(TEXT("a"), TEXT("b")));
	EXPECT_TEXTEQ(TEXT("bbb"), FString(TEXT("aAa")).Replace(TEXT("a"), TEXT("b"), 1));
	EXPECT_TEXTEQ(TEXT("same"), FString(TEXT("same")).Replace(TEXT(""), TEXT("x")));

	// Case conversion reaches past ASCII: the accented letters 0xE9 and 0xC9 change into each
	// other.
	EXPECT_TEXTEQ(TEXT("ABC\x00C9"), FString(TEXT("aBc\x00E9")).Caps());
	EXPECT_TEXTEQ(TEXT("abc\x00E9"), FString(TEXT("aBc\x00C9")).Locs());
}

TEST(FString, ComparisonIgnoresCaseAndConcatenates)
{
	EXPECT_TRUE(FString(TEXT("Kor")) == TEXT("KOR"));
	EXPECT_TRUE(FString(TEXT("abc")) < FString(TEXT("ABD")));
	// The operators ignore case, but appStrcmp does not.
	EXPECT_NE(appStrcmp(*FString(TEXT("Kor")), TEXT("KOR")), 0);
	FString S = FString(TEXT("a")) + TEXT("b") + FString(TEXT("c"));
	S += (TCHAR)'d';
	EXPECT_TEXTEQ(TEXT("abcd"), TEXT("ab") + FString(TEXT("cd")));
	EXPECT_TEXTEQ(TEXT("abcd"), S);
	EXPECT_TEXTEQ(TEXT(""), *FString());
	EXPECT_TEXTEQ(TEXT("-5"), appItoa(-5));
}

TEST(CString, FindCompareAndCopy)
{
	// appStrfind ignores case and matches only where a word starts.
	const TCHAR* Group = TEXT("BigTree tree_2");
	// In "BigTree tree_2" the first "Tree", at 3, follows a letter and is skipped; the one at 8
	// follows a space.
	EXPECT_EQ(appStrfind(Group, TEXT("TREE")), Group + 8);
	EXPECT_NE(appStrfind(TEXT("Puppy"), TEXT("puppy")), nullptr);
	EXPECT_NE(appStrfind(TEXT("Red-Puppy"), TEXT("puppy")), nullptr);
	EXPECT_EQ(appStrfind(TEXT("HotPuppy"), TEXT("puppy")), nullptr);
	EXPECT_EQ(appStrfind(TEXT("Stoneweed"), TEXT("")), nullptr);

	EXPECT_EQ(appStricmp(TEXT("abc"), TEXT("ABC")), 0);
	EXPECT_LT(appStricmp(TEXT("abc"), TEXT("ABCD")), 0);
	EXPECT_EQ(appStrnicmp(TEXT("abcX"), TEXT("ABCY"), 3), 0);
	EXPECT_EQ(appStricmp(nullptr, TEXT("")), 0);
	EXPECT_EQ(appStrlen(nullptr), 0);

	// Room for four characters and the terminator. The copy and append calls take the array's size
	// from its type and cut the text to fit: "xy" plus "123" becomes "xy12".
	TCHAR Buffer[5];
	appStrcpy(Buffer, TEXT("abcdefg"));
	EXPECT_TEXTEQ(TEXT("abcd"), Buffer);
	appStrncpy(Buffer, TEXT("xy"), 3);
	appStrcat(Buffer, TEXT("123"));
	EXPECT_TEXTEQ(TEXT("xy12"), Buffer);
}

TEST(CString, Numbers)
{
	// Parsing stops at the first character that does not fit. "2.5e2x" is 2 as an integer, ending
	// at the point, and 250 as a float, exponent included. Integers out of range are held at the
	// limits rather than wrapped.
	struct FCase
	{
		const TCHAR* Text;
		INT Int;
		FLOAT Float;
	} Cases[] = {
		{TEXT("42"), 42, 42.f},
		{TEXT("  -7 rest"), -7, -7.f},
		{TEXT("+3"), 3, 3.f},
		{TEXT("1.75"), 1, 1.75f},
		{TEXT("abc"), 0, 0.f},
		{TEXT(""), 0, 0.f},
		{TEXT("99999999999"), MAXINT, 99999999999.f},
		{TEXT("-99999999999"), -MAXINT - 1, -99999999999.f},
		{TEXT("2.5e2x"), 2, 250.f},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(appAtoi(C.Text), C.Int) << appToUtf8(C.Text);
		EXPECT_FLOAT_EQ(appAtof(C.Text), C.Float) << appToUtf8(C.Text);
	}
	EXPECT_EQ(appAtoi(nullptr), 0);
}

TEST(CString, EightBitAndUtf8)
{
	const TCHAR Mixed[] = {'A', 0x00B0, 0xAC00, 0};
	// 0xB0 fits into one byte and is kept; 0xAC00 does not and becomes a question mark.
	EXPECT_STREQ(appToAnsi(Mixed), "A\xB0?");
	const TCHAR Widened[] = {'A', 0x00B0, 0x00A1, 0};
	EXPECT_TEXTEQ(Widened, appFromAnsi("A\xB0\xA1"));

	// 0xD83D and 0xDE00 are a surrogate pair for U+1F600, which takes one four-byte sequence in
	// UTF-8, not two of three bytes.
	const TCHAR Smile[] = {0xAC00, 0xD83D, 0xDE00, 0};
	EXPECT_EQ(appToUtf8(Smile), "\xEA\xB0\x80\xF0\x9F\x98\x80");
	EXPECT_TEXTEQ(Smile, appFromUtf8("\xEA\xB0\x80\xF0\x9F\x98\x80"));
	// Half a surrogate pair has no UTF-8 form, so U+FFFD is written in its place, as EF BF BD.
	const TCHAR Lone[] = {'a', 0xD800, 'b', 0};
	EXPECT_EQ(appToUtf8(Lone),
		"a\xEF\xBF\xBD"
		"b");
	// The invalid byte C0 and the cut-off sequence E2 82 each give a single U+FFFD, and the "b"
	// between them survives.
	const TCHAR Bad[] = {'a', 0xFFFD, 'b', 0xFFFD, 0};
	EXPECT_TEXTEQ(Bad,
		appFromUtf8("a\xC0"
					"b\xE2\x82"));
}
