/*
 * Sets GIsHacked when the computer and user names both match the configured ones, ignoring case;
 * an empty setting leaves the flag as it is.
 */
#include "Core.h"

INT GIsHacked = 0;

void appCheckDeveloperMachine()
{
	guard(appCheckDeveloperMachine);
	if (!GConfig)
		return;
	FString Computer, User;
	GConfig->GetString(ZOR_DEVELOPER_SECTION, ZOR_DEVELOPER_COMPUTER_KEY, Computer);
	GConfig->GetString(ZOR_DEVELOPER_SECTION, ZOR_DEVELOPER_USER_KEY, User);
	if (Computer.IsEmpty() || User.IsEmpty())
		return;
	if (appStricmp(appComputerName(), *Computer) == 0 && appStricmp(appUserName(), *User) == 0)
		GIsHacked = 1;
	unguard;
}
