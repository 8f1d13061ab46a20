#include "Net/ZorNetSession.h"

#include "Text/ZorTextUtil.h"

#include <cstring>
#include <openssl/crypto.h>

INT GSessionConnecting = 0;
INT GSessionConnected = 0;
INT GSessionLoginPending = 0;
INT GSessionLoginSent = 0;
INT GSessionPlaying = 0;
FLOAT GConnectElapsed = 0.f;
FConnectParams GConnectParams;
INT GAuthKeyLogin = 0;
FString GAccountName;
FString GListenChannel;
INT GDeveloperAnimFlag = 0;

void FConnectParams::WipeSecrets(UBOOL bKeyForm)
{
	appWipeString(Password);
	if (bKeyForm)
		appWipeString(User);
}

void FConnectParams::Reset()
{
	appWipeString(Host);
	appWipeString(User);
	appWipeString(Password);
	appWipeString(Unused);
	Port = 0;
	TimeLimit = 0.f;
}

void appResetSession()
{
	GSessionConnecting = 0;
	GSessionConnected = 0;
	GSessionLoginPending = 0;
	GSessionLoginSent = 0;
	GSessionPlaying = 0;
	GConnectElapsed = 0.f;
	GConnectParams.Reset();
}

UBOOL appIsDeveloperAccount(const TCHAR* User)
{
	guard(appIsDeveloperAccount);
	if (!GConfig || !User || !*User)
		return 0;
	FString List;
	GConfig->GetString(ZOR_DEVELOPER_SECTION, ZOR_DEVELOPER_ACCOUNTS_KEY, List);
	TArray<FString> Names;
	ParseIntoArray(List, TEXT(","), &Names);
	for (const FString& Entry : Names)
	{
		INT Start = 0, End = Entry.Len();
		while (Start < End && appIsSpace(Entry[Start]))
			Start++;
		while (End > Start && appIsSpace(Entry[End - 1]))
			End--;
		if (End > Start && appStricmp(*Entry.Mid(Start, End - Start), User) == 0)
			return 1;
	}
	return 0;
	unguard;
}

void appWipeString(FString& Text)
{
	std::u16string& Chars = Text.GetText();
	// The whole buffer, so that a text that shrank leaves nothing behind either.
	Chars.resize(Chars.capacity());
	if (!Chars.empty())
		OPENSSL_cleanse(Chars.data(), Chars.size() * sizeof(TCHAR));
	Text.Empty();
}

void appWipeAnsi(ANSICHAR* Text)
{
	if (Text)
		OPENSSL_cleanse(Text, std::strlen(Text));
}

namespace
{
	const TCHAR* const GSecretKeys[] = {TEXT("USER="), TEXT("PASSWORD="), TEXT("AUTHKEY=")};

	// The key that starts at Line, or 0.
	INT SecretKeyLength(const TCHAR* Line)
	{
		for (const TCHAR* Key : GSecretKeys)
		{
			const INT Len = appStrlen(Key);
			if (appStrnicmp(Line, Key, Len) == 0)
				return Len;
		}
		return 0;
	}

	UBOOL EndsValue(TCHAR C)
	{
		return C == 0 || C == ' ' || C == '\t' || C == '\r' || C == '\n';
	}
}

FString appRedactConsoleLine(const TCHAR* Line)
{
	FString Out;
	if (!Line)
		return Out;
	for (const TCHAR* P = Line; *P;)
	{
		const INT KeyLen = SecretKeyLength(P);
		if (!KeyLen)
		{
			Out += *P++;
			continue;
		}
		Out.AppendChars(P, KeyLen);
		P += KeyLen;
		// The value as the parser reads it: quoted to the closing quote, else to a blank.
		if (*P == '"')
		{
			P++;
			while (*P && *P != '"')
				P++;
			if (*P == '"')
				P++;
		}
		else
			while (!EndsValue(*P))
				P++;
		Out += TEXT("***");
	}
	return Out;
}
