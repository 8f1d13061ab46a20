// What the message reader targets share: the object system, started once, and
// an input turned into a message body. The first input byte picks the reader;
// the rest is the body (its 16-bit id, then the fields).
#pragma once

#include "Support/MessageBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZorFuzz
{
	inline void StartObjectSystem()
	{
		static bool bStarted = false;
		if (!bStarted)
		{
			static FOutputDeviceNull Quiet;
			GLog = &Quiet;
			UObject::StaticInit();
			bStarted = true;
		}
	}

	struct FInput
	{
		FInput(const uint8_t* Data, size_t Size)
		{
			StartObjectSystem();
			Choice = Size ? Data[0] : 0;
			Body = ZorTest::MakeAppData(Size ? std::string((const char*)Data + 1, Size - 1) : std::string());
			Msg = InPMsg(Body.get());
		}
		uint8_t Choice;
		std::unique_ptr<AppData> Body;
		InPMsg Msg;
	};

	// Destroys and frees an object the target made.
	inline void Discard(UObject* Object)
	{
		if (Object)
		{
			Object->ConditionalDestroy();
			delete Object;
		}
	}

	// A seed: the choice byte, then a body.
	inline std::string Seed(uint8_t Choice, const ZorTest::FMessageBuilder& Builder)
	{
		return std::string(1, (char)Choice) + Builder.GetBody();
	}
}
