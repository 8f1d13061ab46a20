#include "OccupantService.h"
#include "AppDataFields.h"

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
		WorldOptions& world = script.Options.World;
		world.Occupants.push_back(std::move(packet));
		world.OccupantPlaces.push_back(script.Options.AfterLogin.size());
		return true;
	}

	std::vector<const OutPacket*> PacketsAfterLogin(int result, const LoginAnswer& answer, const ServerOptions& options)
	{
		std::vector<const OutPacket*> packets;
		if (result != LoginCode::Success || answer.Close)
			return packets;
		const WorldOptions& world = options.World;
		const bool withOccupants = !options.Lobby.Enabled;
		size_t occupant = 0;
		auto occupantsBefore = [&](size_t place) {
			for (; withOccupants && occupant < world.Occupants.size(); occupant++)
			{
				const size_t at = occupant < world.OccupantPlaces.size() ? world.OccupantPlaces[occupant] : SIZE_MAX;
				if (at > place)
					return;
				packets.push_back(&world.Occupants[occupant]);
			}
		};
		for (size_t i = 0; i < options.AfterLogin.size(); i++)
		{
			occupantsBefore(i);
			packets.push_back(&options.AfterLogin[i]);
		}
		occupantsBefore(SIZE_MAX);
		return packets;
	}

}
