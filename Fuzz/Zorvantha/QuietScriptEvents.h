// The scripts' side of a fuzzed world: every script event whose layout is
// declared does nothing, on every class.
#pragma once

#include "Zorvantha.h"

namespace ZorFuzz
{
	inline void AttachQuietScriptEvents()
	{
		auto Nothing = [](UObject*, UFunction*, void*) {};
		const FName Names[] = {
#define ZOR_FUZZ_EVENT_NAME(Event) ZORVANTHA_##Event,
			ZORVANTHA_EVENT_NAMES(ZOR_FUZZ_EVENT_NAME)
#undef ZOR_FUZZ_EVENT_NAME
		};
		// Those raised so far have their layouts declared.
		for (FName Name : Names)
			if (Name != FName(TEXT("Destroy")) && appFindScriptEvent(Name))
				UObject::StaticClass()->AddScriptFunction(Name, Nothing);
	}
}
