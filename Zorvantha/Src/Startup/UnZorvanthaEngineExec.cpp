// The game engine's console commands.
#include "Startup/UZorvanthaEngine.h"

#include "Startup/ZorConsoleSecrets.h"
#include "Startup/ZorPackage.h"

INT GLoadingStep = 0;
INT GLoadingMax = 0;
TCHAR GLoadingText[256] = {};

namespace
{
	// Console values are read into buffers of this many characters.
	constexpr INT ValueSize = 256;
	// Parse gets the same ValueSize as its limit, so the buffer and the limit must change
	// together.
	typedef TWipedTextBuffer<ValueSize> FValueBuffer;

	// A port given outside 1..9999 is refused; an absent one is 0.
	UBOOL ParsePort(const TCHAR* Str, INT& Port)
	{
		// An absent port passes as 0, but PORT=0 is refused, because a port that was found must
		// lie in the range.
		Port = 0;
		if (!Parse(Str, TEXT("PORT="), Port))
			return 1;
		return Port >= 1 && Port <= 9999;
	}

	// BATCHCONNECT answers with numbers instead of localized text: -3 for no user, -4 for no host,
	// -5 for a bad port, -6 for no password and -7 for no network driver.
	void ReportBatchError(FOutputDevice& Ar, INT Code)
	{
		Ar.Logf(TEXT("CONNECTERROR %d"), Code);
	}
}

UBOOL UZorvanthaEngine::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UZorvanthaEngine::Exec);
	const TCHAR* Str = Cmd;
	// A match moves Str past the word, so each helper receives just the arguments. The base class
	// gets the untouched Cmd.
	if (ParseCommand(&Str, TEXT("CONNECT")))
		return ExecConnect(Str, Ar);
	if (ParseCommand(&Str, TEXT("BATCHCONNECT")))
		return ExecBatchConnect(Str, Ar);
	if (ParseCommand(&Str, TEXT("LOADMAP")))
		return ExecLoadMap(Str);
	if (ParseCommand(&Str, TEXT("SERVERSETNAME")))
	{
		Ar.Log(*ServerSetName);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("SERVERSETID")))
	{
		Ar.Logf(TEXT("%i"), ServerSetId);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("LogStats")))
		return ExecLogStats(Str);
	return UGameEngine::Exec(Cmd, Ar);
	unguard;
}

UBOOL UZorvanthaEngine::ExecConnect(const TCHAR* Str, FOutputDevice& Ar)
{
	FValueBuffer Host, User, Password;
	Parse(Str, TEXT("Host="), *Host, ValueSize);
	Parse(Str, TEXT("USER="), *User, ValueSize);
	Parse(Str, TEXT("PASSWORD="), *Password, ValueSize);
	INT Port = 0;
	// A bad port and a missing host share one message; the port it shows is the refused number, or
	// 0 when none was given.
	if (!ParsePort(Str, Port) || Host.IsEmpty())
	{
		// The text comes from a file: a format only when it takes the host, then the port.
		Ar.Log(*appFormatLocalized(
			Localize(TEXT("Errors"), TEXT("InvalidPort"), GPackage), TEXT("Invalid host or port:"), *Host, Port));
		// Failures return 1 as well: the command was recognised and its outcome is in Ar.
		return 1;
	}
	if (User.IsEmpty())
	{
		Ar.Log(Localize(TEXT("Errors"), TEXT("NullUserName"), GPackage));
		return 1;
	}
	if (Password.IsEmpty())
	{
		Ar.Log(Localize(TEXT("Errors"), TEXT("NullPassword"), GPackage));
		return 1;
	}
	// The driver is checked last, so mistakes in the arguments are reported even when there is no
	// driver.
	if (!ClientNetDriver)
	{
		Ar.Log(TEXT("Fatal Error"));
		return 1;
	}
	ClientNetDriver->Connect(*Host, Port, *User, *Password, Ar);
	return 1;
}

UBOOL UZorvanthaEngine::ExecBatchConnect(const TCHAR* Str, FOutputDevice& Ar)
{
	FValueBuffer Host, User, Password, AuthKey;
	Parse(Str, TEXT("Host="), *Host, ValueSize);
	INT Port = 0;
	if (!ParsePort(Str, Port))
	{
		ReportBatchError(Ar, -5);
		return 1;
	}
	if (Host.IsEmpty())
	{
		ReportBatchError(Ar, -4);
		return 1;
	}
	// A key that is present and not empty takes precedence, and USER and PASSWORD are then not
	// read. The driver is told which form it gets by the third argument, 1 for a key and 0 for
	// user and password. An empty key falls through to the second form.
	if (Parse(Str, TEXT("AUTHKEY="), *AuthKey, ValueSize) && !AuthKey.IsEmpty())
	{
		if (!ClientNetDriver)
			ReportBatchError(Ar, -7);
		else
			ClientNetDriver->BatchConnect(*Host, Port, 1, *AuthKey, TEXT(""), Ar);
		return 1;
	}
	Parse(Str, TEXT("USER="), *User, ValueSize);
	Parse(Str, TEXT("PASSWORD="), *Password, ValueSize);
	if (User.IsEmpty())
		ReportBatchError(Ar, -3);
	else if (Password.IsEmpty())
		ReportBatchError(Ar, -6);
	else if (!ClientNetDriver)
		ReportBatchError(Ar, -7);
	else
		ClientNetDriver->BatchConnect(*Host, Port, 0, *User, *Password, Ar);
	return 1;
}

UBOOL UZorvanthaEngine::ExecLoadMap(const TCHAR* Str)
{
	// A value absent from the command keeps what an earlier LOADMAP stored, so a caller can send
	// the step alone.
	Parse(Str, TEXT("STEP="), GLoadingStep);
	Parse(Str, TEXT("MAX="), GLoadingMax);
	Parse(Str, TEXT("TEXT="), GLoadingText, (INT)ARRAY_COUNT(GLoadingText));
	return 1;
}

UBOOL UZorvanthaEngine::ExecLogStats(const TCHAR* Str)
{
	// Start and Restart do the same: they turn logging on and request a new heading. Stop also
	// drops a heading not yet written, and any other word changes nothing.
	if (ParseCommand(&Str, TEXT("Start")) || ParseCommand(&Str, TEXT("Restart")))
		GStatsLogOn = GStatsLogRestart = 1;
	else if (ParseCommand(&Str, TEXT("Stop")))
		GStatsLogOn = GStatsLogRestart = 0;
	return 1;
}
