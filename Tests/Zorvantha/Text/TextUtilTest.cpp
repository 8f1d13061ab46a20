/*
 * Covers splitting a text at a delimiter and replacing a substring throughout a text.
 * ParseIntoArray appends to the caller's array and returns the array's new size; ReplaceAll
 * changes the string in place.
 */
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <gtest/gtest.h>

TEST(TextUtil, ParseIntoArrayAppendsEveryPieceAndTheLast)
{
	TArray<FString> Out;
	EXPECT_EQ(ParseIntoArray(TEXT("a|b|"), TEXT("|"), &Out), 3);
	ASSERT_EQ(Out.Num(), 3);
	EXPECT_TEXTEQ(Out(0), TEXT("a"));
	EXPECT_TEXTEQ(Out(1), TEXT("b"));
	EXPECT_TEXTEQ(Out(2), TEXT(""));

	TArray<FString> Two{FString(TEXT("x")), FString(TEXT("y"))};
	// The two entries already there count as well, 2 + 3 pieces.
	EXPECT_EQ(ParseIntoArray(TEXT("a|b|"), TEXT("|"), &Two), 5);

	TArray<FString> Single;
	EXPECT_EQ(ParseIntoArray(TEXT(""), TEXT(","), &Single), 1);
	EXPECT_TEXTEQ(Single(0), TEXT(""));
	// Single still holds the empty piece from the call before, so the unsplit text becomes entry
	// 1.
	EXPECT_EQ(ParseIntoArray(TEXT("a,b"), TEXT(""), &Single), 2) << "an empty delimiter splits nothing";
	EXPECT_TEXTEQ(Single(1), TEXT("a,b"));
}

TEST(TextUtil, ParseIntoArrayWithoutAnArrayIsFatal)
{
	EXPECT_THROW(ParseIntoArray(TEXT("a"), TEXT("|"), nullptr), FFatalError);
	try
	{
		// Called again to read the message, which must name InArray.
		ParseIntoArray(TEXT("a"), TEXT("|"), nullptr);
	}
	catch (const FFatalError& Error)
	{
		EXPECT_NE(appStrstr(Error.GetMessage(), TEXT("InArray")), nullptr);
	}
}

TEST(TextUtil, ReplaceAll)
{
	struct FCase
	{
		const TCHAR *Text, *Find, *Replace, *Result;
	};
	// The search runs left to right, is case-sensitive and doesn't look again at inserted text:
	// "xax" ends as "xxaxx". An empty search text changes nothing.
	const FCase Cases[] = {
		{TEXT("aaa"), TEXT("aa"), TEXT("b"), TEXT("ba")},
		{TEXT("aaa"), TEXT(""), TEXT("b"), TEXT("aaa")},
		{TEXT("xax"), TEXT("x"), TEXT("xx"), TEXT("xxaxx")},
		{TEXT("Aa"), TEXT("a"), TEXT("-"), TEXT("A-")},
		{TEXT("bad word"), TEXT("bad"), TEXT(""), TEXT(" word")},
		{TEXT(""), TEXT("a"), TEXT("b"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		FString Text(Case.Text);
		ReplaceAll(Text, Case.Find, Case.Replace);
		EXPECT_TEXTEQ(Text, Case.Result) << appToUtf8(Case.Text) << " / " << appToUtf8(Case.Find);
	}
}
