// The lobby's console queries and a character's answers to them.
#include "Lobby/ZorLobby.h"

#include <ctime>

namespace
{
	constexpr INT MaxQueryName = 256;
}

// Finds Match anywhere in Stream, ignoring case, and copies what follows up to the closing quote,
// or up to white space when unquoted. With the match Name=, the stream Name="Ab Cd" gives Ab Cd,
// while Name=Ab Cd gives Ab. An empty value still returns 1; on 0 Value is left untouched.
UBOOL ParseString(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, INT MaxLen)
{
	if (!Stream || !Match || !Value || MaxLen <= 0)
		return 0;
	const TCHAR* Found = appStristr(Stream, Match);
	if (!Found)
		return 0;
	const TCHAR* From = Found + appStrlen(Match);
	const UBOOL bQuoted = *From == '"';
	if (bQuoted)
		From++;
	INT Len = 0;
	// Keeps one place for the terminating zero, so a longer value is cut at MaxLen - 1 characters.
	while (Len < MaxLen - 1 && From[Len])
	{
		const TCHAR C = From[Len];
		if (bQuoted ? C == '"' : (C == ' ' || C == '\r' || C == '\n' || C == '\t'))
			break;
		Value[Len] = C;
		Len++;
	}
	Value[Len] = 0;
	return 1;
}

// Gives the time in the machine's local zone, or an empty text for 0 and below. tm_year counts
// from 1900 and tm_mon from 0, so 124 and 0 print as 2024/01.
FString appLobbyGameTimeText(INT Seconds)
{
	if (Seconds <= 0)
		return FString();
	const time_t Time = (time_t)Seconds;
	struct tm Local;
	if (!localtime_r(&Time, &Local))
		return FString();
	return FString::Printf(TEXT("%04d/%02d/%02d %02d:%02d:%02d"), Local.tm_year + 1900, Local.tm_mon + 1,
		Local.tm_mday, Local.tm_hour, Local.tm_min, Local.tm_sec);
}

// Answers only when the name matches exactly, case included. It then returns 1 even if no known
// query word follows, which ends the search in FLobby::Exec.
UBOOL FLobbyCharacter::Exec(const TCHAR* Cmd, FOutputDevice& Ar) const
{
	guard(FLobbyCharacter::Exec);
	TCHAR Value[MaxQueryName];
	if (!ParseString(Cmd, TEXT("Name="), Value, MaxQueryName) || appStrcmp(Value, *Name) != 0)
		return 0;
	const FString Prefix = FString::Printf(TEXT("Name=%s"), Value);
	const TCHAR* Str = Cmd;
	// Steps past a leading name so that ParseCommand meets the query word: in Name=Ab PlayLevel,
	// Str moves on to PlayLevel.
	if (appStrnicmp(Str, *Prefix, Prefix.Len()) == 0)
		Str += Prefix.Len();
	if (ParseCommand(&Str, TEXT("RaceName")))
		Ar.Log(*Race);
	else if (ParseCommand(&Str, TEXT("ClanName")))
		Ar.Log(ClanName);
	else if (ParseCommand(&Str, TEXT("ClanTitle")))
		Ar.Log(ClanTitle);
	else if (ParseCommand(&Str, TEXT("CastleName")))
		Ar.Log(*Castle);
	else if (ParseCommand(&Str, TEXT("JobName")))
		Ar.Log(*Job);
	else if (ParseCommand(&Str, TEXT("LastGameTime")))
		Ar.Log(appLobbyGameTimeText(LastGameTime));
	else if (ParseCommand(&Str, TEXT("Alignment")))
		Ar.Logf(TEXT("%d"), Alignment);
	else if (ParseCommand(&Str, TEXT("bIsMale")))
		Ar.Logf(TEXT("%d"), bIsMale);
	else if (ParseCommand(&Str, TEXT("PlayLevel")))
		Ar.Logf(TEXT("%d"), PlayLevel);
	else if (ParseCommand(&Str, TEXT("ExpRatio")))
		Ar.Logf(TEXT("%f"), (DOUBLE)ExpRatio);
	else if (ParseCommand(&Str, TEXT("NeedJobChange")))
		Ar.Logf(TEXT("%d"), NeedJobChange);
	return 1;
	unguard;
}

// ParseCommand moves Str past the word it matches, so Str is then the command's argument. A return
// of 0 means that no command matched or that the named character was not found.
UBOOL FLobby::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(FLobby::Exec);
	const TCHAR* Str = Cmd;
	if (ParseCommand(&Str, TEXT("PLAYNAME")))
	{
		const FLobbyCharacter* C = Characters.FindNoCase(Str);
		if (!C)
			return 0;
		// The search ignores case, so this answers with the name as the list spells it.
		Ar.Log(C->Name);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("LOBBYCOMMAND")))
	{
		for (const FLobbyCharacter* C : Characters.Characters)
			if (C->Exec(Str, Ar))
				return 1;
		return 0;
	}
	if (ParseCommand(&Str, TEXT("GETLOBBYPLAYERNUM")))
	{
		Ar.Logf(TEXT("%d"), Characters.Characters.Num());
		return 1;
	}
	if (ParseCommand(&Str, TEXT("RETURNTOLOGIN")))
	{
		// The characters stay listed; with their slots free, SpawnHeroes can place them again.
		Characters.FreeAllSlots();
		GLobbyCharacterLoaded = 0;
		return 1;
	}
	// The answer is the return value alone; nothing is written to Ar. Unlike PLAYNAME, the case
	// must match.
	if (ParseCommand(&Str, TEXT("HasCharacter")))
		return Characters.FindExact(Str) != nullptr;
	if (ParseCommand(&Str, TEXT("IsCharacterLoaded")))
	{
		Ar.Logf(TEXT("%d"), GLobbyCharacterLoaded);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("CharacterLoaded")))
	{
		GLobbyCharacterLoaded = 1;
		return 1;
	}
	return 0;
	unguard;
}
