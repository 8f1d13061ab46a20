// The login request, the logout, and what a login reply does to the session.
#include "Net/UZorNetInterface.h"

#include "KelClient.h"
#include "Net/UnZorNetUtil.h"
#include "Net/ZorLoginCipher.h"
#include "Net/ZorLoginReply.h"
#include "Net/ZorNetSession.h"
#include "Startup/UZorvanthaEngine.h"
#include "Startup/ZorConsoleSecrets.h"
#include "Text/ZorTextConvert.h"

#include <cstring>

namespace
{
	enum
	{
		LOGOUT_MESSAGE = 1,
	};

	// The partner portal's name, as the command line's -company= gives it.
	const TCHAR* const PartnerPortal = TEXT("Kaldrun");

	// Parse leaves Company unfilled when the switch is missing, so the comparison, which ignores
	// case, runs only after Parse has succeeded.
	UBOOL IsPartnerPortalLogin()
	{
		TCHAR Company[256];
		return Parse(appCmdLine(), TEXT("-company="), Company, (INT)ARRAY_COUNT(Company))
			&& appStricmp(Company, PartnerPortal) == 0;
	}

	// Sends the written message; its bytes are overwritten afterwards either way.
	UBOOL TellAndWipe(Client* Target, OutPMsg& Msg)
	{
		// Without app data nothing is told and the result is 0. The wipe must come after Tell,
		// which needs the written bytes, and it covers the body's full capacity instead of just
		// the part in use.
		AppData* Data = Msg.GetAppData();
		const UBOOL bSent = Data && Target->Tell(Data);
		if (Msg.Data && Msg.Data->GetBody())
			appWipeSecret(Msg.Data->GetBody(), Msg.Data->GetMaxSize());
		return bSent;
	}

	// The text in the code page, encrypted; the code-page form is overwritten.
	UBOOL EncryptField(const TCHAR* Text, std::string& Out)
	{
		// A null text is encrypted as an empty one. The wipe comes before the return, so a failed
		// encryption leaves no readable copy in this buffer either.
		ANSICHAR* Ansi = appWideCharToAnsi(Text ? Text : TEXT(""));
		const UBOOL bDone = EncryptLoginText(Ansi, Out);
		appWipeSecret(Ansi, std::strlen(Ansi));
		return bDone;
	}
}

UBOOL UZorNetInterface::Login(INT bAuthKey, const TCHAR* KeyOrUser, const TCHAR* Password)
{
	guard(UZorNetInterface::Login);
	// Both globals are set before the client is checked, so ISAUTHCONNECT and GETACCOUNTNAME
	// report the latest attempt even when no request could go out.
	GAuthKeyLogin = bAuthKey ? 1 : 0;
	// The key is no account name: it is not kept.
	GAccountName = bAuthKey ? TEXT("") : (KeyOrUser ? KeyOrUser : TEXT(""));
	if (!bAuthKey && appIsDeveloperAccount(KeyOrUser))
		GIsHacked = 1;
	if (!Client)
		return 0;

	if (bAuthKey)
	{
		OutLobbyPMsg Msg(LOGIN_AUTH_KEY);
		Msg.PutByte(LOGIN_VERSION_MAJOR);
		Msg.PutByte(LOGIN_VERSION_MINOR);
		// The converted key is overwritten as soon as the message holds it; the message's own
		// bytes are overwritten by TellAndWipe.
		ANSICHAR* Key = appWideCharToAnsi(KeyOrUser ? KeyOrUser : TEXT(""));
		Msg.PutString(Key);
		appWipeSecret(Key, std::strlen(Key));
		if (!TellAndWipe(Client, Msg))
		{
			GLog->Log(TEXT("Login: the request could not be sent"));
			return 0;
		}
		return 1;
	}

	// Both fields are encrypted before a message is built, so a failure of either one returns with
	// nothing sent.
	std::string User, Pass;
	if (!EncryptField(KeyOrUser, User))
	{
		GLog->Log(TEXT("Login: the user name cannot be encrypted; no request is sent"));
		return 0;
	}
	if (!EncryptField(Password, Pass))
	{
		GLog->Log(TEXT("Login: the password cannot be encrypted; no request is sent"));
		return 0;
	}
	// The portal changes just the message id; the version bytes and the two encrypted fields
	// follow in the same order for both ids.
	_WORD Id = LOGIN_USER_PASSWORD;
	if (IsPartnerPortalLogin())
	{
		GLog->Log(TEXT("Kaldrun Login"));
		Id = LOGIN_PARTNER_PORTAL;
	}
	OutLobbyPMsg Msg(Id);
	Msg.PutByte(LOGIN_VERSION_MAJOR);
	Msg.PutByte(LOGIN_VERSION_MINOR);
	Msg.PutString(User.c_str());
	Msg.PutString(Pass.c_str());
	if (!TellAndWipe(Client, Msg))
	{
		GLog->Log(TEXT("Login: the request could not be sent"));
		return 0;
	}
	return 1;
	unguard;
}

void UZorNetInterface::Logout()
{
	guard(UZorNetInterface::Logout);
	if (!Client)
		return;
	OutPMsg Msg(LOGOUT_MESSAGE);
	if (AppData* Data = Msg.GetAppData())
		Client->Tell(Data);
	unguard;
}

// The secrets are wiped after Login because it reads them through pointers into GConnectParams. In
// the key form User holds the key and is wiped along with the password; otherwise the user name is
// kept.
UBOOL UZorNetInterface::SendConnectLogin(INT bAuthKey)
{
	GSessionLoginSent = 1;
	const UBOOL bSent = Login(bAuthKey, *GConnectParams.User, *GConnectParams.Password);
	GConnectParams.WipeSecrets(bAuthKey);
	return bSent;
}

// Code is set on success and failure alike. A refused login clears the session's connected and
// login-sent flags, drops the connection and returns the error text; an accepted one replaces the
// move manager, stores the server set and returns "Success".
FString UZorNetInterface::HandleLoginReply(const FLoginReply& Reply, INT& Code)
{
	guard(UZorNetInterface::HandleLoginReply);
	Code = Reply.Code;
	if (!Reply.Succeeded())
	{
		GSessionConnected = 0;
		GSessionLoginSent = 0;
		Disconnect();
		GLog->Logf(TEXT("Login Fail Code = %d"), Code);
		return GetLoginErrorText(Code);
	}
	ReplaceMoveManager();
	StoreServerSet(Reply);
	if (Reply.bDeveloper)
		GIsHacked = 1;
	return FString(TEXT("Success"));
	unguard;
}

// An engine of another class, or none, makes the cast null and the reply's server set is dropped.
void UZorNetInterface::StoreServerSet(const FLoginReply& Reply)
{
	UZorvanthaEngine* GameEngine = Cast<UZorvanthaEngine>(Engine);
	if (!GameEngine)
		return;
	GameEngine->ServerSetName = Reply.ServerSetName;
	GameEngine->ServerSetId = Reply.ServerSetId;
}
