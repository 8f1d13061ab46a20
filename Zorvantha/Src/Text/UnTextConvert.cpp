#include "Text/ZorTextConvert.h"

#include "Platform/UnStaticString.h"

INT appGameCodePage()
{
	const TCHAR* Language = UObject::GetLanguage();
	if (appStricmp(Language, TEXT("Kor")) == 0)
		return CP_KOREAN;
	if (appStricmp(Language, TEXT("Chn")) == 0)
		return CP_GBK;
	if (appStricmp(Language, TEXT("Cht")) == 0)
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
