// The main job's world over loopback, its first visit: the start of play with the committed Demo.script's
// character enters the world, its occupants become pawns and ground models through the game
// manager, its game time and music reach the environment and the music player, and the lists
// hold what lives.
#include "DemoSessionFixture.h"

#include <gtest/gtest.h>

using namespace HostLoginTest;

namespace
{
	// The demo's occupants: id, class of the spawned actor, its tag, X and Y.
	struct FSpawnCase
	{
		int Id;
		const char* Class;
		const char* Tag;
		int X, Y;
	};
	// In the order of the game manager's lists: heroes, creatures, ground models; the player and
	// the monster that come after the third move last.
	const FSpawnCase GDemoSpawns[] = {
		{7005, "HumanMale", "None", -227384, 943048},
		{7006, "HumanFemale", "None", -227784, 943048},
		{7007, "NephilimMale", "None", -227784, 942648},
		{7001, "Wolf", "Monster", -227284, 942848},
		{7002, "Merchant", "Npc", -227584, 943098},
		{7003, "TidalWaveGateStone", "Npc", -227884, 942848},
		{7004, "ArenaStone", "Npc", -227584, 942548},
		{7008, "Wolf", "Monster", -227384, 942648},
		{7009, "Sword", "Attachment", -227484, 942848},
		{7010, "DragonGauntlet", "Attachment", -227584, 942948},
		{7011, "VastStaff", "Attachment", -227684, 942848},
		{7012, "HumanMale", "None", -226984, 942848},
		{7013, "Wolf", "Monster", -227284, 942548},
	};
	// The records stand at Z 480; what is spawned stands on the ground above it.
	constexpr int RecordZ = 480;

	// One session, checked by concern.
	class FDemoWorld
	{
	public:
		// The first visit of the world: the log up to the return to the lobby.
		FDemoWorld() : Log(PlayDemoSession(DemoServerScript(), 30))
		{
			for (INT i = 0; i < Log.Lines.Num(); i++)
				if (Log.Lines(i).Text == TEXT("Event PreMapChange"))
				{
					Log.Lines.Remove(i, Log.Lines.Num() - i);
					break;
				}
		}

		void CheckActivation() const;
		void CheckSpawns() const;
		void CheckEquipmentAndEnchantments() const;
		void CheckWorldAndLists() const;

	private:
		FOutputDeviceRecorder Log;
		std::vector<std::string> Lines(const std::string& Pattern) const
		{
			return LinesMatching(Log, std::regex(Pattern));
		}
	};
}

TEST(HostWorld, TheDemoSessionActivatesTheWorldSpawnsItsOccupantsAndRunsTheServersTimeAndMusic)
{
	const FDemoWorld World;
	{
		SCOPED_TRACE("activation");
		World.CheckActivation();
	}
	{
		SCOPED_TRACE("spawns");
		World.CheckSpawns();
	}
	{
		SCOPED_TRACE("equipment and enchantments");
		World.CheckEquipmentAndEnchantments();
	}
	{
		SCOPED_TRACE("world and lists");
		World.CheckWorldAndLists();
	}
}

// The activation opens the world and its entry starts the game before the occupants come in.
void FDemoWorld::CheckActivation() const
{
	EXPECT_EQ(Lines("Character Starting Position = .*"),
		std::vector<std::string>{"Character Starting Position = (-227584.00:942848.00:0.00)"});
	EXPECT_EQ(Lines("Active: .*"),
		std::vector<std::string>{"Active: own player Kaelen, game HumanGame, environment ClearDay"});
	const std::vector<std::string> Placed = Lines("start\\.z found = .*");
	ASSERT_EQ(Placed.size(), 1u);
	EXPECT_GT(std::stod(Placed[0].substr(16)), 0.0) << "on the ground of the start tile";
	// The activation comes before the first pawn.
	INT Active = INDEX_NONE, FirstSpawn = INDEX_NONE;
	for (INT i = 0; i < Log.Lines.Num(); i++)
	{
		const std::string Text = appToUtf8(*Log.Lines(i).Text);
		if (Active == INDEX_NONE && Text.rfind("Active: ", 0) == 0)
			Active = i;
		if (FirstSpawn == INDEX_NONE && Text.rfind("Spawned ", 0) == 0)
			FirstSpawn = i;
	}
	ASSERT_NE(Active, INDEX_NONE);
	ASSERT_NE(FirstSpawn, INDEX_NONE);
	EXPECT_LT(Active, FirstSpawn);
}

// Each occupant is spawned on the ground where the server puts it.
void FDemoWorld::CheckSpawns() const
{
	const std::vector<std::string> Spawned = Lines("Spawned .*");
	ASSERT_EQ(Spawned.size(), std::size(GDemoSpawns));
	for (size_t i = 0; i < Spawned.size(); i++)
	{
		const FSpawnCase& Case = GDemoSpawns[i];
		const std::string Head = "Spawned " + std::to_string(Case.Id) + " " + Case.Class + " tag " + Case.Tag + " at "
			+ std::to_string(Case.X) + " " + std::to_string(Case.Y) + " ";
		ASSERT_EQ(Spawned[i].rfind(Head, 0), 0u) << Spawned[i];
		const int Z = std::stoi(Spawned[i].substr(Head.size()));
		EXPECT_GE(Z, RecordZ) << Spawned[i];
		EXPECT_LE(Z, RecordZ + 200) << Spawned[i];
	}
	EXPECT_TRUE(Lines("No pawn for .*").empty());
}

// The heroes wear their records' items; the records' enchantments show as mapped.
void FDemoWorld::CheckEquipmentAndEnchantments() const
{
	// Hair in place 0 for each; the dressed players' gloves and gauntlet.
	const std::vector<std::string> Equip = Lines("Equip .*");
	EXPECT_EQ(Lines("Equip HumanMale[0-9]+ 0 HairShort effect -").size(), 2u) << "Aldric and Corin";
	EXPECT_EQ(Lines("Equip HumanFemale[0-9]+ 0 HairShort effect -").size(), 1u);
	EXPECT_EQ(Lines("Equip NephilimMale[0-9]+ 0 HairLong effect -").size(), 1u);
	for (const char* Model : {"DragonGauntlet", "LeatherGloveL", "LeatherGloveR"})
		EXPECT_EQ(Lines(std::string("Equip (HumanFemale|NephilimMale)[0-9]+ [0-9]+ ") + Model + " effect -").size(), 2u)
			<< Model;
	for (const std::string& Line : Equip)
		EXPECT_TRUE(std::regex_match(Line, std::regex("Equip [A-Za-z]+[0-9]+ ([0-9]|1[0-2]) [A-Za-z]+ effect [A-Za-z_0-9-]+")))
			<< Line;

	const std::vector<std::string> Enchants = Lines("Enchant .*");
	ASSERT_EQ(Enchants.size(), 2u);
	EXPECT_TRUE(std::regex_match(Enchants[0], std::regex("Enchant HumanFemale[0-9]+ MSPDUP as SpeedScroll effect SpeedScroll")))
		<< Enchants[0];
	EXPECT_TRUE(std::regex_match(Enchants[1], std::regex("Enchant Wolf[0-9]+ HPBurn as Burn effect Burn"))) << Enchants[1];
}

// The world runs the server's hour and music; its lists hold what lives.
void FDemoWorld::CheckWorldAndLists() const
{
	// Game time 8650 hours is hour 10, a day hour: one of the day songs plays. The player that
	// walked by has left by the time the lists are counted; the third wolf stays.
	const std::vector<std::string> World = Lines("World: .*");
	ASSERT_EQ(World.size(), 1u);
	EXPECT_TRUE(std::regex_match(World[0],
		std::regex("World: environment ClearDay region 0 hour 10 song Bervold-(Morning|Fields|Market)\\.ogg")))
		<< World[0];
	EXPECT_EQ(Lines("Lists: .*"), std::vector<std::string>{"Lists: 3 heroes, 6 creatures, 3 items live"});
}
