// The main job's characters over loopback: the test area server plays Demo.script after the
// login, the game manager spawns the pawns of its records, and the host steps and resumes their
// actions, draws the hero's trail, runs the environment's day and destroys the pawns again.
#include "DemoSessionFixture.h"

#include <gtest/gtest.h>

using namespace HostLoginTest;

TEST(HostCharacters, TheDemoPawnsWalkWithThePlayerAndLeaveNoReferenceBehind)
{
	const FOutputDeviceRecorder Log = PlayDemoSession(DemoServerScript(), 60);
	// The heroes first, the first with its pet's guardian, then the creatures, each once.
	const std::vector<std::string> Pawns = LinesMatching(Log, std::regex("Pawn .*"));
	EXPECT_EQ(Pawns,
		(std::vector<std::string>{"Pawn 7005 HumanMale mesh HumanMalePkg.HumanMaleBody skin 0",
			"Pawn 7005 PuppyGuardian mesh PetPkg.Puppy skin 0",
			"Pawn 7006 HumanFemale mesh HumanFemalePkg.ChainMailHF skin 0",
			"Pawn 7007 NephilimMale mesh NephilimMalePkg.ChainMailNM skin 0", "Pawn 7001 Wolf mesh Wolf.Wolf skin 3",
			"Pawn 7002 Merchant mesh Merchant.Merchant skin -1",
			"Pawn 7003 TidalWaveGateStone mesh GuardStone.TidalWaveGateStone skin 1",
			"Pawn 7004 ArenaStone mesh MatchStone.MatchStone skin -1", "Pawn 7008 Wolf mesh Wolf.Wolf skin 3"}));
	// Each pawn's attack pauses on its two steps in order, resuming from each.
	const std::vector<std::string> Steps = LinesMatching(Log, std::regex("AnimStep .*"));
	ASSERT_EQ(Steps.size(), 2 * Pawns.size());
	const size_t Half = Pawns.size();
	for (size_t i = 0; i < Steps.size(); i++)
		EXPECT_NE(Steps[i].find(i < Half ? " Attack step 0" : " Attack step 1"), std::string::npos) << Steps[i];
	EXPECT_EQ(LinesMatching(Log, std::regex("Trail Sword[0-9]+ 20 quads")).size(), 1u);
	EXPECT_EQ(LinesMatching(Log, std::regex("Hour [0-9]+: .*")).size(), 24u);
	EXPECT_EQ(LinesMatching(Log, std::regex("Characters: 9 pawns, 18 steps, 24 hours, references left 0")).size(), 1u);
}
