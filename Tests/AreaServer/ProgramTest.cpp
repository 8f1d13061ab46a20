// The ZorAreaServer program: script, log lines and the ways it ends.
#include "LoginMessages.h"
#include "RawAreaClient.h"
#include "ServerProgram.h"
#include "Wire/TestKey.h"

#include <gtest/gtest.h>

#include <thread>

using namespace AreaTest;
using namespace std::chrono_literals;

// The reply is read before the heartbeat is sent, because the heartbeat makes the program exit.
TEST(ZorAreaServerProgram, PlaysItsScriptLogsPacketsAndExitsWhenTold)
{
	ServerProgram program("on CZTellPacket send ZCTellPacket app 4142\non 30001 exit\n");
	RawAreaClient client;
	ASSERT_TRUE(program.ConnectClient(client));
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, {1, 2, 3}));
	EXPECT_EQ(client.ReadPacket()->AppData, (Bytes{0x41, 0x42}));
	ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));

	EXPECT_EQ(program.Line(), "session 0: received 5121 CZNewClientPacket (body 0, app data 0)\n");
	EXPECT_EQ(program.Line(), "session 0: received 5129 CZTellPacket (body 0, app data 3)\n");
	// The id is the first two bytes of 1, 2, 3 with the low byte first: 1 + 2 * 256 = 513.
	EXPECT_EQ(program.Line(), "session 0: request 513 (3 bytes)\n");
	EXPECT_EQ(program.Line(), "session 0: received 30001 HeartBeat (body 0, app data 0)\n");
	EXPECT_EQ(program.WaitExit(5s), 0);
}

TEST(ZorAreaServerProgram, EndsOnSigterm)
{
	ServerProgram program("");
	// Checked first, so that the signal goes to a program that came up and not to one that failed
	// to start.
	ASSERT_NE(program.Port(), 0);
	kill(program.Pid, SIGTERM);
	// Status 0 means the program handled the signal and ended by itself; a bad script ends it with
	// 1.
	EXPECT_EQ(program.WaitExit(5s), 0);
}

TEST(ZorAreaServerProgram, RefusesABadScript)
{
	ServerProgram program("cipher sometimes\n");
	EXPECT_EQ(program.WaitExit(5s), 1);
}

TEST(ZorAreaServerProgram, ReadsItsScriptsInOrderAndLogsWhatFollowsALogin)
{
	// The scripts add up: the key and the first packet come from one, the occupant and the exit
	// from the other. After the login reply the packets follow in script order.
	ServerProgram program(std::vector<std::string>{"auth-key K-7\nafter-login ZCTellPacket fields w:25801\n",
		"occupant 7001 -5 6 0.5 fields w:3401 t:Wolf\non 30001 exit\n"});
	RawAreaClient client;
	ASSERT_TRUE(program.ConnectClient(client));
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-7"})));
	EXPECT_EQ(client.ReadPacket()->Type, PacketType::ZCTellPacket);
	// w: writes 16 bits with the low byte first: 25801 is 0x64C9.
	EXPECT_EQ(client.ReadPacket()->AppData, (Bytes{0xC9, 0x64}));
	const std::optional<RawPacket> occupant = client.ReadPacket();
	ASSERT_TRUE(occupant);
	EXPECT_EQ(occupant->Type, PacketType::ZCNewOccupantPacket);
	// 3401 is 0x0D49, and t: writes the count 5 for Wolf and its closing zero before the text.
	EXPECT_EQ(occupant->AppData, (Bytes{0x49, 0x0D, 5, 0, 0, 0, 'W', 'o', 'l', 'f', 0}));
	ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));

	EXPECT_EQ(program.Line(), "session 0: received 5121 CZNewClientPacket (body 0, app data 0)\n");
	// 2 for the id, 4 for the int32, 2 for the version, 4 for the count and 4 for K-7 with its
	// zero make 16.
	EXPECT_EQ(program.Line(), "session 0: received 5129 CZTellPacket (body 0, app data 16)\n");
	EXPECT_EQ(program.Line(), "session 0: request 1006 (16 bytes)\n");
	EXPECT_EQ(program.Line(), "session 0: login 1006 result 0\n");
	// The login reply shows as the result line above; the sent lines are for what follows it.
	EXPECT_EQ(program.Line(), "session 0: sent 5130 ZCTellPacket\n");
	EXPECT_EQ(program.Line(), "session 0: sent 5137 ZCNewOccupantPacket\n");
	EXPECT_EQ(program.Line(), "session 0: received 30001 HeartBeat (body 0, app data 0)\n");
	EXPECT_EQ(program.WaitExit(5s), 0);
}

TEST(ZorAreaServerProgram, NamesTheScriptAndLineOfAnError)
{
	ServerProgram program(std::vector<std::string>{"auth-key K-7\n", "\noccupant 1 0 0 0 fields w:70000\n"});
	const std::string output = program.Rest();
	EXPECT_NE(output.find("-1.txt: line 2: field 1 (w:70000): w: takes"), std::string::npos) << output;
	EXPECT_EQ(program.WaitExit(5s), 1);
}
