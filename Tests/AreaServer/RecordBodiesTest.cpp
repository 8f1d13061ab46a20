// Record bodies built from the game's layouts, each against the same body written as fields.
#include "ServerScript.h"

#include <gtest/gtest.h>

using namespace AreaTest;

namespace
{
	// The app data of "after-login ZCTellPacket APPDATA", or the error.
	bool AppData(const std::string& appData, Bytes& out, std::string& error)
	{
		ServerScript script;
		if (!ParseServerScript("after-login ZCTellPacket " + appData + "\n", script, error))
			return false;
		out = script.Options.AfterLogin.at(0).AppData;
		return true;
	}

	// The extended item form of MODEL after its kind: no value 1, named values, Z or pickup
	// names; NAMED is the count byte and the pairs, TAIL the variant and amount pieces.
	std::string ExtendedItem(const std::string& model, int grade, int type, const std::string& named = "b:0",
		const std::string& tail = "b:0 b:0", int value1 = 0)
	{
		return "t:" + model + " i:" + std::to_string(value1) + " " + named + " t:" + model + " t:" + model
			+ " i:0 b:" + std::to_string(grade) + " i:" + std::to_string(type) + " i:0 i:0 i:0 i:0 " + tail;
	}

	// The near-player form with the given name, race, sex byte, job, hair, worn slots (25
	// presence pieces and items), enchantments, then the pet pieces.
	std::string NearPlayer(const std::string& head, const std::string& job, const std::string& hair,
		const std::string& worn, const std::string& enchants, const std::string& pet)
	{
		return "w:3400 b:1 " + head + " t:" + job + " i:0 b:0 t: t: t: t: t: t: t:" + hair
			+ " t: t: i:0 b:1 b:1 b:0 b:0 b:0 t: b:0 i:0 " + worn + " " + enchants + " i:0 i:1 b:0 b:0 t: i:0 i:0 b:0 "
			+ pet;
	}

	// The full form of the own player with the given name, race, sex byte, job, hair and worn
	// slots, then no pet, an empty pet bag and two values.
	std::string FullPlayer(const std::string& head, const std::string& job, const std::string& hair,
		const std::string& worn)
	{
		std::string shortcuts;
		for (int i = 0; i < 36; i++)
			shortcuts += " b:0";
		return "w:3003 " + head + " t:" + job + " i:0 b:0 t: t: t: t: t: t:" + hair
			+ " t: t: i:0 b:1 b:0 b:0 t: i:0 i:0 l:0 l:0 l:0 z:52 l:0 " + worn + " i:0 i:0 t: t: t:" + shortcuts
			+ " b:0 i:0 z:28 i:0 b:0 b:0 t: i:0 i:0 b:0 b:0 i:0 i:0 i:0 i:0 i:0";
	}

	// The player item form of a worn item: common fields, detail kind 0, an empty trailer.
	std::string PlayerItem(const std::string& model, int grade, int type)
	{
		return "t:" + model + " i:0 b:" + std::to_string(grade) + " t:" + model + " t: t:" + model
			+ " t: i:0 i:0 i:0 t: i:" + std::to_string(type) + " i:0 f:0 f:0 b:0 l:0 l:0 i:0 b:0 b:0 i:0 b:0";
	}

	std::string EmptySlots(int count)
	{
		std::string pieces;
		for (int i = 0; i < count; i++)
			pieces += (i ? " b:0" : "b:0");
		return pieces;
	}
}

TEST(AreaServerRecordBodies, BuildTheLayoutsByteForByte)
{
	const std::string helmet = ExtendedItem("Helm01", 2, 3);
	const struct
	{
		const char* Statement;
		std::string Fields;
	} cases[] = {
		{"game-time 720", "w:3450 i:720"},
		{"game-time -1", "w:3450 i:-1"},
		{"game-time 2147483647", "w:3450 i:2147483647"},
		{"music Dawn,Field Night", "w:22001 i:2 t:Dawn t:Field i:1 t:Night"},
		{"music - -", "w:22001 i:0 i:0"},
		{"music hex:2341 -", "w:22001 i:1 t:hex:2341 i:0"},
		{"ground-item Potion 1 5", "w:3404 " + ExtendedItem("Potion", 1, 5)},
		{"ground-item Sword01 3 10 variant 2 value1 -7",
			"w:3404 " + ExtendedItem("Sword01", 3, 10, "b:0", "b:1 i:2 b:0", -7)},
		{"ground-item Ring 255 0 named Burn=7 named Ice=42",
			"w:3404 " + ExtendedItem("Ring", 255, 0, "b:2 t:Burn07 t: t:Ice42 t:")},
		{"player-near Aldric Human male",
			NearPlayer("t:Aldric t:Human b:1", "", "", EmptySlots(25), "i:0", "b:0")},
		{"player-near Mira Elf female job Archer hair hex:4861697202 enchant HPBurn enchant Haste pet Wolf",
			NearPlayer("t:Mira t:Elf b:0", "Archer", "hex:4861697202", EmptySlots(25), "i:2 t:HPBurn t:Haste",
				"b:1 t:Wolf t: i:0 i:0 i:0 b:0 i:0 i:0 i:0 i:0 t: i:0 i:0 i:0 i:0 i:0")},
		{"player-full Aldric Human male", FullPlayer("t:Aldric t:Human b:1", "", "", EmptySlots(25))},
		{"player-full Mira Elf female worn 3:Helm01:3:2 job Archer hair Hair02",
			FullPlayer("t:Mira t:Elf b:0", "Archer", "Hair02",
				EmptySlots(3) + " b:1 " + PlayerItem("Helm01", 2, 3) + " " + EmptySlots(21))},
		// Slots in slot order whatever the order given; a grade is optional.
		{"player-near Bran Human male worn 24:Sword01:10 worn 0:Helm01:3:2",
			NearPlayer("t:Bran t:Human b:1", "", "",
				"b:1 " + helmet + " " + EmptySlots(23) + " b:1 " + ExtendedItem("Sword01", 0, 10), "i:0", "b:0")},
	};
	for (const auto& c : cases)
	{
		Bytes built, expected;
		std::string error;
		ASSERT_TRUE(AppData(c.Statement, built, error)) << c.Statement << ": " << error;
		ASSERT_TRUE(AppData("fields " + c.Fields, expected, error)) << c.Fields << ": " << error;
		EXPECT_EQ(built, expected) << c.Statement;
	}
}

TEST(AreaServerRecordBodies, AreOccupantBodiesAndTellAppData)
{
	ServerScript script;
	std::string error;
	ASSERT_TRUE(ParseServerScript("occupant 9 -5 6 0 ground-item Potion 1 5\n"
								  "on CZTellPacket send ZCTellPacket body 01 game-time 30\n",
		script, error))
		<< error;
	Bytes expected;
	ASSERT_TRUE(AppData("fields w:3404 " + ExtendedItem("Potion", 1, 5), expected, error)) << error;
	ASSERT_EQ(script.Options.AfterLogin.size(), 1u);
	// The occupant packet's app data ends with the body.
	const Bytes& occupant = script.Options.AfterLogin[0].AppData;
	ASSERT_GE(occupant.size(), expected.size());
	EXPECT_TRUE(std::equal(expected.begin(), expected.end(), occupant.end() - ptrdiff_t(expected.size())));
	ASSERT_EQ(script.Replies.size(), 1u);
	EXPECT_EQ(script.Replies[0].second.at(0).Body, Bytes{1});
	EXPECT_EQ(script.Replies[0].second.at(0).AppData, (Bytes{0x7A, 0x0D, 30, 0, 0, 0}));
}

TEST(AreaServerRecordBodies, RejectBadArgumentsWithTheLine)
{
	const struct
	{
		const char* Statement;
		const char* Error;
	} cases[] = {
		{"game-time", "game-time takes N"},
		{"game-time 2147483648", "game-time takes N"},
		{"game-time 1 2", "game-time takes N"},
		{"music Dawn", "music takes DAY,... NIGHT,..."},
		{"music Dawn,,Field -", "the day list has an empty song"},
		{"music - Night,", "the night list has an empty song"},
		{"music hex:2 -", "a song takes a word or hex:HEX"},
		{"ground-item Potion 1", "ground-item takes MODEL GRADE TYPE"},
		{"ground-item Potion 256 5", "GRADE takes 0 to 255"},
		{"ground-item Potion 1 x", "TYPE takes a signed 32-bit integer"},
		{"ground-item Potion 1 5 variant", "variant takes a value"},
		{"ground-item Potion 1 5 variant 1 variant 2", "unknown or repeated option variant"},
		{"ground-item Potion 1 5 named Burn=100", "named takes KEY=N (N 0 to 99)"},
		{"ground-item Potion 1 5 named =7", "named takes KEY=N"},
		{"ground-item Potion 1 5 named Burn", "named takes KEY=N"},
		{"ground-item Potion 1 5 colour red", "unknown or repeated option colour"},
		{"player-near Aldric Human", "player-near takes NAME RACE male|female"},
		{"player-near Aldric Human other", "player-near takes NAME RACE male|female"},
		{"player-near Aldric Human male job A job B", "unknown or repeated option job"},
		{"player-near Aldric Human male worn 25:Helm:3", "worn takes SLOT:MODEL:TYPE[:GRADE] (SLOT 0 to 24)"},
		{"player-near Aldric Human male worn 1:Helm", "worn takes SLOT:MODEL:TYPE"},
		{"player-near Aldric Human male worn 1:Helm:3:2:9", "worn takes SLOT:MODEL:TYPE"},
		{"player-near Aldric Human male worn 1::3", "worn takes SLOT:MODEL:TYPE"},
		{"player-near Aldric Human male worn 1:Helm:3:256", "worn takes SLOT:MODEL:TYPE"},
		{"player-near Aldric Human male worn 1:A:3 worn 1:B:3", "worn: slot 1 given twice"},
		{"player-near Aldric Human male pet", "pet takes a value"},
		{"player-full Aldric Human", "player-full takes NAME RACE male|female"},
		{"player-full Aldric Human male pet Wolf", "player-full: unknown or repeated option pet"},
		{"player-full Aldric Human male enchant HPBurn", "the full form has no enchantments"},
		{"player-full Aldric Human male worn 0:A:1 worn 0:B:1", "worn: slot 0 given twice"},
	};
	for (const auto& c : cases)
	{
		ServerScript script;
		std::string error;
		EXPECT_FALSE(ParseServerScript("cipher on\nafter-login ZCTellPacket " + std::string(c.Statement) + "\n", script, error))
			<< c.Statement;
		EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << c.Statement << ": " << error;
		EXPECT_NE(error.find(c.Error), std::string::npos) << c.Statement << ": " << error;
	}
}

TEST(AreaServerRecordBodies, NamedValuesStopAtTheCountByte)
{
	std::string statement = "ground-item Ring 0 0";
	for (int i = 0; i < 127; i++)
		statement += " named K=" + std::to_string(i % 100);
	Bytes built;
	std::string error;
	ASSERT_TRUE(AppData(statement, built, error)) << error;
	EXPECT_EQ(built.at(2 + 9 + 4), 127);
	EXPECT_FALSE(AppData(statement + " named K=1", built, error));
	EXPECT_NE(error.find("at most 127 named values"), std::string::npos) << error;
}
