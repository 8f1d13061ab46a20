/*
 * Turns a lobby character into the packets that open its stay in the world, and converts movement
 * between raw bytes and values. EnterWorld passes the character through OwnPlayerOf for the bind,
 * while ReadMoveRequest and RemoteMovePayload handle the incoming and outgoing sides of a move. No
 * state is kept between calls: the caller counts the moves and passes the number to
 * PacketsAfterMoves.
 */
#include "WorldService.h"
#include "MessageFields.h"

#include <cstring>

namespace AreaTest
{

	namespace
	{
		constexpr float RemoteGroundSpeed = 580.0f;

		int32_t IntAt(const Bytes& bytes, size_t at)
		{
			// Assembles four bytes, lowest first: 44 02 00 00 in hex gives 580. There is no bounds
			// check, so the caller must know that at + 4 lies within the bytes.
			uint32_t value = 0;
			for (size_t i = 0; i < 4; i++)
				value |= uint32_t(bytes[at + i]) << (8 * i);
			return int32_t(value);
		}

		int32_t FloatBits(float value)
		{
			// Copying the bytes keeps the exact bit pattern, where a cast would convert the
			// number: 580.0f becomes 0x44110000, not 580.
			int32_t bits;
			std::memcpy(&bits, &value, sizeof(bits));
			return bits;
		}
	}

	OwnPlayer OwnPlayerOf(const LobbyCharacter& character)
	{
		OwnPlayer player;
		player.Name = character.Name;
		player.Race = character.Race;
		player.Male = character.Male;
		player.Job = character.Job;
		player.Hair = character.Hair;
		player.Castle = character.Castle;
		player.Level = character.Level;
		// Places outside the Worn array are skipped; if two items name the same place, the later
		// one stays.
		for (const LobbyEquip& equip : character.Equipment)
			if (equip.Place >= 0 && size_t(equip.Place) < player.Worn.size())
				player.Worn[size_t(equip.Place)] = OwnWornItem{equip.Model, 0, 0};
		return player;
	}

	std::vector<OutPacket> EnterWorld(const LobbyCharacter& character, const ServerOptions& options)
	{
		const WorldOptions& world = options.World;
		std::vector<OutPacket> packets = world.BeforeBind;
		packets.push_back(MakeBindOccu(OwnAvatarId, OwnPlayerAppData(OwnPlayerOf(character))));
		packets.push_back(MakeAvatarActivate(OwnAvatarId, world.Map, world.StartX, world.StartY, world.StartDirection));
		// The indexes point into AfterLogin, and one past its end is passed over without an error.
		for (size_t index : world.OccupantIndexes)
			if (index < options.AfterLogin.size())
				packets.push_back(options.AfterLogin[index]);
		return packets;
	}

	MoveRequest ReadMoveRequest(const ReceivedPacket& packet)
	{
		MoveRequest move;
		move.Session = packet.Session;
		BodyReader body(packet.Body);
		// The && chain stops at the first field that can't be read, so the fields after it keep
		// their initial values.
		move.BodyComplete =
			body.U16(move.Sequence) && body.I32(move.X) && body.I32(move.Y) && body.F32(move.Direction);
		const Bytes& payload = packet.AppData;
		move.AppDataLength = payload.size();
		// The size test has to come first, since the id is read from the first two bytes. A
		// payload refused here, or a jump that is too short, leaves Kind and Z untouched, though
		// AppDataLength is already set.
		if (payload.size() < MovePayload::MoveSize || (payload[0] | payload[1] << 8) != MovePayload::Id)
			return move;
		const uint8_t kind = payload[MovePayload::KindOffset];
		if (kind == MovePayload::Move || (kind == MovePayload::Jump && payload.size() >= MovePayload::JumpSize))
		{
			move.Kind = kind;
			move.Z = IntAt(payload, 2);
		}
		return move;
	}

	Bytes RemoteMovePayload(int32_t x, int32_t y)
	{
		Bytes bytes;
		RecordWriter out{bytes};
		out.Word(MovePayload::Id);
		out.Int(0); // Z
		out.Int(0); // the sender's clock
		for (int i = 0; i < 6; i++) // two rotations
			out.Int(0);
		out.Int(x); // predicted
		out.Int(y);
		out.Int(0);
		out.Byte(MovePayload::Move);
		out.Int(FloatBits(RemoteGroundSpeed));
		out.Int(0); // game value
		return bytes;
	}

	std::vector<const OutPacket*> PacketsAfterMoves(size_t moves, const WorldOptions& world)
	{
		// The count must match exactly, so a trigger for 3 gives nothing at move 4. Triggers with
		// the same count add their packets in script order. The pointers lead into
		// world.AfterMoves and hold only while that list is unchanged.
		std::vector<const OutPacket*> packets;
		for (const MoveTrigger& trigger : world.AfterMoves)
			if (trigger.Moves == moves)
				for (const OutPacket& packet : trigger.Packets)
					packets.push_back(&packet);
		return packets;
	}

}
