// Sets the engine's language for one scope and restores the previous one with its
// font face (which a Korean language setting changes).
#pragma once

#include "Core.h"

namespace ZorTest
{
	class FLanguageScope
	{
	public:
		explicit FLanguageScope(const TCHAR* Language)
			: Saved(UObject::GetLanguage()), SavedFace(UObject::GLanguageFontFace)
		{
			UObject::SetLanguage(Language);
		}
		~FLanguageScope()
		{
			UObject::SetLanguage(*Saved);
			appStrcpy(UObject::GLanguageFontFace, *SavedFace);
		}
		FLanguageScope(const FLanguageScope&) = delete;
		FLanguageScope& operator=(const FLanguageScope&) = delete;

	private:
		FString Saved;
		FString SavedFace;
	};
}
