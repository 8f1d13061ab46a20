/*
 * Defines the connection state shared by the login and console code, and the functions that clear
 * it. appResetSession clears the flags and the elapsed time, then wipes the connect parameters;
 * the account name and the login form keep their values. Texts that may hold secrets go through
 * appWipeString, which overwrites the characters before emptying the string.
 */
#include "Net/ZorNetSession.h"

#include "Startup/ZorConsoleSecrets.h"
#include "Text/ZorTextUtil.h"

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
FLOAT GDeveloperAnimRate = 1.f;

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

void appClearSessionFlags()
{
	GSessionConnecting = 0;
	GSessionConnected = 0;
	GSessionLoginPending = 0;
	GSessionLoginSent = 0;
	GSessionPlaying = 0;
	GConnectElapsed = 0.f;
}

void appResetSession()
{
	appClearSessionFlags();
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
		// Blanks around a name are trimmed: " Ann " has length 5, Start becomes 1 and End 4, so
		// "Ann" is compared. An entry of blanks ends with Start equal to End and is skipped.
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
	// Growing to the present capacity does not reallocate, so the overwrite hits the buffer that
	// held the text.
	std::u16string& Chars = Text.GetText();
	// The whole buffer, so that a text that shrank leaves nothing behind either.
	Chars.resize(Chars.capacity());
	appWipeSecret(Chars.data(), Chars.size() * sizeof(TCHAR));
	Text.Empty();
}
