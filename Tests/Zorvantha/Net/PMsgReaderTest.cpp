/*
 * Feeds hand-written hex bodies to InPMsg and checks both the value read and where the cursor ends
 * up. A body starts with a two-byte id, and field offsets and Length count from the byte after it.
 * A read takes an offset, which is often Msg.Cursor itself, and leaves the cursor behind the field
 * it read. That is how successive reads walk a message. Fields that do not fit yield fixed
 * fallback values instead of failing, so the tests pin those values along with the cursor.
 */
#include "Support/MessageBuilder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ZorTest;

namespace
{
	// A reader with its own copy of the body.
	struct FReader
	{
		explicit FReader(const std::string& Body) : Data(MakeAppData(Body)), Msg(Data.get()) {}
		// Declared before Msg, because members are initialised in declaration order and Msg is
		// built from Data.get().
		std::unique_ptr<AppData> Data;
		InPMsg Msg;
	};
}

TEST(PMsgReader, MissingOrShortBodiesGiveAnEmptyReader)
{
	AppData NoBody;
	// One byte is less than the two-byte id, so this body counts as no message at all.
	auto OneByte = MakeAppData(Hex("07"));
	for (const AppData* Data : {(const AppData*)nullptr, (const AppData*)&NoBody, (const AppData*)OneByte.get()})
	{
		InPMsg Msg(Data);
		EXPECT_EQ(Msg.Length, 0);
		EXPECT_EQ(Msg.Fields, nullptr);
		EXPECT_EQ(Msg.ReadInt(0), PMSG_PAST_END_INT);
		EXPECT_EQ(Msg.Cursor, 4);
	}
}

TEST(PMsgReader, IdOnlyBodyFallsBackEverywhere)
{
	FReader R(Hex("2A 00"));
	InPMsg& Msg = R.Msg;
	EXPECT_EQ(Msg.Length, 0);
	EXPECT_EQ(Msg.ReadByte(0), 127);
	EXPECT_EQ(Msg.ReadBool(0), 0);
	EXPECT_EQ(Msg.ReadInt(0), 2147483647);
	// The 64-bit fallback is 2^47 - 1, not the largest 64-bit value.
	EXPECT_EQ(Msg.ReadInt64(0), 140737488355327LL);
	// The reads above moved the cursor although nothing was there to read, so it is put back
	// before the string check.
	Msg.Cursor = 0;
	EXPECT_STREQ(*Msg.ReadString(0), "");
	EXPECT_EQ(Msg.Cursor, 0) << "a string whose count does not fit leaves the cursor";
	Pos P = Msg.ReadPos(0);
	EXPECT_EQ(P.x, INT_MAX);
	EXPECT_EQ(P.y, INT_MAX);
}

TEST(PMsgReader, FieldsAreLittleEndianAndWalkTheCursor)
{
	// After the id come a byte, a bool, an int, an int64, a float and a pos: 1 + 1 + 4 + 8 + 4 + 8
	// = 26 bytes of fields.
	FReader R(Hex("01 00  FF 02 01 00 00 00  01 00 00 00 02 00 00 00  00 00 C0 3F  0A 00 00 00 F6 FF FF FF"));
	InPMsg& Msg = R.Msg;
	EXPECT_EQ(Msg.ReadByte(Msg.Cursor), 0xFF);
	EXPECT_EQ(Msg.ReadBool(Msg.Cursor), 1) << "any nonzero byte is true";
	EXPECT_EQ(Msg.ReadInt(Msg.Cursor), 1);
	// The low half comes first: 01 00 00 00 is 1 and 02 00 00 00 is 2, the upper 32 bits.
	EXPECT_EQ(Msg.ReadInt64(Msg.Cursor), (2LL << 32) | 1);
	EXPECT_EQ(Msg.ReadFloat(Msg.Cursor), 1.5f);
	Pos P = Msg.ReadPosHere();
	EXPECT_EQ(P.x, 10);
	EXPECT_EQ(P.y, -10);
	EXPECT_EQ(Msg.Cursor, Msg.Length);
	// A fixed offset reads again from anywhere.
	EXPECT_EQ(Msg.ReadByte(0), 0xFF);
	EXPECT_EQ(Msg.Cursor, 1);
}

TEST(PMsgReader, ReadsCutShortFallBackAndStillAdvance)
{
	// Three bytes left for an int: past the end, the cursor moves 4 on anyway.
	FReader R(Hex("00 00  05 00 00 00  01 02 03"));
	InPMsg& Msg = R.Msg;
	EXPECT_EQ(Msg.ReadInt(Msg.Cursor), 5);
	// Offsets 4 to 7 are wanted, but the fields end after offset 6.
	EXPECT_EQ(Msg.ReadInt(Msg.Cursor), 2147483647);
	EXPECT_EQ(Msg.Cursor, 8);
	EXPECT_EQ(Msg.ReadByte(Msg.Cursor), 127);
	EXPECT_EQ(Msg.Cursor, 9);

	// A pos whose Y is cut keeps its X.
	FReader Cut(Hex("00 00  07 00 00 00  01 02"));
	Pos P = Cut.Msg.ReadPos(0);
	EXPECT_EQ(P.x, 7);
	EXPECT_EQ(P.y, INT_MAX);

	// A quad tests each int on its own.
	FReader Quad(Hex("00 00  01 00 00 00  02 00 00 00  03 00 00 00  04 00"));
	FPMsgQuad Q = Quad.Msg.ReadQuad(0);
	EXPECT_EQ(Q.A, 1);
	EXPECT_EQ(Q.B, 2);
	EXPECT_EQ(Q.C, 3);
	EXPECT_EQ(Q.D, INT_MAX);
	// D starts at offset 12 with two of its four bytes present, yet the cursor moves over the
	// whole quad.
	EXPECT_EQ(Quad.Msg.Cursor, 16);
}

TEST(PMsgReader, StringForms)
{
	struct FCase
	{
		const char* Name;
		const char* Fields;
		const char* Text;
		INT CursorAfter;
	};
	// A string is a four-byte count followed by that many bytes, so the cursor normally ends at 4
	// + count. A count running past the end still moves it: 4 + 9 = 13 with empty text. A zero or
	// negative count moves it over the count alone, and a count that is itself cut does not move
	// it. For 7F FF FF FF the sum would overflow, so the cursor stops at INT_MAX.
	const FCase Cases[] = {
		{"empty text", "01 00 00 00 00", "", 5},
		{"text and its zero", "04 00 00 00 61 62 63 00", "abc", 8},
		{"no zero in the counted bytes", "03 00 00 00 61 62 63 7A", "abc", 7},
		{"a zero inside ends the text", "04 00 00 00 61 00 63 00", "a", 8},
		{"count running past the end", "09 00 00 00 61 62 00", "", 13},
		{"negative count", "FC FF FF FF 61 62 00", "", 4},
		{"count of zero", "00 00 00 00 61", "", 4},
		{"count itself cut", "03 00 00", "", 0},
		{"count near 2^31", "FF FF FF 7F 61", "", INT_MAX},
		{"lowest count", "00 00 00 80 61", "", 4},
	};
	for (const FCase& Case : Cases)
	{
		FReader R(Hex("00 00") + Hex(Case.Fields));
		FPMsgText Text = R.Msg.ReadString(0);
		EXPECT_STREQ(*Text, Case.Text) << Case.Name;
		EXPECT_EQ(R.Msg.Cursor, Case.CursorAfter) << Case.Name;
	}
}

TEST(PMsgReader, TextIsOwnedAndBoundedByItsCount)
{
	// The counted bytes end at the body's end without a zero: the text is a copy.
	FReader R(Hex("00 00 02 00 00 00 68 69"));
	FPMsgText Text = R.Msg.ReadString(0);
	// Frees the body before the text is looked at; a text pointing into the body would dangle
	// here.
	R.Data.reset();
	EXPECT_STREQ(*Text, "hi");
	EXPECT_EQ(Text.Len(), 2);
}

TEST(PMsgReader, PastTheEndCursorNeverOverflows)
{
	FReader R(Hex("00 00  FF FF FF 7F"));
	InPMsg& Msg = R.Msg;
	// The count 2^31 - 1 drives the cursor to INT_MAX, where adding the size of one more field
	// would overflow an int.
	Msg.ReadString(0);
	ASSERT_EQ(Msg.Cursor, INT_MAX);
	EXPECT_EQ(Msg.ReadInt(Msg.Cursor), PMSG_PAST_END_INT);
	EXPECT_EQ(Msg.ReadInt64(Msg.Cursor), PMSG_PAST_END_INT64);
	EXPECT_STREQ(*Msg.ReadString(Msg.Cursor), "");
	EXPECT_EQ(Msg.Cursor, INT_MAX);
	EXPECT_FALSE(Msg.HasMore());
}

TEST(PMsgReader, NegativeOffsetsReadAsPastTheEnd)
{
	FReader R(Hex("00 00  01 02 03 04 05 06 07 08"));
	InPMsg& Msg = R.Msg;
	// Testing the end of the field alone would let this through: -2 + 4 = 2 lies within the eight
	// bytes. The start has to be tested too.
	EXPECT_EQ(Msg.ReadInt(-2), PMSG_PAST_END_INT);
	EXPECT_GE(Msg.Cursor, 0);
	EXPECT_EQ(Msg.ReadByte(INT_MIN), 127);
	EXPECT_GE(Msg.Cursor, 0);
	EXPECT_STREQ(*Msg.ReadString(-4), "");
	EXPECT_GE(Msg.Cursor, 0);
	EXPECT_FALSE(Msg.HasMore());
}

TEST(PMsgReader, LobbyHeaderIsSkipped)
{
	FReader R(Hex("E9 03  00 00 00 00  2A 00 00 00"));
	// Drops the four bytes after the id and counts offsets from there: 8 field bytes become 4, and
	// offset 0 is now the 2A.
	R.Msg.SkipLobbyHeader();
	EXPECT_EQ(R.Msg.Cursor, 0);
	EXPECT_EQ(R.Msg.Length, 4);
	EXPECT_EQ(R.Msg.ReadInt(0), 42);

	// Bodies with four or fewer bytes after the id. With two bytes, 2 - 4 must give a Length of 0
	// and not -2.
	for (const char* Short : {"E9 03 00 00 00 00", "E9 03 00 00", "E9 03", ""})
	{
		FReader S(Hex(Short));
		S.Msg.SkipLobbyHeader();
		EXPECT_EQ(S.Msg.Length, 0) << Short;
		EXPECT_EQ(S.Msg.ReadInt(0), PMSG_PAST_END_INT) << Short;
	}
}

TEST(PMsgReader, CountedEntriesStopAtTheEndOrWithoutProgress)
{
	// A count of 2^31 - 1 over a body that holds two texts: two entries.
	FMessageBuilder B;
	B.Int(INT_MAX).Str("a").Str("b");
	auto Data = B.Make();
	InPMsg Msg(Data.get());
	TArray<FString> Texts;
	// The count is read as an argument, before the first entry. The result is the number of times
	// the callback ran, here ended by the body's end rather than by the count.
	INT Done = Msg.ReadEntries(Msg.ReadInt(), [&](INT) { Texts.AddItem(Msg.ReadText()); });
	EXPECT_EQ(Done, 2);
	ASSERT_EQ(Texts.Num(), 2);
	EXPECT_TEXTEQ(Texts(1), TEXT("b"));

	// Three bytes left: a text read there cannot move the cursor, so the loop ends.
	FMessageBuilder Stuck;
	Stuck.Int(1000).Bytes(Hex("01 02 03"));
	auto StuckData = Stuck.Make();
	InPMsg StuckMsg(StuckData.get());
	// The entry that made no progress is still counted, hence 1 and not 0.
	Done = StuckMsg.ReadEntries(StuckMsg.ReadInt(), [&](INT) { StuckMsg.ReadString(StuckMsg.Cursor); });
	EXPECT_EQ(Done, 1);

	// Negative counts read nothing.
	InPMsg Again(Data.get());
	EXPECT_EQ(Again.ReadEntries(-5, [&](INT) { Again.ReadInt(); }), 0);
}
