// What the message reader targets share: an input turned into a message body
// (the first byte picks the reader; the rest is the body: its 16-bit id, then
// the fields), read with a fresh object system that goes, with every object the
// reader made, when the input is done.
#pragma once

#include "Support/MessageBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZorFuzz
{
	struct FInput
	{
		FInput(const uint8_t* Data, size_t Size)
		{
			static FOutputDeviceNull Quiet;
			GLog = &Quiet;
			UObject::StaticInit();
			Choice = Size ? Data[0] : 0;
			Body = ZorTest::MakeAppData(Size ? std::string((const char*)Data + 1, Size - 1) : std::string());
			Msg = InPMsg(Body.get());
		}
		~FInput() { UObject::StaticExit(); }
		FInput(const FInput&) = delete;
		FInput& operator=(const FInput&) = delete;

		uint8_t Choice;
		std::unique_ptr<AppData> Body;
		InPMsg Msg;
	};

	// A seed: the choice byte, then a body.
	inline std::string Seed(uint8_t Choice, const ZorTest::FMessageBuilder& Builder)
	{
		return std::string(1, (char)Choice) + Builder.GetBody();
	}
}
