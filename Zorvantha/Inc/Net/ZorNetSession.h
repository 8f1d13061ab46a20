// The state of the one session the network interface runs at a time: the
// session flags, the parameters of the connect in progress, what the last login
// leaves for the scripts, and the settings the interface reads when it is made.
#pragma once

#include "ZorvanthaApi.h"

// The parameters of a connect. Password holds the password, and User the key
// in the key form, only until the login request is sent or the connect ends
// without one; then both are wiped.
struct ZORVANTHA_API FConnectParams
{
	FString Host;
	INT Port = 0;
	FString User; // the user name, or the authentication key
	FString Password;
	FString Unused; // always empty
	FLOAT TimeLimit = 0.f; // seconds

	// Overwrites the password and the key, then empties them.
	void WipeSecrets(UBOOL bKeyForm);
	// Everything wiped and back to its default.
	void Reset();
};

// Session flags: a non-blocking connect is in progress; the connection is up;
// the login reply has not yet been handled; the login request went out on this
// connection; the script has started play.
ZORVANTHA_API extern INT GSessionConnecting;
ZORVANTHA_API extern INT GSessionConnected;
ZORVANTHA_API extern INT GSessionLoginPending;
ZORVANTHA_API extern INT GSessionLoginSent;
ZORVANTHA_API extern INT GSessionPlaying;
// Seconds spent in the current connect, and while the login reply is awaited.
ZORVANTHA_API extern FLOAT GConnectElapsed;
ZORVANTHA_API extern FConnectParams GConnectParams;

// The last login used the key form; its user name (both kept across sessions).
ZORVANTHA_API extern INT GAuthKeyLogin;
ZORVANTHA_API extern FString GAccountName;

// [GameCode] ListenChannel of the engine ini, read when the interface is made.
ZORVANTHA_API extern FString GListenChannel;
// Set when the interface is made on the configured developer computer.
ZORVANTHA_API extern INT GDeveloperAnimFlag;
// The developer animation rate factor (1.0 unless the console's GodAnimRate changed it); with
// GDeveloperAnimFlag it scales the actions of the local player's own pawn.
ZORVANTHA_API extern FLOAT GDeveloperAnimRate;

// The time limit of a connect and of the wait for the login reply.
constexpr FLOAT ZOR_CONNECT_TIME_LIMIT = 60.f;

// Every session flag and GConnectElapsed cleared.
ZORVANTHA_API void appClearSessionFlags();
// The same, and GConnectParams reset.
ZORVANTHA_API void appResetSession();

// The [Developer] keys of the engine ini that the interface reads (besides the
// ones the Core module reads): the developer accounts, a comma-separated list
// of user names, and the developer computer of the animation rate. Both empty
// unless configured; empty names never match.
#define ZOR_DEVELOPER_ACCOUNTS_KEY TEXT("DeveloperAccounts")
#define ZOR_DEVELOPER_ANIM_COMPUTER_KEY TEXT("AnimationComputer")

// Whether User is one of the configured developer accounts (ignoring case).
ZORVANTHA_API UBOOL appIsDeveloperAccount(const TCHAR* User);

// A secret text leaves memory overwritten (its whole buffer), then empty.
ZORVANTHA_API void appWipeString(FString& Text);
