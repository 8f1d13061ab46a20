#include "ServerScript.h"

#include <gtest/gtest.h>

using namespace AreaTest;

TEST(AreaServerScript, ReadsOptionsAnswersAndReplies)
{
	const std::string text = "# a comment line\n"
							 "cipher off\n"
							 "one-byte-pieces on   # trailing comment\n"
							 "connection-id 7 65535\n"
							 "move-grants outside-window\n"
							 "server-time 1234\n"
							 "close-after-handshake-bytes 10\n"
							 "silent on\n"
							 "garbage-handshake on\n"
							 "max-app-data 4096\n"
							 "temp-connect-answer ZCConnectOKPacket body 01000200\n"
							 "connect-answer ZCDisconnectPacket\n"
							 "connect-answer 5130 app 0a0B\n"
							 "on-connect ZCBindOccuPacket body 07000000\n"
							 "on CZTellPacket send ZCTellPacket app ff00\n"
							 "on 30001 exit\n"
							 "\n"
							 "on-close exit\n";
	ServerScript script;
	std::string error;
	ASSERT_TRUE(ParseServerScript(text, script, error)) << error;
	const ServerOptions& o = script.Options;
	EXPECT_FALSE(o.Cipher);
	EXPECT_TRUE(o.OneBytePieces);
	EXPECT_EQ(o.Connection, (ConnectionId{7, 65535}));
	EXPECT_EQ(o.MoveGrants, MoveGrantMode::OutsideWindow);
	EXPECT_EQ(o.ServerTime, 1234);
	EXPECT_EQ(o.CloseAfterHandshakeBytes, 10);
	ASSERT_TRUE(o.ConnectAnswer);
	ASSERT_EQ(o.ConnectAnswer->size(), 2u);
	EXPECT_EQ((*o.ConnectAnswer)[0].Type, PacketType::ZCDisconnectPacket);
	EXPECT_EQ((*o.ConnectAnswer)[1].AppData, (Bytes{0x0A, 0x0B}));
	ASSERT_EQ(o.OnConnect.size(), 1u);
	EXPECT_EQ(o.OnConnect[0].Body, (Bytes{7, 0, 0, 0}));
	ASSERT_EQ(script.Replies.size(), 1u);
	EXPECT_EQ(script.Replies[0].first, PacketType::CZTellPacket);
	EXPECT_EQ(script.Replies[0].second[0].AppData, (Bytes{0xFF, 0x00}));
	EXPECT_EQ(script.ExitOn, (std::vector<uint16_t>{30001}));
	EXPECT_TRUE(script.ExitOnClose);
	EXPECT_TRUE(o.Silent);
	EXPECT_TRUE(o.GarbageHandshake);
	EXPECT_EQ(o.MaxAppDataLength, 4096u);
	ASSERT_TRUE(o.TempConnectAnswer);
	ASSERT_EQ(o.TempConnectAnswer->size(), 1u);
	EXPECT_EQ((*o.TempConnectAnswer)[0].Body, (Bytes{1, 0, 2, 0}));
}

TEST(AreaServerScript, RejectsBadLinesWithTheirNumber)
{
	const struct
	{
		const char* Text;
		const char* Error;
	} cases[] = {
		{"cipher maybe\n", "line 1: "},
		{"\n\nbogus 1\n", "line 3: unknown keyword bogus"},
		{"on-connect ZCTellPacket app 0\n", "line 1: "}, // odd hex
		{"on-connect ZCTellPacket app zz\n", "line 1: "},
		{"on-connect ZCTellPacket blob 00\n", "line 1: "},
		{"on NoSuchPacket exit\n", "line 1: "},
		{"on CZTellPacket reply 5130\n", "line 1: "},
		{"connection-id 1 70000\n", "line 1: "},
		{"close-after-handshake-bytes 256\n", "line 1: "},
		{"on 65536 exit\n", "line 1: "},
		{"on-close stay\n", "line 1: "},
		{"max-app-data 1073741824\n", "line 1: max-app-data takes a number up to 1073741823"},
		{"move-grants sometimes\n", "line 1: move-grants takes"},
		{"silent\n", "line 1: silent takes on or off"},
	};
	for (const auto& c : cases)
	{
		ServerScript script;
		std::string error;
		EXPECT_FALSE(ParseServerScript(c.Text, script, error)) << c.Text;
		EXPECT_EQ(error.rfind(c.Error, 0), 0u) << c.Text << " gave " << error;
	}
}
