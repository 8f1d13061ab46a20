// The test area server's return: any app data either is no reconnect request or is read and
// decided against a book of tokens, and either is no play context or reads at most 36 slots.
#include "FuzzSeeds.h"
#include "ReturnService.h"

#include <cstdint>
#include <string>

namespace
{
	constexpr int32_t HeldToken = 0x12345678;

	std::string Int(int32_t value)
	{
		return std::string(reinterpret_cast<const char*>(&value), 4);
	}

	std::string Text(const std::string& text)
	{
		return Int(int32_t(text.size() + 1)) + text + '\0';
	}
}

std::vector<std::string> ZorFuzzSeeds()
{
	std::string context = std::string{2, 0} + Text("Slash") + Text("") + Text("Guard");
	for (int i = 0; i < 36; i++)
		context += i % 3 == 0 ? '\1' + Text("Item") : std::string(1, '\0');
	return {
		std::string{char(0xF0), 3, 0, 0, 0, 0, 0, 108} + Int(HeldToken),
		std::string{char(0xF0), 3, 0, 0, 0, 0, 0, 107} + Int(7),
		std::string{char(0xF0), 3, 0, 0},
		context,
		context.substr(0, 40),
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const AreaTest::Bytes appData(data, data + size);
	if (std::optional<AreaTest::ReconnectRequest> request = AreaTest::ReadReconnectRequest(appData))
	{
		AreaTest::ReturnTokens tokens;
		tokens.Issue({}, [] { return HeldToken; });
		const int code = AreaTest::DecideReconnect(*request, tokens);
		const bool held = request->Complete && request->Token == HeldToken;
		if ((code == 0) != (held && request->Major == 0 && request->Minor == 108)
			|| (code != 0 && code != 19 && code != 73))
			__builtin_trap();
	}
	if (std::optional<AreaTest::PlayContext> context = AreaTest::ReadPlayContext(appData))
		if (context->Slots.size() > AreaTest::PlayContextSlots
			|| context->Complete != (context->Slots.size() == AreaTest::PlayContextSlots))
			__builtin_trap();
	return 0;
}
