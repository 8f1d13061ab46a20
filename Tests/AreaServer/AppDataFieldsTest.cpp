// App data as typed fields, and the after-login and occupant statements that carry them.
#include "ServerScript.h"

#include <gtest/gtest.h>

using namespace AreaTest;

namespace
{
	// The app data of "after-login ZCTellPacket fields PIECES", or the error.
	bool Fields(const std::string& pieces, Bytes& appData, std::string& error)
	{
		ServerScript script;
		if (!ParseServerScript("after-login ZCTellPacket fields " + pieces + "\n", script, error))
			return false;
		// at(0) throws if the parse succeeded without adding a packet, so a test can't go on to
		// compare bytes that were never written.
		appData = script.Options.AfterLogin.at(0).AppData;
		return true;
	}
}

// Integers take a fixed width with the low byte first: 3401 is 0x0D49, so w:3401 gives 49 0D.
// Texts get a four-byte count that includes their closing zero, so Wolf has count 5.
TEST(AreaServerAppDataFields, WritesEachPieceLittleEndian)
{
	// Integer pieces accept the signed and the unsigned range of their width, so w:-1 and w:65535
	// give the same two bytes. l:4294967301 is 2^32 + 5, which puts 5 in the low four bytes and 1
	// in the high four. An empty text still writes a count of 1 and its zero, while z:0 writes
	// nothing.
	const struct
	{
		const char* Pieces;
		Bytes Expected;
	} cases[] = {
		{"w:3401", {0x49, 0x0D}},
		{"w:-1", {0xFF, 0xFF}},
		{"w:65535", {0xFF, 0xFF}},
		{"w:-32768", {0x00, 0x80}},
		{"b:255", {0xFF}},
		{"b:-128", {0x80}},
		{"b:0", {0x00}},
		{"i:-2", {0xFE, 0xFF, 0xFF, 0xFF}},
		{"i:4294967295", {0xFF, 0xFF, 0xFF, 0xFF}},
		{"i:100", {100, 0, 0, 0}},
		{"l:-1", Bytes(8, 0xFF)},
		{"l:18446744073709551615", Bytes(8, 0xFF)},
		{"l:4294967301", {5, 0, 0, 0, 1, 0, 0, 0}},
		{"f:1.5", {0x00, 0x00, 0xC0, 0x3F}},
		{"f:-2", {0x00, 0x00, 0x00, 0xC0}},
		{"t:Wolf", {5, 0, 0, 0, 'W', 'o', 'l', 'f', 0}},
		{"t:", {1, 0, 0, 0, 0}},
		{"t:hex:2341", {3, 0, 0, 0, '#', 'A', 0}},
		{"t:hex:", {1, 0, 0, 0, 0}},
		{"z:3", {0, 0, 0}},
		{"z:0", {}},
		{"w:7 b:1 t:A z:2 i:-1", {7, 0, 1, 2, 0, 0, 0, 'A', 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
	};
	for (const auto& c : cases)
	{
		Bytes appData;
		std::string error;
		ASSERT_TRUE(Fields(c.Pieces, appData, error)) << c.Pieces << ": " << error;
		EXPECT_EQ(appData, c.Expected) << c.Pieces;
	}
}

// The range cases sit one step outside the limits, such as 65536 and -32769 for w:. Pieces are
// numbered from 1 in the message, so the bad second piece of "b:1 b:256" is field 2.
TEST(AreaServerAppDataFields, RejectsBadPiecesWithTheLineAndThePiece)
{
	// In "z:1048576 b:0" each piece is valid alone but the total is 1048577 bytes, so the error
	// concerns the whole and names no field. After fields, the rest of the line is read as pieces,
	// which is why app is reported as an unknown piece.
	const struct
	{
		const char* Pieces;
		const char* Error;
	} cases[] = {
		{"w:65536", "field 1 (w:65536): w: takes a 16-bit integer"},
		{"w:-32769", "field 1 (w:-32769): w: takes"},
		{"b:1 b:256", "field 2 (b:256): b: takes a byte"},
		{"i:4294967296", "field 1 (i:4294967296): i: takes"},
		{"l:18446744073709551616", "field 1 (l:18446744073709551616): l: takes"},
		{"i:0x10", "field 1 (i:0x10): i: takes"},
		{"i:+1", "field 1 (i:+1): i: takes"},
		{"i:", "field 1 (i:): i: takes"},
		{"f:1e39", "field 1 (f:1e39): f: takes"},
		{"f:one", "field 1 (f:one): f: takes"},
		{"t:hex:2", "field 1 (t:hex:2): t: takes a word or hex:HEX"},
		{"t:hex:zz", "field 1 (t:hex:zz): t: takes"},
		{"z:", "field 1 (z:): z: takes a count up to 1048576"},
		{"z:-1", "field 1 (z:-1): z: takes"},
		{"z:1048577", "field 1 (z:1048577): z: takes"},
		{"z:99999999999999999999", "field 1 (z:99999999999999999999): z: takes"},
		{"z:1048576 b:0", "fields longer than 1048576 bytes"},
		{"q:1", "field 1 (q:1): unknown piece"},
		{"w", "field 1 (w): unknown piece"},
		{"b:0 app 00", "field 2 (app): unknown piece"},
		{"", "fields takes at least one piece"},
	};
	for (const auto& c : cases)
	{
		Bytes appData;
		std::string error;
		EXPECT_FALSE(Fields(c.Pieces, appData, error)) << c.Pieces;
		// rfind with position 0 can match only at the start, so this is a prefix test. It lets
		// table entries stop early, as "w: takes" does.
		EXPECT_EQ(error.rfind(std::string("line 1: ") + c.Error, 0), 0u) << c.Pieces << " gave " << error;
	}
}

// Both statements append to the one AfterLogin list, so their packets interleave as written. The
// account line adds none, hence four packets from five lines.
TEST(AreaServerAppDataFields, AfterLoginAndOccupantsKeepTheScriptOrder)
{
	const std::string text = "account anna pw\n"
							 "after-login ZCTellPacket fields w:25801 i:0 t:hello\n"
							 "occupant 7001 -227284 942848 3.5 fields w:3401 b:0 t:Wolf\n"
							 "after-login ZCOccupantTellPacket body 07000000 app 0102\n"
							 "occupant 4294967295 2147483647 -2147483648 -1.25 app 0b0d\n";
	ServerScript script;
	std::string error;
	ASSERT_TRUE(ParseServerScript(text, script, error)) << error;
	const std::vector<OutPacket>& after = script.Options.AfterLogin;
	ASSERT_EQ(after.size(), 4u);
	EXPECT_EQ(after[0].Type, PacketType::ZCTellPacket);
	EXPECT_EQ(after[0].AppData, (Bytes{0xC9, 0x64, 0, 0, 0, 0, 6, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0}));

	// The occupant is compared with what MakeNewOccupant builds from the same values, so a change
	// of the packet's layout there needs no change here.
	const OutPacket first = MakeNewOccupant(7001, -227284, 942848, 3.5f, {0x49, 0x0D, 0, 5, 0, 0, 0, 'W', 'o', 'l', 'f', 0});
	EXPECT_EQ(after[1].Type, PacketType::ZCNewOccupantPacket);
	EXPECT_EQ(after[1].Body, first.Body);
	EXPECT_EQ(after[1].AppData, first.AppData);

	EXPECT_EQ(after[2].Type, PacketType::ZCOccupantTellPacket);
	EXPECT_EQ(after[2].Body, (Bytes{7, 0, 0, 0}));
	EXPECT_EQ(after[2].AppData, (Bytes{1, 2}));

	// These are the largest id and the two ends of the signed coordinate range; all must pass
	// through the parser unchanged.
	const OutPacket last = MakeNewOccupant(0xFFFFFFFFu, INT32_MAX, INT32_MIN, -1.25f, {0x0B, 0x0D});
	EXPECT_EQ(after[3].Body, last.Body);
	EXPECT_EQ(after[3].AppData, last.AppData);
}

TEST(AreaServerAppDataFields, RejectsBadOccupants)
{
	const struct
	{
		const char* Text;
		const char* Error;
	} cases[] = {
		{"occupant 1 2 3\n", "line 1: occupant takes ID"},
		{"occupant -1 0 0 0 fields b:0\n", "line 1: occupant takes ID"},
		{"occupant 4294967296 0 0 0 fields b:0\n", "line 1: occupant takes ID"},
		{"occupant 1 2147483648 0 0 fields b:0\n", "line 1: occupant takes ID"},
		{"occupant 1 0 -2147483649 0 fields b:0\n", "line 1: occupant takes ID"},
		{"occupant 1 0 0 nan fields b:0\n", "line 1: occupant takes ID"},
		{"occupant 1 0 0 inf fields b:0\n", "line 1: occupant takes ID"},
		{"occupant 1 0 0 east fields b:0\n", "line 1: occupant takes ID"},
		{"occupant 1 0 0 0\n", "line 1: expected app HEX or fields"},
		{"occupant 1 0 0 0 body 00\n", "line 1: expected app HEX or fields"},
		{"occupant 1 0 0 0 app 0\n", "line 1: expected app HEX or fields"},
		{"occupant 1 0 0 0 app 00 app 00\n", "line 1: occupant takes nothing after its app data"},
		{"\n\noccupant 1 0 0 0 fields w:3401 t:hex:7\n", "line 3: field 2 (t:hex:7)"},
		{"after-login\n", "line 1: packet type expected"},
		{"after-login NoSuchPacket fields b:0\n", "line 1: packet type expected"},
		{"after-login ZCTellPacket fields\n", "line 1: fields takes at least one piece"},
		{"after-login ZCTellPacket body 0\n", "line 1: expected body HEX, app HEX or fields"},
	};
	for (const auto& c : cases)
	{
		ServerScript script;
		std::string error;
		EXPECT_FALSE(ParseServerScript(c.Text, script, error)) << c.Text;
		EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Text << " gave " << error;
	}
}
