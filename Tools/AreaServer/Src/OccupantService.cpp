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

	bool OccupantStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why)
	{
		uint32_t id = 0;
		int32_t x = 0, y = 0;
		float direction = 0;
		if (words.size() < 5 || !ParseDecimal(words[1], id) || !ParseDecimal(words[2], x) || !ParseDecimal(words[3], y)
			|| !ParseDecimal(words[4], direction) || !std::isfinite(direction))
		{
			why = "occupant takes ID (32-bit unsigned) X Y (32-bit) DIR (radians), then fields PIECE... or app HEX";
			return false;
		}
		Bytes body;
		size_t consumed = 0;
		if (!ParseAppData(words, 5, body, consumed, why))
			return false;
		if (5 + consumed != words.size())
		{
			why = "occupant takes nothing after its app data";
			return false;
		}
		script.Options.AfterLogin.push_back(MakeNewOccupant(id, x, y, direction, std::move(body)));
		return true;
	}

	std::span<const OutPacket> PacketsAfterLogin(int result, const LoginAnswer& answer, const ServerOptions& options)
	{
		if (result != LoginCode::Success || answer.Close)
			return {};
		return options.AfterLogin;
	}

}
