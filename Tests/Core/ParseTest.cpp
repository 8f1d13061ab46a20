/*
 * Pins down the text parsers behind commands, key=value options, switches, tokens and lines. Most
 * tests run a table of inputs through one parser and check both its return value and what it wrote
 * or where it left the stream. The parsers that take a stream advance the caller's pointer, so
 * successive calls on one pointer walk through the text, and the order of calls in those tests
 * matters.
 */
#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

TEST(ParseCommand, WholeWordAnyCaseThenBlanks)
{
	// A letter, digit or underscore after the word means a longer word and no match, while '='
	// ends it and stays in the stream. An empty word never matches.
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Word;
		UBOOL bMatch;
		const TCHAR* Rest; // where the stream stands afterwards
	} Cases[] = {
		{TEXT("Disconnect"), TEXT("DISCONNECT"), 1, TEXT("")},
		{TEXT("disconnect now"), TEXT("Disconnect"), 1, TEXT("now")},
		{TEXT("  \tOPEN \t MyLevel"), TEXT("Open"), 1, TEXT("MyLevel")},
		{TEXT("SunColor 1 2 3"), TEXT("SunColor"), 1, TEXT("1 2 3")},
		{TEXT("SunColor=1"), TEXT("SunColor"), 1, TEXT("=1")},
		{TEXT("OPENX"), TEXT("OPEN"), 0, TEXT("OPENX")},
		{TEXT("Open2 x"), TEXT("OPEN"), 0, TEXT("Open2 x")},
		{TEXT("OPEN_MAP x"), TEXT("OPEN"), 0, TEXT("OPEN_MAP x")},
		{TEXT("OPE"), TEXT("OPEN"), 0, TEXT("OPE")},
		{TEXT("x OPEN"), TEXT("OPEN"), 0, TEXT("x OPEN")},
		{TEXT(""), TEXT("OPEN"), 0, TEXT("")},
		{TEXT("OPEN"), TEXT(""), 0, TEXT("OPEN")},
	};
	for (const FCase& C : Cases)
	{
		const TCHAR* Stream = C.Line;
		EXPECT_EQ(ParseCommand(&Stream, C.Word), C.bMatch) << appToUtf8(C.Line) << " / " << appToUtf8(C.Word);
		// After a failed match Rest is the whole line, so a caller can try the next command on the
		// same pointer.
		EXPECT_TEXTEQ(C.Rest, Stream);
	}
}

TEST(ParseCommand, ChainsThroughAWholeLine)
{
	const TCHAR* Cmd = TEXT("debug   crash");
	// The failed try leaves Cmd at "debug   crash"; DEBUG then matches and skips all three blanks,
	// which puts Cmd right on "crash".
	EXPECT_FALSE(ParseCommand(&Cmd, TEXT("CRASH")));
	EXPECT_TRUE(ParseCommand(&Cmd, TEXT("DEBUG")));
	EXPECT_TRUE(ParseCommand(&Cmd, TEXT("CRASH")));
	EXPECT_EQ(*Cmd, 0);
}

TEST(Parse, TextValues)
{
	// A bare value ends at a blank, tab or line end; a quoted one runs to the closing quote or the
	// end of the text. The result tells whether the key was found, so "Name= Bob" succeeds with an
	// empty value.
	struct FCase
	{
		const TCHAR* Stream;
		const TCHAR* Match;
		UBOOL bFound;
		const TCHAR* Value;
	} Cases[] = {
		{TEXT("Name=Bob Level=3"), TEXT("NAME="), 1, TEXT("Bob")},
		{TEXT("level=3 name=Bob"), TEXT("Name="), 1, TEXT("Bob")},
		{TEXT("Name=\"Bob Smith\" x=1"), TEXT("Name="), 1, TEXT("Bob Smith")},
		{TEXT("Name=\"unterminated"), TEXT("Name="), 1, TEXT("unterminated")},
		{TEXT("Name=\"\""), TEXT("Name="), 1, TEXT("")},
		{TEXT("Name= Bob"), TEXT("Name="), 1, TEXT("")},
		{TEXT("Name=a\tb"), TEXT("Name="), 1, TEXT("a")},
		{TEXT("Name=a\r\nb=2"), TEXT("Name="), 1, TEXT("a")},
		// Found only where a word starts: SURNAME= is not NAME=.
		{TEXT("SURNAME=Smith"), TEXT("NAME="), 0, TEXT("")},
		{TEXT("SURNAME=Smith NAME=Bob"), TEXT("NAME="), 1, TEXT("Bob")},
		{TEXT("-company=acme"), TEXT("company="), 1, TEXT("acme")},
		{TEXT("Level=3"), TEXT("Name="), 0, TEXT("")},
	};
	for (const FCase& C : Cases)
	{
		FString Value;
		EXPECT_EQ(Parse(C.Stream, C.Match, Value), C.bFound) << appToUtf8(C.Stream);
		EXPECT_TEXTEQ(C.Value, Value);
	}
}

TEST(Parse, BoundedBufferIsCutAndTerminated)
{
	// Room for three characters and the terminator: "abcdefgh" becomes "abc", and the cut still
	// counts as found.
	TCHAR Buffer[4];
	EXPECT_TRUE(Parse(TEXT("Key=abcdefgh"), TEXT("Key="), Buffer, ARRAY_COUNT(Buffer)));
	EXPECT_TEXTEQ(TEXT("abc"), Buffer);
}

TEST(Parse, Numbers)
{
	INT I = -1;
	EXPECT_TRUE(Parse(TEXT("Port=7777"), TEXT("PORT="), I));
	EXPECT_EQ(I, 7777);
	// Conversion stops at the first character that is no digit, so "-12x" gives -12 and "abc"
	// gives 0, both reported as found. A number too large for an INT is held at MAXINT.
	EXPECT_TRUE(Parse(TEXT("Port=-12x"), TEXT("Port="), I));
	EXPECT_EQ(I, -12);
	EXPECT_TRUE(Parse(TEXT("Port=abc"), TEXT("Port="), I));
	EXPECT_EQ(I, 0);
	EXPECT_TRUE(Parse(TEXT("Port=99999999999"), TEXT("Port="), I));
	EXPECT_EQ(I, MAXINT);
	// A known value, to show that a missing key leaves the variable alone.
	I = 5;
	EXPECT_FALSE(Parse(TEXT("Host=x"), TEXT("Port="), I));
	EXPECT_EQ(I, 5);

	DWORD D = 0;
	// The largest 32-bit unsigned value, beyond MAXINT, so the DWORD form can't share the INT
	// limit.
	EXPECT_TRUE(Parse(TEXT("Flags=4294967295"), TEXT("Flags="), D));
	EXPECT_EQ(D, 0xFFFFFFFFu);

	FLOAT F = 0;
	EXPECT_TRUE(Parse(TEXT("Speed=1.5 Other=2"), TEXT("Speed="), F));
	EXPECT_FLOAT_EQ(F, 1.5f);
	// The quotes are taken off before the number is converted.
	EXPECT_TRUE(Parse(TEXT("Speed=\"-2.25\""), TEXT("Speed="), F));
	EXPECT_FLOAT_EQ(F, -2.25f);
}

TEST(Parse, BooleansAndNames)
{
	struct FCase
	{
		const TCHAR* Stream;
		UBOOL Expected;
	} Cases[] = {
		{TEXT("Flag=True"), 1},
		{TEXT("Flag=on"), 1},
		{TEXT("Flag=1"), 1},
		{TEXT("Flag=False"), 0},
		{TEXT("Flag=off"), 0},
		{TEXT("Flag=0"), 0},
		{TEXT("Flag=yes"), 0},
	};
	for (const FCase& C : Cases)
	{
		// 7 is neither 0 nor 1, so a case passes only if the value was written. An unknown word
		// such as "yes" writes 0 and still counts as found.
		UBOOL Value = 7;
		EXPECT_TRUE(ParseUBOOL(C.Stream, TEXT("Flag="), Value));
		EXPECT_EQ(Value, C.Expected) << appToUtf8(C.Stream);
	}
	UBOOL Untouched = 7;
	EXPECT_FALSE(ParseUBOOL(TEXT("Other=1"), TEXT("Flag="), Untouched));
	EXPECT_EQ(Untouched, 7);

	FName Name;
	EXPECT_TRUE(Parse(TEXT("Class=ParseTest_Pawn"), TEXT("Class="), Name));
	EXPECT_TEXTEQ(TEXT("ParseTest_Pawn"), *Name);
}

TEST(ParseParam, SwitchesAsWholeWords)
{
	// A switch needs '-' or '/' at the start of a word, which is why "map-nonetwork" and the
	// path's last slash don't count. At its end the word rules of ParseCommand hold: '=' ends it,
	// 's' or '_' makes it another word.
	struct FCase
	{
		const TCHAR* CmdLine;
		UBOOL bFound;
	} Cases[] = {
		{TEXT("-NONETWORK"), 1},
		{TEXT("map -nonetwork"), 1},
		{TEXT("map /NoNetwork -log"), 1},
		{TEXT("-nonetworks"), 0},
		{TEXT("-nonetwork_x"), 0},
		{TEXT("nonetwork"), 0},
		{TEXT("map-nonetwork"), 0},
		{TEXT("C:/Games/nonetwork"), 0},
		{TEXT("-nonetwork=1"), 1},
		{TEXT(""), 0},
	};
	for (const FCase& C : Cases)
		EXPECT_EQ(ParseParam(C.CmdLine, TEXT("NONETWORK")), C.bFound) << appToUtf8(C.CmdLine);
}

TEST(ParseParam, CommandLineOfTheProcess)
{
	appSetCmdLine(TEXT("Lobby -ActionEdit"));
	EXPECT_TEXTEQ(TEXT("Lobby -ActionEdit"), appCmdLine());
	EXPECT_TRUE(ParseParam(appCmdLine(), TEXT("actionedit")));
	// The command line is shared by the whole process; emptied so that later tests don't find the
	// switch.
	appSetCmdLine(TEXT(""));
}

TEST(ParseToken, BlanksQuotesAndEscapes)
{
	// Each call moves Str past the token it returns. The last argument turns on backslash escapes,
	// needed only for the third token, whose inner quotes would otherwise end it.
	const TCHAR* Str = TEXT("  one \"two words\" \"say \\\"hi\\\"\" \"\" last");
	EXPECT_TEXTEQ(TEXT("one"), ParseToken(Str, 0));
	EXPECT_TEXTEQ(TEXT("two words"), ParseToken(Str, 0));
	EXPECT_TEXTEQ(TEXT("say \"hi\""), ParseToken(Str, 1));
	FString Empty;
	EXPECT_TRUE(ParseToken(Str, Empty, 0)); // a quoted empty token is still a token
	EXPECT_TEXTEQ(TEXT(""), Empty);
	TCHAR Small[3];
	// Only "la" fits beside the terminator, but all of "last" is consumed: the next call finds no
	// token.
	EXPECT_TRUE(ParseToken(Str, Small, ARRAY_COUNT(Small), 0));
	EXPECT_TEXTEQ(TEXT("la"), Small);
	FString None;
	EXPECT_FALSE(ParseToken(Str, None, 0));
}

TEST(ParseLine, LinesCommentsAndChaining)
{
	// By default '|' ends a line as a newline does and "//" drops the rest, except inside quotes.
	// "\r\n" counts as one line end, or an empty line would come before "second".
	const TCHAR* Stream = TEXT("first // note\r\nsecond|third\n\"a|b // c\"\n");
	FString Line;
	EXPECT_TRUE(ParseLine(&Stream, Line));
	EXPECT_TEXTEQ(TEXT("first "), Line);
	EXPECT_TRUE(ParseLine(&Stream, Line));
	EXPECT_TEXTEQ(TEXT("second"), Line);
	EXPECT_TRUE(ParseLine(&Stream, Line));
	EXPECT_TEXTEQ(TEXT("third"), Line);
	EXPECT_TRUE(ParseLine(&Stream, Line));
	EXPECT_TEXTEQ(TEXT("\"a|b // c\""), Line);
	EXPECT_FALSE(ParseLine(&Stream, Line));

	// With the last argument set, '|' and "//" are plain text and only line ends split.
	const TCHAR* Exact = TEXT("a|b // c\r\n\r\nd");
	EXPECT_TRUE(ParseLine(&Exact, Line, 1));
	EXPECT_TEXTEQ(TEXT("a|b // c"), Line);
	EXPECT_TRUE(ParseLine(&Exact, Line, 1)); // the empty line is kept
	EXPECT_TEXTEQ(TEXT(""), Line);
	TCHAR Small[2];
	EXPECT_TRUE(ParseLine(&Exact, Small, ARRAY_COUNT(Small), 1));
	EXPECT_TEXTEQ(TEXT("d"), Small);
}
