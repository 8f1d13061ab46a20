/*
 * Pins down the wire format byte by byte: the check word, the 18-byte header, the bodies the
 * packet builders make and the reader's behaviour at the end of a body. Expected bytes are written
 * out by hand so that they do not depend on the encoder under test.
 */
#include "AreaTestServer.h"

#include <gtest/gtest.h>

using namespace AreaTest;

TEST(AreaWireFormat, CheckWordFoldsAllFourHalves)
{
	struct Case
	{
		uint16_t Type, Body;
		uint32_t App;
		uint16_t Check;
	};
	// The 32-bit value enters as two halves: 0x00012345 gives 0x2345 and 0x0001. Four equal halves
	// cancel out, hence 0 in the last case.
	const Case cases[] = {
		{5123, 4, 0, uint16_t(5123 ^ 4)},
		{5130, 0, 0x00012345, uint16_t(5130 ^ 0x2345 ^ 0x0001)},
		{1, 0, 0, 1},
		{0xFFFF, 0xFFFF, 0xFFFFFFFF, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(CheckWord(c.Type, c.Body, c.App), c.Check) << c.Type;
}

TEST(AreaWireFormat, PacketIsLittleEndianHeaderThenBodyThenAppData)
{
	const Bytes wire = EncodePacket(OutPacket{0x1421, {0xAA, 0xBB}, {0x01, 0x02, 0x03}});
	const Bytes expected = {0x21, 0x14, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, // type, body length, app-data length
		0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // reserved
		0x21 ^ 0x02 ^ 0x03, 0x14, // check
		0xAA, 0xBB, 0x01, 0x02, 0x03};
	EXPECT_EQ(wire, expected);
}

TEST(AreaWireFormat, BuildersLayOutTheBodyFieldsInOrder)
{
	const OutPacket grant = MakeMoveGrant(0x0102, -2, 0x01020304, 1.0f, 7);
	EXPECT_EQ(grant.Type, PacketType::ZCMoveGrantPacket);
	EXPECT_EQ(grant.Body,
		(Bytes{0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x07, 0x00, 0x00,
			0x00}));

	// Numbers go low byte first: port 7001 is 0x1B59 and becomes 59 1B.
	const OutPacket prepare = MakePrepareNewCon({3, 4}, 0x7F000001, 7001, 0xDEADBEEF);
	EXPECT_EQ(
		prepare.Body, (Bytes{0x03, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x7F, 0x59, 0x1B, 0xEF, 0xBE, 0xAD, 0xDE}));

	const OutPacket activate = MakeAvatarActivate(9, 12, 100, 200, 0.0f);
	EXPECT_EQ(activate.Body.size(), 4u + 2 + 4 + 4 + 4);
	EXPECT_EQ(activate.Body[4], 12);

	const OutPacket noti = MakeNotiAvatarMove(40, 9, 1, 2, 0.5f, 3);
	EXPECT_EQ(noti.Body.size(), 2u + 4 + 4 + 4 + 4 + 4);
	EXPECT_EQ(MakeTell({5, 6}).AppData, (Bytes{5, 6}));
	EXPECT_TRUE(MakeTell({}).Body.empty());
}

TEST(AreaWireFormat, ReaderStopsAtTheEndAndLeavesTheTarget)
{
	const Bytes body = {0x34, 0x12, 0x78, 0x56, 0x34};
	BodyReader reader(body);
	uint16_t a = 0;
	uint32_t b = 99;
	EXPECT_TRUE(reader.U16(a));
	EXPECT_EQ(a, 0x1234);
	// Three bytes are left where four are needed, so the read fails without consuming them.
	EXPECT_FALSE(reader.U32(b));
	EXPECT_EQ(b, 99u);
	EXPECT_EQ(reader.Left(), 3u);
}
