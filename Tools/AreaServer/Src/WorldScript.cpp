/*
 * Statements that fill script.Options.World: the start position, the packets before the bind and
 * the packets tied to a number of moves. Each parses its whole line before it stores anything, so
 * a bad line leaves the options unchanged. AfterMovesStatement turns its short occupant forms into
 * ordinary packets, so the triggers hold nothing but packets.
 */
#include "WorldScript.h"
#include "OccupantService.h"
#include "WorldService.h"

#include <algorithm>
#include <cmath>

namespace AreaTest
{

	namespace
	{
		using Words = std::vector<std::string>;

		// occupant-move ID X Y: a player's move to X, Y with its payload.
		bool ParseOccupantMove(const Words& words, size_t at, OutPacket& packet, std::string& why)
		{
			uint32_t id = 0;
			int32_t x = 0, y = 0;
			if (words.size() != at + 3 || !ParseDecimal(words[at], id) || !ParseDecimal(words[at + 1], x)
				|| !ParseDecimal(words[at + 2], y))
			{
				why = "occupant-move takes ID (32-bit unsigned) X Y (32-bit)";
				return false;
			}
			// The payload is built from the same X and Y as the body, so the two agree.
			packet = MakeNotiMove(id, x, y, 0, RemoteMovePayload(x, y));
			return true;
		}

		bool ParseOccupantOut(const Words& words, size_t at, OutPacket& packet, std::string& why)
		{
			uint32_t id = 0;
			if (words.size() != at + 1 || !ParseDecimal(words[at], id))
			{
				why = "occupant-out takes ID (32-bit unsigned)";
				return false;
			}
			packet = MakeDeleteOccupant(id);
			return true;
		}
	}

	bool StartPositionStatement(const Words& words, ServerScript& script, std::string& why)
	{
		WorldOptions& world = script.Options.World;
		int32_t x = 0, y = 0;
		float direction = 0;
		// from_chars also reads inf and nan as a float, so the direction needs the isfinite test.
		if (words.size() != 4 || !ParseDecimal(words[1], x) || !ParseDecimal(words[2], y)
			|| !ParseDecimal(words[3], direction) || !std::isfinite(direction))
		{
			why = "start-position takes X Y (32-bit) DIR (radians)";
			return false;
		}
		world.StartX = x;
		world.StartY = y;
		world.StartDirection = direction;
		return true;
	}

	bool BeforeBindStatement(const Words& words, ServerScript& script, std::string& why)
	{
		OutPacket packet;
		if (!ParseScriptPacket(words, 1, packet, why))
			return false;
		script.Options.World.BeforeBind.push_back(std::move(packet));
		return true;
	}

	bool AfterMovesStatement(const Words& words, ServerScript& script, std::string& why)
	{
		uint32_t moves = 0;
		if (words.size() < 3 || !ParseDecimal(words[1], moves) || moves == 0)
		{
			why = "after-moves takes N (1 or more), then PACKET, occupant ..., occupant-move ID X Y or occupant-out ID";
			return false;
		}
		OutPacket packet;
		// The short forms start after their keyword, at word 3; a plain packet starts at word 2,
		// because that word is its type.
		const bool parsed = words[2] == "occupant" ? ParseOccupant(words, 3, packet, why)
			: words[2] == "occupant-move"          ? ParseOccupantMove(words, 3, packet, why)
			: words[2] == "occupant-out"           ? ParseOccupantOut(words, 3, packet, why)
												   : ParseScriptPacket(words, 2, packet, why);
		if (!parsed)
			return false;
		std::vector<MoveTrigger>& triggers = script.Options.World.AfterMoves;
		// Lines with the same count share one trigger: two "after-moves 5" lines give one entry
		// with two packets in script order.
		auto trigger = std::find_if(
			triggers.begin(), triggers.end(), [&](const MoveTrigger& listed) { return listed.Moves == moves; });
		if (trigger == triggers.end())
			trigger = triggers.insert(triggers.end(), MoveTrigger{moves, {}});
		trigger->Packets.push_back(std::move(packet));
		return true;
	}

}
