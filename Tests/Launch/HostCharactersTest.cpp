// The main job's characters over loopback: the test area server sends the demo script's
// occupants after the login, and the host spawns their pawns, steps and resumes their actions,
// draws the hero's trail, runs the environment's day and destroys the pawns again.
#include "HostLoginFixture.h"
#include "Net/NetTestSupport.h"
#include "ServerScript.h"
#include "ZorHost.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <regex>

using namespace HostLoginTest;

namespace
{
	// The model cache of the game's ini, which names the script classes of the demo's models.
	std::string ModelCacheSection()
	{
		const std::string Ini = SourceFile("System/Data/Zor.ini");
		const size_t Start = Ini.find("[Zorvantha.ModelCache]");
		const size_t End = Ini.find("\n[", Start);
		return Start == std::string::npos ? std::string() : Ini.substr(Start, End - Start) + "\n";
	}

	// The demo's first five occupants (7001 to 7005): a monster, an NPC, both stones and a
	// player with a pet.
	std::vector<AreaTest::OutPacket> DemoOccupants()
	{
		AreaTest::ServerScript Script;
		std::string Error;
		EXPECT_TRUE(AreaTest::ParseServerScript(SourceFile("Tools/AreaServer/Demo.script"), Script, Error)) << Error;
		std::vector<AreaTest::OutPacket> Occupants;
		for (const AreaTest::OutPacket& Packet : Script.Options.AfterLogin)
		{
			const std::vector<uint8_t>& Body = Packet.Body;
			const uint32_t Id = Body.size() >= 4 ? Body[0] | Body[1] << 8 | Body[2] << 16 | uint32_t(Body[3]) << 24 : 0;
			if (Packet.Type == AreaTest::PacketType::ZCNewOccupantPacket && Id >= 7001 && Id <= 7005)
				Occupants.push_back(Packet);
		}
		return Occupants;
	}

	std::vector<std::string> LinesMatching(const FOutputDeviceRecorder& Log, const std::regex& Pattern)
	{
		std::vector<std::string> Lines;
		for (const FRecordedLine& Line : Log.Lines)
		{
			const std::string Text = appToUtf8(*Line.Text);
			if (std::regex_match(Text, Pattern))
				Lines.push_back(Text);
		}
		return Lines;
	}
}

TEST(HostCharacters, TheDemoOccupantsWalkWithThePlayerAndLeaveNoReferenceBehind)
{
	ZorNetTest::FScopedKeySetting Key(ZorNetTest::TestKeyFile());
	const std::unique_ptr<AreaTest::AreaTestServer> Server = StartServer(DemoOccupants());
	ASSERT_NE(Server, nullptr);
	FTestFolder Folder;
	WriteClientFolder(Folder, ModelCacheSection());

	FOutputDeviceRecorder Log;
	{
		FScopedBaseDir BaseDir(Folder.Text("System/"));
		TGuardValue<FOutputDevice*> UseLog(GLog, &Log);
		FScopedCmdLine KeepCmdLine;
		ZorRunHost(*FString::Printf(TEXT("-server=127.0.0.1:%i -walk=60"), (INT)Server->Port()));
	}
	EXPECT_EQ(LinesMatching(Log, std::regex("Pawn .*")),
		(std::vector<std::string>{"Pawn 7001 Wolf mesh Wolf.Wolf skin 3", "Pawn 7002 Merchant mesh Merchant.Merchant skin 0",
			"Pawn 7003 TidalWaveGateStone mesh GuardStone.TidalWaveGateStone skin 1",
			"Pawn 7004 ArenaStone mesh MatchStone.MatchStone skin 0",
			"Pawn 7005 HumanMale mesh HumanMaleBody.HumanMaleBody skin 0",
			"Pawn 7005 PuppyGuardian mesh PetPkg.Puppy skin 0"}));
	// Each pawn's attack pauses on its two steps in order, resuming from each.
	const std::vector<std::string> Steps = LinesMatching(Log, std::regex("AnimStep .*"));
	ASSERT_EQ(Steps.size(), 12u);
	for (size_t i = 0; i < Steps.size(); i++)
		EXPECT_NE(Steps[i].find(i < 6 ? " Attack step 0" : " Attack step 1"), std::string::npos) << Steps[i];
	EXPECT_EQ(LinesMatching(Log, std::regex("Trail Sword[0-9]+ 20 quads")).size(), 1u);
	EXPECT_EQ(LinesMatching(Log, std::regex("Hour [0-9]+: .*")).size(), 24u);
	EXPECT_EQ(LinesMatching(Log, std::regex("Characters: 6 pawns, 12 steps, 24 hours, references left 0")).size(), 1u);
}
