/*
 * Checks the bytes that OutPMsg and OutLobbyPMsg produce, and that InPMsg reads them back. The
 * constructor writes the id, and the lobby form adds four zero bytes. Put calls append at Cur or,
 * given an offset, overwrite a field already written. A refused write or a failed Reserve marks
 * the writer as failed, after which GetAppData returns null, so a half-built message cannot be
 * sent.
 */
#include "Support/MessageBuilder.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ZorTest;

TEST(PMsgWriter, PlainAndLobbyHeaders)
{
	OutPMsg Plain(1);
	EXPECT_EQ(BodyOf(Plain.GetAppData()), Hex("01 00"));
	OutLobbyPMsg Lobby(1007);
	EXPECT_EQ(BodyOf(Lobby.GetAppData()), Hex("EF 03 00 00 00 00"));
	// Asking for the data does not close the message: a later field shows up in the next
	// GetAppData.
	Lobby.PutByte(9);
	EXPECT_EQ(BodyOf(Lobby.GetAppData()), Hex("EF 03 00 00 00 00 09"));
}

TEST(PMsgWriter, EveryFieldKind)
{
	OutPMsg Msg(0x1234);
	Msg.PutByte(0xAB);
	Msg.PutShort(0xBEEF);
	Msg.PutInt(-2);
	Msg.PutString("hi");
	Msg.PutString("");
	Msg.PutString(nullptr);
	// A string's count includes its closing zero, so "hi" is written with 3. A null string is
	// written like an empty one, as count 1 and a zero.
	EXPECT_EQ(
		BodyOf(Msg.GetAppData()), Hex("34 12 AB EF BE FE FF FF FF 03 00 00 00 68 69 00 01 00 00 00 00 01 00 00 00 00"));
}

TEST(PMsgWriter, OffsetWritesStayInsideWhatWasWritten)
{
	OutPMsg Msg(5);
	Msg.PutInt(0);
	Msg.PutByte(7);
	// Offset 0 is the first byte after the id, so this replaces the int written first and leaves
	// the 7 behind it alone.
	Msg.PutInt(0x01020304, 0);
	EXPECT_FALSE(Msg.HasFailed());
	EXPECT_EQ(BodyOf(Msg.GetAppData()), Hex("05 00 04 03 02 01 07"));
	// One byte beyond what was written is refused, and the writer gives nothing to send.
	Msg.PutInt(1, 2);
	EXPECT_TRUE(Msg.HasFailed());
	EXPECT_EQ(Msg.GetAppData(), nullptr);
}

TEST(PMsgWriter, GrowingPastInlineStorageKeepsEarlierFields)
{
	OutLobbyPMsg Msg(1001);
	Msg.PutInt(0x11223344);
	std::string Long(300, 'x');
	Msg.PutString(Long.c_str());
	Msg.PutByte(1, 0);
	AppData* Data = Msg.GetAppData();
	ASSERT_NE(Data, nullptr);
	// Id, lobby header, int, string count, then 300 characters and their zero: 315 bytes.
	EXPECT_EQ(Data->GetSize(), 2u + 4 + 4 + 4 + 301);
	InPMsg In(Data);
	In.SkipLobbyHeader();
	// The byte written at offset 0 after the growth replaced the low byte 44 by 01.
	EXPECT_EQ(In.ReadInt(In.Cursor), 0x11223301);
	EXPECT_EQ(std::string(*In.ReadString(In.Cursor)), Long);
	// Base has to follow the storage: two id bytes plus four header bytes past Begin.
	EXPECT_EQ(Msg.Base, Msg.Begin + 6);
}

TEST(PMsgWriter, ReserveMakesRoomWithoutMovingTheCursor)
{
	OutPMsg Msg(2);
	ASSERT_TRUE(Msg.Reserve(8));
	BYTE* Before = Msg.Cur;
	const SQWORD Value = 0x0102030405060708LL;
	std::memcpy(Msg.Cur, &Value, 8);
	// Code that writes into reserved room by itself must advance Cur, or the bytes would not be
	// part of the message.
	Msg.Cur += 8;
	EXPECT_EQ(Msg.Cur, Before + 8);
	EXPECT_EQ(BodyOf(Msg.GetAppData()), Hex("02 00 08 07 06 05 04 03 02 01"));
}

TEST(PMsgWriter, AWriterThatCannotGrowSendsNothing)
{
	OutPMsg Msg(3);
	Msg.PutInt(1);
	BYTE* Cur = Msg.Cur;
	EXPECT_FALSE(Msg.Reserve(INT_MAX));
	EXPECT_TRUE(Msg.HasFailed());
	EXPECT_EQ(Msg.Cur, Cur);
	// A failure sticks: even a small write that would fit is dropped.
	Msg.PutInt(2);
	EXPECT_EQ(Msg.Cur, Cur) << "nothing more is written after a failure";
	EXPECT_EQ(Msg.GetAppData(), nullptr);
}

TEST(PMsgWriter, WhatTheWriterWritesTheReaderReads)
{
	OutPMsg Out(77);
	Out.PutByte(200);
	Out.PutInt(INT_MIN);
	Out.PutString("name");
	Out.PutInt(5);
	Out.PutInt(6);
	InPMsg In(Out.GetAppData());
	EXPECT_EQ(In.ReadByte(In.Cursor), 200);
	EXPECT_EQ(In.ReadInt(In.Cursor), INT_MIN);
	EXPECT_STREQ(*In.ReadString(In.Cursor), "name");
	Pos P = In.ReadPosHere();
	EXPECT_EQ(P.x, 5);
	EXPECT_EQ(P.y, 6);
	// The string's closing zero was counted and passed over, so the reads end exactly at the
	// body's end.
	EXPECT_FALSE(In.HasMore());
}
