// The test area server's lobby requests: any app data either is no lobby request or is read,
// decided against a list and answered with its reply.
#include "FuzzSeeds.h"
#include "LobbyService.h"

#include <cstdint>
#include <string>

namespace
{
	std::string Text(const std::string& text)
	{
		// The count includes the closing zero: "Kaelen" gives 7, and an empty text gives 1
		// followed by a lone zero byte.
		const uint32_t count = uint32_t(text.size() + 1);
		std::string out(reinterpret_cast<const char*>(&count), 4);
		return out + text + '\0';
	}

	std::string Header(uint16_t id)
	{
		// The id goes low byte first, so 1002 (0x03EA) becomes EA 03, then four zero bytes.
		return std::string{char(id & 0xFF), char(id >> 8), 0, 0, 0, 0};
	}
}

std::vector<std::string> ZorFuzzSeeds()
{
	// The last two are cut short: one lacks the final byte of the seed before it, the other counts
	// nine bytes but carries one.
	return {
		Header(1002) + Text("Brenna") + Text("Human") + '\1' + Text("Hair02") + Text("") + Text("") + Text("Keep")
			+ Text("Mage"),
		Header(1003) + Text("Kaelen"),
		Header(1004) + Text("Kaelen") + '\0',
		Header(1004) + Text("Kaelen"),
		Header(1003) + std::string{9, 0, 0, 0, 'K'},
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const AreaTest::Bytes appData(data, data + size);
	std::optional<AreaTest::LobbyRequest> request = AreaTest::ReadLobbyRequest(appData);
	if (!request)
		return 0;
	AreaTest::LobbyCharacter listed;
	listed.Name = "Kaelen";
	std::vector<AreaTest::LobbyCharacter> characters{listed};
	AreaTest::LobbyOptions options;
	const int code = AreaTest::DecideLobby(*request, options, characters);
	// The code must fit in one byte, and only message 1003 may leave the one-entry list empty.
	if (code < 0 || code > 255 || (characters.empty() && request->Message != 1003))
		__builtin_trap();
	const AreaTest::OutPacket reply = AreaTest::AnswerLobby(*request, code);
	if (reply.AppData.size() < 7 || AreaTest::ScriptTextForm(request->Name).empty())
		__builtin_trap();
	return 0;
}
