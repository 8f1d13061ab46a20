/*
 * Maps a language extension to its code page, ignoring case and falling back to CP_ACP for an
 * unlisted one, and forwards multibyte conversion unchanged to the platform call.
 */
#include "Core.h"

INT appLanguageCodePage(const TCHAR* LangExt)
{
	static const struct
	{
		const TCHAR* Language;
		INT CodePage;
	} Pages[] = {
		{TEXT("Kor"), CP_KOREAN},
		{TEXT("Chn"), CP_GBK},
		{TEXT("Cht"), CP_BIG5},
		{TEXT("Jpn"), CP_SHIFTJIS},
	};
	for (const auto& Page : Pages)
		if (appStricmp(LangExt, Page.Language) == 0)
			return Page.CodePage;
	return CP_ACP;
}

INT appMultiByteToWideChar(
	INT CodePage, DWORD Flags, const ANSICHAR* MultiByteText, INT MultiByteCount, TCHAR* WideText, INT WideCount)
{
	return MultiByteToWideChar(CodePage, Flags, MultiByteText, MultiByteCount, WideText, WideCount);
}
