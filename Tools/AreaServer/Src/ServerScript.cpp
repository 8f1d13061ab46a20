/*
 * Turns the text script into a ServerScript, one line at a time. ParseServerScript strips the
 * comment, splits the rest into words and gives them to ParseLine, which finds the first word in
 * Keywords and calls that statement. A statement checks its words, then writes into Options,
 * Replies, ExitOn or ExitOnClose, or returns false with a reason that becomes the line's error.
 * ApplyReplies is a separate, later step that hands the collected replies to a server.
 */
#include "ServerScript.h"
#include "AppDataFields.h"
#include "LobbyScript.h"
#include "LoginScript.h"
#include "OccupantService.h"
#include "ReturnScript.h"
#include "WorldScript.h"

#include <charconv>
#include <sstream>
#include <type_traits>

namespace AreaTest
{

	namespace
	{
		// The limit is inclusive. ParseDecimal refuses signs, trailing characters and numbers past
		// 64 bits, so value is compared only after the whole word was read.
		bool ParseNumber(const std::string& word, uint64_t max, uint64_t& value)
		{
			return ParseDecimal(word, value) && value <= max;
		}

		// Leaves value as it was for any other word, so a bad line does not change the option it
		// names.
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

		using Words = std::vector<std::string>;

		// One statement: words[0] is its keyword. False with the reason in why.
		using Statement = bool (*)(const Words& words, ServerScript& script, std::string& why);

		template <bool ServerOptions::*Field>
		bool SwitchStatement(const Words& words, ServerScript& script, std::string& why)
		{
			if (words.size() != 2 || !ParseSwitch(words[1], script.Options.*Field))
			{
				why = words[0] + " takes on or off";
				return false;
			}
			return true;
		}

		// Max is both the limit checked and the number shown in the error. It has to fit the
		// field's type, because the cast below does not check the range.
		template <auto Field, uint64_t Max>
		bool NumberStatement(const Words& words, ServerScript& script, std::string& why)
		{
			uint64_t number = 0;
			if (words.size() != 2 || !ParseNumber(words[1], Max, number))
			{
				why = words[0] + " takes a number up to " + std::to_string(Max);
				return false;
			}
			auto& field = script.Options.*Field;
			field = std::remove_reference_t<decltype(field)>(number);
			return true;
		}

		bool ConnectionIdStatement(const Words& words, ServerScript& script, std::string& why)
		{
			// Both numbers are parsed before the assignment, so a bad second one leaves the
			// earlier connection id in place.
			uint64_t first, second;
			if (words.size() != 3 || !ParseNumber(words[1], 0xFFFF, first) || !ParseNumber(words[2], 0xFFFF, second))
			{
				why = "connection-id takes two numbers up to 65535";
				return false;
			}
			script.Options.Connection = {uint16_t(first), uint16_t(second)};
			return true;
		}

		bool MoveGrantsStatement(const Words& words, ServerScript& script, std::string& why)
		{
			static const std::pair<const char*, MoveGrantMode> Modes[] = {
				{"grant", MoveGrantMode::Grant},
				{"none", MoveGrantMode::None},
				{"outside-window", MoveGrantMode::OutsideWindow},
			};
			// The word count is tested inside the loop, so a missing or extra word matches no mode
			// and ends in the same error as an unknown name.
			for (const auto& [name, mode] : Modes)
			{
				if (words.size() == 2 && words[1] == name)
				{
					script.Options.MoveGrants = mode;
					return true;
				}
			}
			why = "move-grants takes grant, none or outside-window";
			return false;
		}

		// connect-answer, temp-connect-answer and on-connect: PACKET, repeatable.
		template <auto List>
		bool AnswerStatement(const Words& words, ServerScript& script, std::string& why)
		{
			OutPacket packet;
			if (!ParseScriptPacket(words, 1, packet, why))
				return false;
			auto& answers = script.Options.*List;
			// A plain vector takes the packet directly. The other lists may be unset and are then
			// created first; a list already set must not be emplaced again, or the packets of
			// earlier lines would be lost.
			if constexpr (std::is_same_v<std::remove_reference_t<decltype(answers)>, std::vector<OutPacket>>)
				answers.push_back(std::move(packet));
			else
			{
				if (!answers)
					answers.emplace();
				answers->push_back(std::move(packet));
			}
			return true;
		}

		bool OnCloseStatement(const Words& words, ServerScript& script, std::string& why)
		{
			if (words.size() != 2 || words[1] != "exit")
			{
				why = "on-close takes exit";
				return false;
			}
			script.ExitOnClose = true;
			return true;
		}

		// on TYPE send PACKET, or on TYPE exit.
		bool OnStatement(const Words& words, ServerScript& script, std::string& why)
		{
			uint16_t type;
			if (words.size() < 3 || !ParsePacketType(words[1], type))
			{
				why = "on takes a packet type, then send or exit";
				return false;
			}
			// exit has to be the last word: "on 5 exit now" is not taken here and, not being send,
			// ends in the error below.
			if (words[2] == "exit" && words.size() == 3)
			{
				script.ExitOn.push_back(type);
				return true;
			}
			OutPacket packet;
			if (words[2] != "send" || !ParseScriptPacket(words, 3, packet, why))
			{
				// why is still empty when the third word was not send, as each line starts with a
				// fresh string; a reason from ParseScriptPacket is kept.
				if (why.empty())
					why = "on takes a packet type, then send or exit";
				return false;
			}
			// Two lines for the same type stay two entries and reach the server as two OnReceive
			// calls, in script order.
			script.Replies.push_back({type, {std::move(packet)}});
			return true;
		}

		// Keywords are compared as whole words, so on and on-close do not clash and the order of
		// the rows does not matter.
		const std::pair<const char*, Statement> Keywords[] = {
			{"cipher", SwitchStatement<&ServerOptions::Cipher>},
			{"silent", SwitchStatement<&ServerOptions::Silent>},
			{"one-byte-pieces", SwitchStatement<&ServerOptions::OneBytePieces>},
			{"garbage-handshake", SwitchStatement<&ServerOptions::GarbageHandshake>},
			{"close-after-handshake-bytes",
				NumberStatement<&ServerOptions::CloseAfterHandshakeBytes, HandshakeTextSize - 1>},
			{"server-time", NumberStatement<&ServerOptions::ServerTime, 0x7FFFFFFF>},
			{"max-app-data", NumberStatement<&ServerOptions::MaxAppDataLength, 0x3FFFFFFF>},
			{"connection-id", ConnectionIdStatement},
			{"move-grants", MoveGrantsStatement},
			{"connect-answer", AnswerStatement<&ServerOptions::ConnectAnswer>},
			{"temp-connect-answer", AnswerStatement<&ServerOptions::TempConnectAnswer>},
			{"on-connect", AnswerStatement<&ServerOptions::OnConnect>},
			{"on-close", OnCloseStatement},
			{"on", OnStatement},
			{"account", AccountStatement},
			{"auth-key", AuthKeyStatement},
			{"login-answer", LoginAnswerStatement},
			{"bad-login-code", BadLoginCodeStatement},
			{"after-login", AfterLoginStatement},
			{"occupant", OccupantStatement},
			{"character", CharacterStatement},
			{"create-answer", CreateAnswerStatement},
			{"delete-answer", DeleteAnswerStatement},
			{"start-answer", StartAnswerStatement},
			{"start-position", StartPositionStatement},
			{"before-bind", BeforeBindStatement},
			{"after-moves", AfterMovesStatement},
			{"return-answer", ReturnAnswerStatement},
			{"reconnect-answer", ReconnectAnswerStatement},
		};

		// words must not be empty, as words[0] is read without a check; ParseServerScript skips
		// blank lines for this reason.
		bool ParseLine(const Words& words, ServerScript& script, std::string& why)
		{
			for (const auto& [keyword, statement] : Keywords)
				if (words[0] == keyword)
					return statement(words, script, why);
			why = "unknown keyword " + words[0];
			return false;
		}
	}

	// Two digits make one byte: 0aFF gives 10 and 255. An empty word succeeds with no bytes. After
	// a bad digit, bytes may hold the pairs before it.
	bool ParseScriptHex(const std::string& word, Bytes& bytes)
	{
		if (word.size() % 2)
			return false;
		bytes.clear();
		for (size_t i = 0; i < word.size(); i += 2)
		{
			uint8_t byte;
			const auto [ptr, ec] = std::from_chars(word.data() + i, word.data() + i + 2, byte, 16);
			// The end pointer is needed as well as the error code: for "1g" from_chars succeeds
			// with 1 and stops at the g.
			if (ec != std::errc() || ptr != word.data() + i + 2)
				return false;
			bytes.push_back(byte);
		}
		return true;
	}

	// The hex form carries characters the line splitter would take away: hex:2320 gives a # and a
	// space.
	bool ParseScriptText(const std::string& word, std::string& text)
	{
		static const std::string HexPrefix = "hex:";
		if (word.compare(0, HexPrefix.size(), HexPrefix) != 0)
		{
			text = word;
			return true;
		}
		Bytes bytes;
		if (!ParseScriptHex(word.substr(HexPrefix.size()), bytes))
			return false;
		text.assign(bytes.begin(), bytes.end());
		return true;
	}

	bool ParseScriptPacket(const std::vector<std::string>& words, size_t at, OutPacket& packet, std::string& why)
	{
		if (at >= words.size() || !ParsePacketType(words[at], packet.Type))
		{
			why = "packet type expected";
			return false;
		}
		for (size_t i = at + 1; i < words.size();)
		{
			// Two words for body HEX. The app data branch passes consumed to ParseAppData and
			// advances by what it holds afterwards.
			size_t consumed = 2;
			if (words[i] == "body" && i + 1 < words.size() && ParseScriptHex(words[i + 1], packet.Body))
				i += consumed;
			else if (IsAppDataStart(words[i]))
			{
				if (!ParseAppData(words, i, packet.AppData, consumed, why))
					return false;
				i += consumed;
			}
			else
			{
				why = "expected body HEX, app HEX or fields PIECE... after the packet type";
				return false;
			}
		}
		// The packet header has 16 bits for the body length, so a longer body could not be framed.
		if (packet.Body.size() > 0xFFFF)
		{
			why = "body longer than 65535 bytes";
			return false;
		}
		return true;
	}

	bool ParsePacketType(const std::string& word, uint16_t& type)
	{
		uint64_t number;
		// Numbers come first, so a type without a label can still be written.
		if (ParseNumber(word, 0xFFFF, number))
		{
			type = uint16_t(number);
			return true;
		}
		// Compares with the label, not the constant's name: CZHeartBeatPacket is written
		// HeartBeat, and ZCTellAtPacket is written TellAt.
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

	// Stops at the first bad line, but what the earlier lines set stays in script, so after false
	// it is only partly filled.
	bool ParseServerScript(const std::string& text, ServerScript& script, std::string& error)
	{
		std::istringstream lines(text);
		std::string line;
		int number = 0;
		while (std::getline(lines, line))
		{
			// Counted before blank and comment lines are skipped, so the number in the error
			// matches the text.
			number++;
			// A # cuts the line wherever it stands, even inside a word.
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
