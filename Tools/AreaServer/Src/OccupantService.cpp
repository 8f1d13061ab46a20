/*
 * Statements append packets to one after-login list as the script is read, and PacketsAfterLogin
 * later picks from it what follows a login answer. Occupants go into that same list, which keeps
 * the script's order, and their positions are noted beside it so they can be left out while the
 * lobby is on. Those positions are plain indexes, so the list may only grow at its end.
 */
#include "OccupantService.h"
#include "AppDataFields.h"

#include <algorithm>
#include <cmath>

namespace AreaTest
{

	bool AfterLoginStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why)
	{
		OutPacket packet;
		if (!ParseScriptPacket(words, 1, packet, why))
			return false;
		script.Options.AfterLogin.push_back(std::move(packet));
		return true;
	}

	bool ParseOccupant(const std::vector<std::string>& words, size_t at, OutPacket& packet, std::string& why)
	{
		uint32_t id = 0;
		int32_t x = 0, y = 0;
		float direction = 0;
		if (words.size() < at + 4 || !ParseDecimal(words[at], id) || !ParseDecimal(words[at + 1], x)
			|| !ParseDecimal(words[at + 2], y) || !ParseDecimal(words[at + 3], direction) || !std::isfinite(direction))
		{
			why = "occupant takes ID (32-bit unsigned) X Y (32-bit) DIR (radians), then fields PIECE... or app HEX";
			return false;
		}
		Bytes body;
		size_t consumed = 0;
		if (!ParseAppData(words, at + 4, body, consumed, why))
			return false;
		// With at = 1 the app data starts at words[5]; if it consumes 2 words, the line must have
		// exactly 7.
		if (at + 4 + consumed != words.size())
		{
			why = "occupant takes nothing after its app data";
			return false;
		}
		packet = MakeNewOccupant(id, x, y, direction, std::move(body));
		return true;
	}

	bool OccupantStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why)
	{
		OutPacket packet;
		if (!ParseOccupant(words, 1, packet, why))
			return false;
		// Taken before the push, so the index is that of the packet about to be added.
		script.Options.World.OccupantIndexes.push_back(script.Options.AfterLogin.size());
		script.Options.AfterLogin.push_back(std::move(packet));
		return true;
	}

	std::vector<const OutPacket*> PacketsAfterLogin(int result, const LoginAnswer& answer, const ServerOptions& options)
	{
		std::vector<const OutPacket*> packets;
		if (result != LoginCode::Success || answer.Close)
			return packets;
		const std::vector<size_t>& occupants = options.World.OccupantIndexes;
		// The pointers reach into options.AfterLogin and hold only while that list is unchanged.
		for (size_t i = 0; i < options.AfterLogin.size(); i++)
			if (!options.Lobby.Enabled || std::find(occupants.begin(), occupants.end(), i) == occupants.end())
				packets.push_back(&options.AfterLogin[i]);
		return packets;
	}

}
