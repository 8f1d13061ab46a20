#include "Core.h"

#include <atomic>

namespace
{
	enum
	{
		LOCALIZE_BUFFER_SIZE = 1024
	};

	TCHAR* NextLocalizeBuffer()
	{
		static TCHAR Buffers[16][LOCALIZE_BUFFER_SIZE];
		static std::atomic<unsigned> Next{0};
		return Buffers[Next++ % 16];
	}
}

// Texts of any file but the Korean one hold 8-bit text of the current
// language's code page, widened byte by byte; they are decoded again here.
const TCHAR* Localize(
	const TCHAR* Section, const TCHAR* Key, const TCHAR* Package, const TCHAR* LangExt, UBOOL Optional)
{
	guard(Localize);
	const TCHAR* UsedLangExt = nullptr;
	const TCHAR* Found = appLocalizeLookup(Section, Key, Package, LangExt, Optional, &UsedLangExt);
	if (!UsedLangExt || appStricmp(UsedLangExt, TEXT("kor")) == 0)
		return Found;

	guard(ConvertMultiByteToWideChar);
	TCHAR* Result = NextLocalizeBuffer();
	appCodePageToUnicode(appLanguageCodePage(UObject::GetLanguage()), appToAnsi(Found), Result, LOCALIZE_BUFFER_SIZE);
	return Result;
	unguard;
	unguard;
}
