#include "Text/ZorTextConvert.h"

#include "Platform/UnStaticString.h"

namespace
{
	// Whether Language is the three-letter Code (upper case) in any case. Asked for
	// every text a message carries, so it folds ASCII inline: no other character
	// folds to an ASCII letter.
	bool IsLanguage(const TCHAR* Language, const char (&Code)[4])
	{
		for (int i = 0; i < 3; i++)
		{
			const TCHAR C = Language[i];
			if ((C >= 'a' && C <= 'z' ? C - ('a' - 'A') : C) != Code[i])
				return false;
		}
		return Language[3] == 0;
	}
}

INT appGameCodePage()
{
	const TCHAR* Language = UObject::GetLanguage();
	if (IsLanguage(Language, "KOR"))
		return CP_KOREAN;
	if (IsLanguage(Language, "CHN"))
		return CP_GBK;
	if (IsLanguage(Language, "CHT"))
		return CP_BIG5;
	return CP_ACP;
}

TCHAR* appAnsiToWideChar(const ANSICHAR* Text)
{
	guard(appAnsiToWideChar);
	if (!Text)
		return nullptr;
	TCHAR* Result = appStaticString1024();
	INT Len = MultiByteToWideChar(appGameCodePage(), 0, Text, (INT)std::strlen(Text), Result, STATIC_STRING_CHARS - 1);
	Result[Len] = 0;
	return Result;
	unguard;
}

FString appAnsiToWideString(const ANSICHAR* Text, INT Count)
{
	guard(appAnsiToWideString);
	const INT CodePage = appGameCodePage();
	// Straight into the string when the text fits with room to spare: a result
	// that was cut would fill all but the last unit or two.
	if (Count >= 0 && Count + 2 <= STATIC_STRING_CHARS - 1)
	{
		FString Result;
		std::u16string& Units = Result.GetText();
		Units.resize((size_t)Count + 2);
		const INT Len = MultiByteToWideChar(CodePage, 0, Text, Count, Units.data(), Count + 2);
		if (Len <= Count)
		{
			Units.resize((size_t)Len);
			return Result;
		}
	}
	TCHAR Result[STATIC_STRING_CHARS - 1];
	const INT Len = MultiByteToWideChar(CodePage, 0, Text, Count, Result, STATIC_STRING_CHARS - 1);
	return FString(Len, Result);
	unguard;
}

ANSICHAR* appWideCharToAnsi(const TCHAR* Text)
{
	guard(appWideCharToAnsi);
	if (!Text)
		return nullptr;
	ANSICHAR* Result = appAnsiStaticString1024();
	INT Len = WideCharToMultiByte(appGameCodePage(), 0, Text, appStrlen(Text), Result, STATIC_STRING_BYTES - 1);
	Result[Len] = 0;
	return Result;
	unguard;
}
