// Sets the engine's language for one scope and restores the previous one.
#pragma once

#include "Core.h"

namespace ZorTest
{
	class FLanguageScope
	{
	public:
		explicit FLanguageScope(const TCHAR* Language) : Saved(UObject::GetLanguage())
		{
			UObject::SetLanguage(Language);
		}
		~FLanguageScope() { UObject::SetLanguage(*Saved); }
		FLanguageScope(const FLanguageScope&) = delete;
		FLanguageScope& operator=(const FLanguageScope&) = delete;

	private:
		FString Saved;
	};
}
