// The ZorAreaServer program: script, log lines and the ways it ends.
#include "HandshakeKey.h"
#include "RawAreaClient.h"
#include "ServerProgram.h"
#include "Wire/TestKey.h"

#include <gtest/gtest.h>

#include <thread>

using namespace AreaTest;
using namespace std::chrono_literals;

TEST(ZorAreaServerProgram, PlaysItsScriptLogsPacketsAndExitsWhenTold)
{
	HandshakeKey key;
	std::string error;
	ASSERT_TRUE(key.Load(ZorWire::TestKeyFile(), error)) << error;
	ServerProgram program("on CZTellPacket send ZCTellPacket app 4142\non 30001 exit\n");
	const uint16_t port = program.Port();
	ASSERT_NE(port, 0);

	RawAreaClient client;
	ASSERT_TRUE(client.Connect(port));
	ASSERT_TRUE(client.Handshake(key));
	ASSERT_TRUE(client.SendPacket(PacketType::CZNewClientPacket));
	EXPECT_EQ(client.ReadPacket()->Type, PacketType::ZCConnectOKPacket);
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, {1, 2, 3}));
	EXPECT_EQ(client.ReadPacket()->AppData, (Bytes{0x41, 0x42}));
	ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));

	EXPECT_EQ(program.Line(), "session 0: received 5121 CZNewClientPacket (body 0, app data 0)\n");
	EXPECT_EQ(program.Line(), "session 0: received 5129 CZTellPacket (body 0, app data 3)\n");
	EXPECT_EQ(program.Line(), "session 0: received 30001 HeartBeat (body 0, app data 0)\n");
	EXPECT_EQ(program.WaitExit(5s), 0);
}

TEST(ZorAreaServerProgram, EndsOnSigterm)
{
	ServerProgram program("");
	ASSERT_NE(program.Port(), 0);
	kill(program.Pid, SIGTERM);
	EXPECT_EQ(program.WaitExit(5s), 0);
}

TEST(ZorAreaServerProgram, RefusesABadScript)
{
	ServerProgram program("cipher sometimes\n");
	EXPECT_EQ(program.WaitExit(5s), 1);
}
