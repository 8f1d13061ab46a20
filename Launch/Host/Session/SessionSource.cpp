/*
 * Picks the session file from the command line, parses it, and gives the player the values its
 * $NAMEs stand for. Without -server= only WORLD is set, so a step that fills in $HOST then fails.
 */
#include "Session/SessionSource.h"
#include "Session/SessionHostSteps.h"
#include "Session/SessionPlayer.h"

#include "Zorvantha.h"

namespace
{
	const TCHAR* const AccountFile = TEXT("TestKeys/DemoAccount.ini");
	const TCHAR* const AccountSection = TEXT("DemoAccount");

	// The server of -server=HOST:PORT.
	UBOOL ParseServer(FString& Host, INT& Port)
	{
		FString Server;
		if (!Parse(appCmdLine(), TEXT("-server="), Server) || Server.IsEmpty())
			return 0;
		FString PortText;
		if (!Server.Split(TEXT(":"), &Host, &PortText, 1) || Host.IsEmpty())
			appThrowf(TEXT("-server= takes HOST:PORT"));
		Port = appAtoi(*PortText);
		return 1;
	}

	// The account, wiped when it goes.
	struct FAccount
	{
		FString User;
		FString Password;
		~FAccount()
		{
			appWipeString(User);
			appWipeString(Password);
		}
	};

	UBOOL ReadAccount(FAccount& Account)
	{
		// Both are read before the file is unloaded; one missing or empty value counts as no
		// account.
		GConfig->GetString(AccountSection, TEXT("User"), Account.User, AccountFile);
		GConfig->GetString(AccountSection, TEXT("Password"), Account.Password, AccountFile);
		// Nothing of it stays in the configuration cache.
		GConfig->UnloadFile(AccountFile);
		return !Account.User.IsEmpty() && !Account.Password.IsEmpty();
	}
}

FString ZorSessionFile()
{
	FString File;
	if (Parse(appCmdLine(), TEXT("-session="), File) && !File.IsEmpty())
		return File;
	FString Server;
	// An empty -server= counts as none, the same test ParseServer makes, so the file chosen and
	// the values given agree.
	const UBOOL bServer = Parse(appCmdLine(), TEXT("-server="), Server) && !Server.IsEmpty();
	return bServer ? FString(TEXT("Sessions/Demo.session")) : FString(TEXT("Sessions/World.session"));
}

FSessionScript ZorLoadSessionScript(const FString& File)
{
	guard(ZorLoadSessionScript);
	FString Text;
	if (!appLoadFileToString(Text, *File))
		appThrowf(TEXT("Can't read the session %s"), *File);
	FSessionScript Script;
	FString Error;
	if (!ZorParseSessionScript(Text, ZorSessionHostStepNames(), Script, Error))
		appThrowf(TEXT("Session %s, %s"), *File, *Error);
	return Script;
	unguard;
}

void ZorGiveSessionValues(FSessionPlayer& Player)
{
	guard(ZorGiveSessionValues);
	// Set before the early return, so scripts without a server have it as well.
	Player.SetValue(TEXT("WORLD"), Player.Run.WorldMap);
	FString Host;
	INT Port = 0;
	if (!ParseServer(Host, Port))
		return;
	FAccount Account;
	if (!ReadAccount(Account))
		appThrowf(TEXT("No account in %s"), AccountFile);
	Player.SetValue(TEXT("HOST"), Host);
	Player.SetValue(TEXT("PORT"), FString::Printf(TEXT("%i"), Port));
	// The 1 marks a secret: Fill refuses it outside a console line, and the player wipes its own
	// copy, as FAccount wipes this one.
	Player.SetValue(TEXT("USER"), Account.User, 1);
	Player.SetValue(TEXT("PASSWORD"), Account.Password, 1);
	unguard;
}
