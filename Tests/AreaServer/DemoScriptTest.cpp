// The main job's Demo.script: it parses, its occupants stand near the player's start in Base,
// their bodies decode field by field in the record forms the client reads, and every model
// they name is in the game's model cache.
#include "ServerScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace AreaTest;

namespace
{
	// The centre of tile 36-54, where the main job's player starts.
	constexpr int32_t StartX = -227584, StartY = 942848;

	// Little-endian fields of a record body; every read past the end fails the test.
	class RecordReader
	{
	public:
		explicit RecordReader(const Bytes& bytes) : In(bytes) {}

		// Puts the first byte lowest: 49 0D gives 0x49 + 0x0D * 256 = 3401. A read that doesn't
		// fit returns 0 after recording the failure, so callers carry on without checks of their
		// own.
		uint64_t Unsigned(size_t size)
		{
			if (!Have(size))
				return 0;
			uint64_t value = 0;
			for (size_t i = 0; i < size; i++)
				value |= uint64_t(In[Cursor + i]) << (8 * i);
			Cursor += size;
			return value;
		}
		int Byte() { return int(Unsigned(1)); }
		int Word() { return int(Unsigned(2)); }
		// Going through uint32_t keeps the 32 bits as they are, so FF FF FF FF reads as -1.
		int32_t Int() { return int32_t(uint32_t(Unsigned(4))); }
		float Float()
		{
			const uint32_t bits = uint32_t(Unsigned(4));
			float value;
			// Copies the bit pattern instead of converting the number: bytes 00 00 C0 3F form
			// 0x3FC00000, which is 1.5f.
			std::memcpy(&value, &bits, sizeof(value));
			return value;
		}
		// A counted text: the count includes the terminating zero, which must be there.
		std::string Text()
		{
			const int32_t count = Int();
			// The sign is tested before the cast to size_t, since a negative count would turn into
			// a huge size. A failed Int() gives 0 and ends here too.
			if (count < 1 || !Have(size_t(count)))
			{
				ADD_FAILURE() << "bad text count " << count << " at " << Cursor;
				return {};
			}
			// Leaves out the closing zero: Wolf is stored with count 5 and yields four characters,
			// while the cursor still moves by all five.
			const std::string text(In.begin() + Cursor, In.begin() + Cursor + count - 1);
			EXPECT_EQ(In[Cursor + count - 1], 0) << "text without its zero at " << Cursor;
			Cursor += size_t(count);
			return text;
		}
		size_t Left() const { return In.size() - Cursor; }

	private:
		// Subtracting from the size can't wrap, because Cursor never passes the end. A failed read
		// moves the cursor to the end, so later reads fail as well and loops driven by a count
		// read 0 and stop.
		bool Have(size_t size)
		{
			if (size <= In.size() - Cursor)
				return true;
			ADD_FAILURE() << "read of " << size << " past the end at " << Cursor;
			Cursor = In.size();
			return false;
		}
		// Only a reference is kept, so the bytes must outlive the reader; don't construct one from
		// a temporary.
		const Bytes& In;
		size_t Cursor = 0;
	};

	// The first four values come from the packet's Body, but this Body holds the packet's AppData,
	// which is the record that starts with the kind word.
	struct Occupant
	{
		uint32_t Id = 0;
		int32_t X = 0, Y = 0;
		float Direction = 0;
		Bytes Body;
	};

	// A file that can't be opened fails the test and gives an empty string; the caller still
	// continues.
	std::string FileText(const char* path)
	{
		std::ifstream file(path);
		std::ostringstream text;
		text << file.rdbuf();
		EXPECT_TRUE(file) << path;
		return text.str();
	}

	std::vector<OutPacket> DemoPackets()
	{
		ServerScript script;
		std::string error;
		EXPECT_TRUE(ParseServerScript(FileText(ZOR_DEMO_SCRIPT), script, error)) << ZOR_DEMO_SCRIPT << ": " << error;
		return script.Options.AfterLogin;
	}

	// Keeps the script's order but skips other packet types, so an index here is not an index into
	// AfterLogin.
	std::vector<Occupant> DemoOccupants()
	{
		std::vector<Occupant> occupants;
		for (const OutPacket& packet : DemoPackets())
		{
			if (packet.Type != PacketType::ZCNewOccupantPacket)
				continue;
			Occupant occupant;
			BodyReader body(packet.Body);
			// The && chain reads the values in the order they are stored, and Left() == 0 then
			// rejects a body with extra bytes.
			EXPECT_TRUE(body.U32(occupant.Id) && body.I32(occupant.X) && body.I32(occupant.Y)
				&& body.F32(occupant.Direction) && body.Left() == 0);
			occupant.Body = packet.AppData;
			occupants.push_back(occupant);
		}
		return occupants;
	}

	// Returns the first match as a pointer into the caller's vector, so that vector must stay
	// alive and unchanged while the pointer is used. If none matches, the test fails and the
	// result is null.
	const Occupant* OfKind(const std::vector<Occupant>& occupants, int kind)
	{
		for (const Occupant& occupant : occupants)
			if (occupant.Body.size() >= 2 && (occupant.Body[0] | occupant.Body[1] << 8) == kind)
				return &occupant;
		ADD_FAILURE() << "no occupant of kind " << kind;
		return nullptr;
	}
}

TEST(AreaServerDemoScript, PlacesItsOccupantsNearTheStart)
{
	const std::vector<Occupant> occupants = DemoOccupants();
	ASSERT_EQ(occupants.size(), 11u);
	// Ids must run from 7001 to 7011 in script order; other tests pick occupants by id or by index
	// and rely on this.
	for (size_t i = 0; i < occupants.size(); i++)
		EXPECT_EQ(occupants[i].Id, 7001 + i);
	for (const Occupant& occupant : occupants)
	{
		EXPECT_LE(std::hypot(double(occupant.X - StartX), double(occupant.Y - StartY)), 500.0) << occupant.Id;
		EXPECT_TRUE(std::isfinite(occupant.Direction)) << occupant.Id;
		for (const Occupant& other : occupants)
			EXPECT_TRUE(&other == &occupant || other.Id != occupant.Id) << "id " << occupant.Id << " twice";
	}
}

// Fields have no tags, so each read depends on the widths before it, and one wrong width shifts
// all that follow. The final Left() check catches fields added at the end.
TEST(AreaServerDemoScript, MonsterAndNpcBodiesReadInTheirForms)
{
	const std::vector<Occupant> occupants = DemoOccupants();
	// Testing with if instead of an assertion lets the second record be checked even when the
	// first is absent.
	if (const Occupant* monster = OfKind(occupants, 3401))
	{
		RecordReader r(monster->Body);
		EXPECT_EQ(r.Word(), 3401);
		EXPECT_EQ(r.Byte(), 0); // script byte
		EXPECT_EQ(r.Text(), "Wolf"); // model
		EXPECT_EQ(r.Text(), "Vargr"); // display name
		EXPECT_EQ(r.Int(), 3); // skin
		EXPECT_EQ(r.Float(), 1.5f); // scale
		EXPECT_EQ(r.Int(), 480); // Z
		EXPECT_EQ(r.Int(), 12); // level
		EXPECT_EQ(r.Int(), 0); // enchantments
		EXPECT_EQ(r.Left(), 0u);
	}
	if (const Occupant* npc = OfKind(occupants, 3402))
	{
		RecordReader r(npc->Body);
		EXPECT_EQ(r.Word(), 3402);
		EXPECT_EQ(r.Byte(), 0);
		EXPECT_EQ(r.Byte(), 0);
		EXPECT_EQ(r.Text(), "Merchant"); // model
		EXPECT_EQ(r.Text(), "Tamsin"); // display name
		EXPECT_EQ(r.Int(), 480); // Z
		EXPECT_EQ(r.Text(), ""); // script text
		EXPECT_EQ(r.Float(), 1.0f); // scale
		EXPECT_EQ(r.Left(), 0u);
	}
}

// In both of these forms the display name comes before the model, the reverse of kinds 3401 and
// 3402.
TEST(AreaServerDemoScript, StoneBodiesReadInTheirForms)
{
	const std::vector<Occupant> occupants = DemoOccupants();
	if (const Occupant* guard = OfKind(occupants, 3407))
	{
		RecordReader r(guard->Body);
		EXPECT_EQ(r.Word(), 3407);
		EXPECT_EQ(r.Text(), "Northgate"); // display name
		EXPECT_EQ(r.Text(), "TidalWaveGateStone"); // model
		EXPECT_EQ(r.Int(), 480); // Z
		EXPECT_EQ(r.Int(), 1); // war state: none
		EXPECT_EQ(r.Text(), "Ravens"); // owner clan
		EXPECT_EQ(r.Int(), 40); // gauge
		EXPECT_EQ(r.Int(), 100); // gauge max
		EXPECT_EQ(r.Left(), 0u);
	}
	if (const Occupant* match = OfKind(occupants, 3409))
	{
		RecordReader r(match->Body);
		EXPECT_EQ(r.Word(), 3409);
		EXPECT_EQ(r.Text(), "Arena"); // display name
		EXPECT_EQ(r.Text(), "MatchStone"); // model
		EXPECT_EQ(r.Int(), 480); // Z
		EXPECT_EQ(r.Text(), "Match"); // script text
		EXPECT_EQ(r.Text(), "BlueDragon"); // team
		EXPECT_EQ(r.Text(), "Azure"); // team title
		EXPECT_EQ(r.Int(), 100); // gauge
		EXPECT_EQ(r.Int(), 100); // gauge max
		EXPECT_EQ(r.Left(), 0u);
	}
}

// ReadNearPlayer walks the same layout up to the worn slots, so a change of the form must be made
// in both places.
TEST(AreaServerDemoScript, PlayerBodyReadsInTheNearPlayerForm)
{
	const std::vector<Occupant> occupants = DemoOccupants();
	const Occupant* player = OfKind(occupants, 3400);
	ASSERT_TRUE(player);
	RecordReader r(player->Body);
	EXPECT_EQ(r.Word(), 3400);
	EXPECT_EQ(r.Byte(), 1); // alive
	EXPECT_EQ(r.Text(), "Aldric"); // name
	EXPECT_EQ(r.Text(), "Human"); // race
	EXPECT_EQ(r.Byte(), 1); // male
	EXPECT_EQ(r.Text(), "Warrior"); // job
	EXPECT_EQ(r.Int(), 0); // grade
	EXPECT_EQ(r.Byte(), 0); // not transformed
	for (const char* field : {"match text", "team", "alias", "castle", "clan", "clan title"})
		EXPECT_EQ(r.Text(), "") << field;
	EXPECT_EQ(r.Text(), "Hair01#FF8000"); // hair with its colour
	EXPECT_EQ(r.Text(), ""); // appearances
	EXPECT_EQ(r.Text(), "");
	EXPECT_EQ(r.Int(), 0); // alignment
	EXPECT_EQ(r.Byte(), 1); // alignment shown
	EXPECT_EQ(r.Byte(), 1); // armed
	EXPECT_EQ(r.Byte(), 0); // running
	EXPECT_EQ(r.Byte(), 0); // PK
	EXPECT_EQ(r.Byte(), 0); // booth state
	EXPECT_EQ(r.Text(), ""); // booth title
	EXPECT_EQ(r.Byte(), 0); // booth flag
	EXPECT_EQ(r.Int(), 480); // Z
	// Each slot begins with a flag byte, and a nonzero flag is followed by an item record. This
	// player wears nothing, so the slots take exactly 25 bytes.
	for (int slot = 0; slot < 25; slot++)
		EXPECT_EQ(r.Byte(), 0) << "worn slot " << slot;
	EXPECT_EQ(r.Int(), 0); // enchantments
	EXPECT_EQ(r.Int(), 0); // play mode
	EXPECT_EQ(r.Int(), 1); // war state: none
	EXPECT_EQ(r.Byte(), 0); // clan master
	EXPECT_EQ(r.Byte(), 0); // clan member
	EXPECT_EQ(r.Text(), ""); // monster form
	EXPECT_EQ(r.Int(), 0); // skipped
	EXPECT_EQ(r.Int(), 0); // PK points
	EXPECT_EQ(r.Byte(), 0); // PvP
	EXPECT_EQ(r.Byte(), 0); // no pet follows
	EXPECT_EQ(r.Left(), 0u);
}

namespace
{
	// The result is -1 for a body too short to hold a kind word, which can't equal a real kind
	// since those are 0 to 65535.
	int KindOf(const Bytes& body)
	{
		return body.size() >= 2 ? body[0] | body[1] << 8 : -1;
	}

	struct WornItem
	{
		int Slot = 0;
		std::string Model;
		int32_t Type = 0;
	};

	struct PlayerLook
	{
		std::string Race, Hair;
		bool Male = false;
		std::vector<WornItem> Worn;
	};

	// An item in the extended form: its model, type and variant (-1: none).
	struct ExtendedItem
	{
		std::string Model;
		int Grade = 0;
		int32_t Type = 0;
		int32_t Variant = -1;
	};

	// Must consume exactly one item, even the values it discards, because in a player record the
	// next slot's flag follows directly.
	ExtendedItem ReadExtendedItem(RecordReader& r)
	{
		ExtendedItem item;
		r.Text(); // name
		r.Int(); // value 1
		// Each named value is a pair of texts, so the count byte stands for twice as many reads.
		for (int named = r.Byte(); named > 0; named--)
		{
			r.Text();
			r.Text();
		}
		item.Model = r.Text();
		r.Text(); // display name
		r.Int();
		item.Grade = r.Byte();
		item.Type = r.Int();
		for (int i = 0; i < 3; i++) // Z, values 3 and 4
			r.Int();
		for (int32_t pickups = r.Int(); pickups > 0; pickups--)
			r.Text();
		// The variant is stored only behind a nonzero flag; otherwise no bytes follow for it and
		// Variant keeps -1. The next flag works the same way for a value that is dropped.
		if (r.Byte())
			item.Variant = r.Int();
		if (r.Byte())
			r.Int();
		return item;
	}

	// Reads only as far as the 25 worn slots and leaves the rest of the record unread, so it makes
	// no check of the end.
	PlayerLook ReadNearPlayer(const Bytes& body)
	{
		RecordReader r(body);
		PlayerLook look;
		EXPECT_EQ(r.Word(), 3400);
		r.Byte();
		r.Text();
		look.Race = r.Text();
		look.Male = r.Byte() != 0;
		r.Text();
		r.Int();
		r.Byte();
		for (int i = 0; i < 6; i++)
			r.Text();
		look.Hair = r.Text();
		r.Text();
		r.Text();
		r.Int();
		for (int i = 0; i < 5; i++)
			r.Byte();
		r.Text();
		r.Byte();
		r.Int();
		for (int slot = 0; slot < 25; slot++)
			if (r.Byte())
			{
				const ExtendedItem item = ReadExtendedItem(r);
				look.Worn.push_back({slot, item.Model, item.Type});
			}
		return look;
	}

	// The names of the model cache of the game's ini.
	std::set<std::string> ModelCacheNames()
	{
		const std::string ini = FileText(ZOR_GAME_INI);
		std::set<std::string> names;
		// Captures the quoted name after each Model=(Name= in the ini text. The set drops repeated
		// names.
		const std::regex line("Model=\\(Name=\"([^\"]+)\"");
		for (auto it = std::sregex_iterator(ini.begin(), ini.end(), line); it != std::sregex_iterator(); ++it)
			names.insert((*it)[1].str());
		return names;
	}

	// The attachment names a worn item is equipped under (its body item, slot 2, is a mesh).
	std::vector<std::string> AttachmentNames(const PlayerLook& look, const WornItem& item)
	{
		// Joins the model, the first letter of the race and M or F: a model Helm on a Human male
		// becomes HelmHM.
		const std::string sexed = item.Model + look.Race.substr(0, 1) + (look.Male ? "M" : "F");
		switch (item.Slot)
		{
		case 1:
			return {sexed};
		case 3:
			// A pair needs a left and a right model, such as GloveHML and GloveHMR for Glove on a
			// Human male; type 22 has only the left one.
			return item.Type == 22 ? std::vector<std::string>{sexed + "L"} : std::vector<std::string>{sexed + "L", sexed + "R"};
		case 4:
			return {sexed + "R"};
		case 5:
			return {sexed + "L"};
		case 8:
			return {item.Type == 10 ? sexed : item.Model};
		case 9:
			return {item.Type == 38 ? sexed : item.Model};
		default:
			return {};
		}
	}
}

namespace
{
	ServerScript DemoScript()
	{
		ServerScript script;
		std::string error;
		EXPECT_TRUE(ParseServerScript(FileText(ZOR_DEMO_SCRIPT), script, error)) << error;
		return script;
	}

	// The lobby character that starts play: its look as the bind's record gives it.
	PlayerLook StartingCharacter(const ServerScript& script)
	{
		// The lobby record supplies no item type here, so Type is 0 and AttachmentNames takes the
		// plain model for slots 8 and 9 and both sides for slot 3. Hair stays empty.
		PlayerLook look;
		const std::vector<LobbyCharacter>& characters = script.Options.Lobby.Characters;
		EXPECT_GE(characters.size(), 1u);
		if (characters.empty())
			return look;
		const LobbyCharacter& kaelen = characters.front();
		EXPECT_EQ(kaelen.Name, "Kaelen");
		look.Race = kaelen.Race;
		look.Male = kaelen.Male;
		for (const LobbyEquip& equip : kaelen.Equipment)
			look.Worn.push_back({equip.Place, equip.Model, 0});
		return look;
	}
}

TEST(AreaServerDemoScript, TheLobbyStartsKaelenAtTheTileCentreAndTheFirstMoveBringsTheGameTimeAndMusic)
{
	const ServerScript script = DemoScript();
	ASSERT_EQ(script.Options.Lobby.Characters.size(), 2u);
	const PlayerLook own = StartingCharacter(script);
	EXPECT_EQ(own.Race, "Human");
	EXPECT_TRUE(own.Male);
	EXPECT_EQ(own.Worn.size(), 3u);
	EXPECT_EQ(script.Options.World.StartX, StartX);
	EXPECT_EQ(script.Options.World.StartY, StartY);

	// Points into script, which lives until the test ends. If several triggers had Moves equal to
	// 1, the last would be used.
	const MoveTrigger* first = nullptr;
	for (const MoveTrigger& trigger : script.Options.World.AfterMoves)
		if (trigger.Moves == 1)
			first = &trigger;
	ASSERT_NE(first, nullptr);
	ASSERT_EQ(first->Packets.size(), 2u);
	const OutPacket& time = first->Packets[0];
	const OutPacket& music = first->Packets[1];
	EXPECT_EQ(time.Type, PacketType::ZCTellPacket);
	EXPECT_EQ(music.Type, PacketType::ZCTellPacket);
	RecordReader t(time.AppData);
	EXPECT_EQ(t.Word(), 3450);
	// The value fits a count of hours: 8650 = 360 * 24 + 10, one full year of 360 days and ten
	// hours.
	EXPECT_EQ(t.Int(), 8650); // year 2, month 1, day 1, hour 10
	EXPECT_EQ(t.Left(), 0u);
	RecordReader m(music.AppData);
	EXPECT_EQ(m.Word(), 22001);
	// The two lists follow each other, each with its own count: 3 and three texts, then 2 and two
	// texts. A wrong count ends the test before its texts are read.
	for (const std::vector<std::string>& songs :
		{std::vector<std::string>{"Bervold-Morning", "Bervold-Fields", "Bervold-Market"},
			std::vector<std::string>{"Bervold-Moonrise", "Bervold-Lanterns"}})
	{
		ASSERT_EQ(m.Int(), int32_t(songs.size()));
		for (const std::string& song : songs)
			EXPECT_EQ(m.Text(), song);
	}
	EXPECT_EQ(m.Left(), 0u);
}

TEST(AreaServerDemoScript, ThePlayersWearAHelmetAPairAGauntletAndABodyInBothSexes)
{
	std::vector<PlayerLook> looks;
	// Occupant 7005 is left out because the rest of the test expects worn items on each player it
	// keeps.
	for (const Occupant& occupant : DemoOccupants())
		if (KindOf(occupant.Body) == 3400 && occupant.Id != 7005)
			looks.push_back(ReadNearPlayer(occupant.Body));
	ASSERT_EQ(looks.size(), 2u);
	EXPECT_NE(looks[0].Male, looks[1].Male);
	for (const PlayerLook& look : looks)
	{
		SCOPED_TRACE(look.Race + (look.Male ? " male" : " female"));
		EXPECT_NE(look.Hair.find('#'), std::string::npos);
		std::vector<int> slots;
		// Packs slot and type into one number, with the type kept only for slot 8: slot 8 with
		// type 10 gives 810, slot 3 gives 300. The order is fixed because ReadNearPlayer visits
		// slots upwards.
		for (const WornItem& item : look.Worn)
			slots.push_back(item.Slot * 100 + (item.Slot == 8 ? item.Type : 0));
		EXPECT_EQ(slots, (std::vector<int>{100, 200, 300, 810}));
	}
}

TEST(AreaServerDemoScript, EveryModelTheDemoNamesIsInTheModelCache)
{
	const std::set<std::string> cache = ModelCacheNames();
	const PlayerLook own = StartingCharacter(DemoScript());
	std::vector<std::string> missing;
	// Collects missing names instead of failing at once, so a single run lists them all with the
	// occupant's id. Id 0 marks the lobby character.
	auto need = [&](const std::string& name, int id) {
		if (!cache.count(name))
			missing.push_back(std::to_string(id) + " " + name);
	};
	for (const Occupant& occupant : DemoOccupants())
	{
		RecordReader r(occupant.Body);
		switch (r.Word())
		{
		case 3400:
		{
			const PlayerLook look = ReadNearPlayer(occupant.Body);
			// Cuts the colour off: Hair01#FF8000 is looked up as Hair01. Without a # find gives
			// npos and the whole text is used.
			need(look.Hair.substr(0, look.Hair.find('#')), int(occupant.Id));
			for (const WornItem& item : look.Worn)
				for (const std::string& name : AttachmentNames(look, item))
					need(name, int(occupant.Id));
			break;
		}
		case 3401:
			r.Byte();
			need(r.Text(), int(occupant.Id));
			break;
		case 3402:
			r.Byte();
			r.Byte();
			need(r.Text(), int(occupant.Id));
			break;
		case 3404:
		{
			// The plain model, else with the variant's letter and "M".
			const ExtendedItem item = ReadExtendedItem(r);
			// Used only if the plain model isn't cached: a model Sword with variant 1 is then
			// looked up as SwordHM, and with no variant as SwordM.
			const char* suffix = item.Variant == 1 ? "H" : item.Variant == 2 ? "N" : item.Variant == 4 ? "T" : "";
			need(cache.count(item.Model) ? item.Model : item.Model + suffix + "M", int(occupant.Id));
			EXPECT_EQ(r.Left(), 0u) << occupant.Id;
			break;
		}
		case 3409:
			r.Text();
			need(r.Text(), int(occupant.Id));
			break;
		default:
			break;
		}
	}
	for (const WornItem& item : own.Worn)
		for (const std::string& name : AttachmentNames(own, item))
			need(name, 0);
	EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(AreaServerDemoScript, TheSecondMonsterCarriesTheBurnEnchantment)
{
	const std::vector<Occupant> occupants = DemoOccupants();
	ASSERT_GE(occupants.size(), 8u);
	// Index 7 is occupant 7008, given the consecutive ids checked above; the size assertion keeps
	// the index in range.
	RecordReader r(occupants[7].Body);
	EXPECT_EQ(r.Word(), 3401);
	EXPECT_EQ(r.Byte(), 0);
	EXPECT_EQ(r.Text(), "Wolf");
	EXPECT_EQ(r.Text(), "Fenrir");
	EXPECT_EQ(r.Int(), 3); // skin
	EXPECT_EQ(r.Float(), 1.0f);
	EXPECT_EQ(r.Int(), 480);
	EXPECT_EQ(r.Int(), 14);
	// The count of enchantments, followed by that many texts; the first monster has 0 here and its
	// record ends at once.
	EXPECT_EQ(r.Int(), 1);
	EXPECT_EQ(r.Text(), "HPBurn");
	EXPECT_EQ(r.Left(), 0u);
}
