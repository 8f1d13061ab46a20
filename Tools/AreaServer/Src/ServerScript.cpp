#include "ServerScript.h"

#include <charconv>
#include <sstream>

namespace AreaTest
{

	namespace
	{
		bool ParseNumber(const std::string& word, uint64_t max, uint64_t& value)
		{
			const char* end = word.data() + word.size();
			const auto [ptr, ec] = std::from_chars(word.data(), end, value);
			return ec == std::errc() && ptr == end && value <= max;
		}

		bool ParseSwitch(const std::string& word, bool& value)
		{
			if (word == "on")
				value = true;
			else if (word == "off")
				value = false;
			else
				return false;
			return true;
		}

		bool ParseHex(const std::string& word, Bytes& bytes)
		{
			if (word.size() % 2)
				return false;
			bytes.clear();
			for (size_t i = 0; i < word.size(); i += 2)
			{
				uint8_t byte;
				const auto [ptr, ec] = std::from_chars(word.data() + i, word.data() + i + 2, byte, 16);
				if (ec != std::errc() || ptr != word.data() + i + 2)
					return false;
				bytes.push_back(byte);
			}
			return true;
		}

		// TYPE [body HEX] [app HEX], starting at words[at].
		bool ParsePacket(const std::vector<std::string>& words, size_t at, OutPacket& packet, std::string& why)
		{
			if (at >= words.size() || !ParsePacketType(words[at], packet.Type))
			{
				why = "packet type expected";
				return false;
			}
			for (size_t i = at + 1; i < words.size(); i += 2)
			{
				Bytes* target = words[i] == "body" ? &packet.Body : words[i] == "app" ? &packet.AppData : nullptr;
				if (!target || i + 1 >= words.size() || !ParseHex(words[i + 1], *target))
				{
					why = "expected body HEX or app HEX after the packet type";
					return false;
				}
			}
			if (packet.Body.size() > 0xFFFF)
			{
				why = "body longer than 65535 bytes";
				return false;
			}
			return true;
		}

		bool ParseLine(const std::vector<std::string>& words, ServerScript& script, std::string& why)
		{
			ServerOptions& options = script.Options;
			const std::string& key = words[0];
			const size_t count = words.size();
			uint64_t number = 0;

			auto oneSwitch = [&](bool& value) {
				if (count != 2 || !ParseSwitch(words[1], value))
				{
					why = key + " takes on or off";
					return false;
				}
				return true;
			};
			auto oneNumber = [&](uint64_t max) {
				if (count != 2 || !ParseNumber(words[1], max, number))
				{
					why = key + " takes a number up to " + std::to_string(max);
					return false;
				}
				return true;
			};

			if (key == "cipher")
				return oneSwitch(options.Cipher);
			if (key == "silent")
				return oneSwitch(options.Silent);
			if (key == "one-byte-pieces")
				return oneSwitch(options.OneBytePieces);
			if (key == "garbage-handshake")
				return oneSwitch(options.GarbageHandshake);
			if (key == "close-after-handshake-bytes")
			{
				if (!oneNumber(HandshakeTextSize - 1))
					return false;
				options.CloseAfterHandshakeBytes = int(number);
				return true;
			}
			if (key == "server-time")
			{
				if (!oneNumber(0x7FFFFFFF))
					return false;
				options.ServerTime = int32_t(number);
				return true;
			}
			if (key == "max-app-data")
			{
				if (!oneNumber(0x3FFFFFFF))
					return false;
				options.MaxAppDataLength = uint32_t(number);
				return true;
			}
			if (key == "connection-id")
			{
				uint64_t first, second;
				if (count != 3 || !ParseNumber(words[1], 0xFFFF, first) || !ParseNumber(words[2], 0xFFFF, second))
				{
					why = "connection-id takes two numbers up to 65535";
					return false;
				}
				options.Connection = {uint16_t(first), uint16_t(second)};
				return true;
			}
			if (key == "move-grants")
			{
				if (count == 2 && words[1] == "grant")
					options.MoveGrants = MoveGrantMode::Grant;
				else if (count == 2 && words[1] == "none")
					options.MoveGrants = MoveGrantMode::None;
				else if (count == 2 && words[1] == "outside-window")
					options.MoveGrants = MoveGrantMode::OutsideWindow;
				else
				{
					why = "move-grants takes grant, none or outside-window";
					return false;
				}
				return true;
			}
			if (key == "connect-answer" || key == "temp-connect-answer" || key == "on-connect")
			{
				OutPacket packet;
				if (!ParsePacket(words, 1, packet, why))
					return false;
				if (key == "on-connect")
					options.OnConnect.push_back(std::move(packet));
				else
				{
					auto& answers = key == "connect-answer" ? options.ConnectAnswer : options.TempConnectAnswer;
					if (!answers)
						answers.emplace();
					answers->push_back(std::move(packet));
				}
				return true;
			}
			if (key == "on-close")
			{
				if (count != 2 || words[1] != "exit")
				{
					why = "on-close takes exit";
					return false;
				}
				script.ExitOnClose = true;
				return true;
			}
			if (key == "on")
			{
				uint16_t type;
				if (count < 3 || !ParsePacketType(words[1], type))
				{
					why = "on takes a packet type, then send or exit";
					return false;
				}
				if (words[2] == "exit" && count == 3)
				{
					script.ExitOn.push_back(type);
					return true;
				}
				OutPacket packet;
				if (words[2] != "send" || !ParsePacket(words, 3, packet, why))
				{
					if (why.empty())
						why = "on takes a packet type, then send or exit";
					return false;
				}
				script.Replies.push_back({type, {std::move(packet)}});
				return true;
			}
			why = "unknown keyword " + key;
			return false;
		}
	}

	bool ParsePacketType(const std::string& word, uint16_t& type)
	{
		uint64_t number;
		if (ParseNumber(word, 0xFFFF, number))
		{
			type = uint16_t(number);
			return true;
		}
		auto matches = [&](uint16_t candidate) {
			if (word != PacketTypeLabel(candidate))
				return false;
			type = candidate;
			return true;
		};
		if (matches(PacketType::ErrorPacket) || matches(PacketType::CZHeartBeatPacket))
			return true;
		for (uint16_t candidate = PacketType::CZNewClientPacket; candidate <= PacketType::ZCTellAtPacket; candidate++)
			if (matches(candidate))
				return true;
		return false;
	}

	bool ParseServerScript(const std::string& text, ServerScript& script, std::string& error)
	{
		std::istringstream lines(text);
		std::string line;
		int number = 0;
		while (std::getline(lines, line))
		{
			number++;
			if (const size_t hash = line.find('#'); hash != std::string::npos)
				line.erase(hash);
			std::istringstream split(line);
			std::vector<std::string> words;
			for (std::string word; split >> word;)
				words.push_back(word);
			if (words.empty())
				continue;
			std::string why;
			if (!ParseLine(words, script, why))
			{
				error = "line " + std::to_string(number) + ": " + why;
				return false;
			}
		}
		return true;
	}

	void ApplyReplies(const ServerScript& script, AreaTestServer& server)
	{
		for (const auto& [type, replies] : script.Replies)
			server.OnReceive(type, replies);
	}

}
