// The main job's Demo.script: it parses, its occupants stand near the player's start in Base
// and their bodies decode field by field in the record forms the client reads.
#include "ServerScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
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
		int32_t Int() { return int32_t(uint32_t(Unsigned(4))); }
		float Float()
		{
			const uint32_t bits = uint32_t(Unsigned(4));
			float value;
			std::memcpy(&value, &bits, sizeof(value));
			return value;
		}
		// A counted text: the count includes the terminating zero, which must be there.
		std::string Text()
		{
			const int32_t count = Int();
			if (count < 1 || !Have(size_t(count)))
			{
				ADD_FAILURE() << "bad text count " << count << " at " << Cursor;
				return {};
			}
			const std::string text(In.begin() + Cursor, In.begin() + Cursor + count - 1);
			EXPECT_EQ(In[Cursor + count - 1], 0) << "text without its zero at " << Cursor;
			Cursor += size_t(count);
			return text;
		}
		size_t Left() const { return In.size() - Cursor; }

	private:
		bool Have(size_t size)
		{
			if (size <= In.size() - Cursor)
				return true;
			ADD_FAILURE() << "read of " << size << " past the end at " << Cursor;
			Cursor = In.size();
			return false;
		}
		const Bytes& In;
		size_t Cursor = 0;
	};

	struct Occupant
	{
		uint32_t Id = 0;
		int32_t X = 0, Y = 0;
		float Direction = 0;
		Bytes Body;
	};

	std::vector<Occupant> DemoOccupants()
	{
		std::ifstream file(ZOR_DEMO_SCRIPT);
		std::ostringstream text;
		text << file.rdbuf();
		ServerScript script;
		std::string error;
		EXPECT_TRUE(file && ParseServerScript(text.str(), script, error)) << ZOR_DEMO_SCRIPT << ": " << error;
		std::vector<Occupant> occupants;
		for (const OutPacket& packet : script.Options.AfterLogin)
		{
			EXPECT_EQ(packet.Type, PacketType::ZCNewOccupantPacket);
			Occupant occupant;
			BodyReader body(packet.Body);
			EXPECT_TRUE(body.U32(occupant.Id) && body.I32(occupant.X) && body.I32(occupant.Y)
				&& body.F32(occupant.Direction) && body.Left() == 0);
			occupant.Body = packet.AppData;
			occupants.push_back(occupant);
		}
		return occupants;
	}

	const Occupant* OfKind(const std::vector<Occupant>& occupants, int kind)
	{
		for (const Occupant& occupant : occupants)
			if (occupant.Body.size() >= 2 && (occupant.Body[0] | occupant.Body[1] << 8) == kind)
				return &occupant;
		ADD_FAILURE() << "no occupant of kind " << kind;
		return nullptr;
	}
}

TEST(AreaServerDemoScript, PlacesFiveOccupantsNearTheStart)
{
	const std::vector<Occupant> occupants = DemoOccupants();
	ASSERT_EQ(occupants.size(), 5u);
	for (const Occupant& occupant : occupants)
	{
		EXPECT_LE(std::hypot(double(occupant.X - StartX), double(occupant.Y - StartY)), 500.0) << occupant.Id;
		EXPECT_TRUE(std::isfinite(occupant.Direction)) << occupant.Id;
		for (const Occupant& other : occupants)
			EXPECT_TRUE(&other == &occupant || other.Id != occupant.Id) << "id " << occupant.Id << " twice";
	}
}

TEST(AreaServerDemoScript, MonsterAndNpcBodiesReadInTheirForms)
{
	const std::vector<Occupant> occupants = DemoOccupants();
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

TEST(AreaServerDemoScript, StoneBodiesReadInTheirForms)
{
	const std::vector<Occupant> occupants = DemoOccupants();
	if (const Occupant* guard = OfKind(occupants, 3407))
	{
		RecordReader r(guard->Body);
		EXPECT_EQ(r.Word(), 3407);
		EXPECT_EQ(r.Text(), "Northgate"); // display name
		EXPECT_EQ(r.Text(), "GuardStone"); // model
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
