// The lobby: the account's characters, the three standing spots of the lobby map and
// their heroes, the pending records of the console's create and delete, and the lobby's
// console queries. Module-wide, game thread only.
#pragma once

#include "Lobby/ZorLobbyRecords.h"

// A standing spot of the lobby map.
struct FLobbySlot
{
	FVector Location;
	INT bFree = 1;
};

// The characters in message order (owned) and the three slots.
class ZORVANTHA_API FLobbyCharacterList
{
public:
	enum
	{
		NumSlots = 3
	};

	TArray<FLobbyCharacter*> Characters;
	TArray<FLobbySlot> Slots;

	// Three free slots at their first points.
	FLobbyCharacterList();
	~FLobbyCharacterList();
	FLobbyCharacterList(const FLobbyCharacterList&) = delete;
	FLobbyCharacterList& operator=(const FLobbyCharacterList&) = delete;

	// Empties the list and reads a signed count byte, then that many characters.
	void SerializeFrom(InPMsg& In);
	// The first three characters' heroes, each in the slot of its index when it is free.
	void SpawnHeroes(ULevel* Level);
	// A new character from New in the first free slot with its hero; the hero, or null
	// (also when no slot is free: then nothing is added).
	AHero* AddCharacter(ULevel* Level, const FLobbyCharacter& New);
	// Removes the first character of that name (ignoring case), freeing the slot it holds.
	void RemoveCharacter(const TCHAR* Name);
	// Frees the held slots and empties the list.
	void Clear();
	// Every slot free and no character holds one (the list is kept).
	void FreeAllSlots();

	// The first character of that name, ignoring case or exactly; null when none.
	FLobbyCharacter* FindNoCase(const TCHAR* Name) const;
	FLobbyCharacter* FindExact(const TCHAR* Name) const;

	// Back to the state at module load: no characters, the slots at their first points.
	void Reset();

private:
	void DeleteCharacters();
	// Spawns C's hero at slot Index and, when it appeared, C holds the slot.
	AHero* PlaceHero(ULevel* Level, FLobbyCharacter& C, INT Index);
};

class ZORVANTHA_API FLobby
{
public:
	FLobbyCharacterList Characters;

	void SerializeFrom(InPMsg& In) { Characters.SerializeFrom(In); }
	void SpawnHeroes(ULevel* Level) { Characters.SpawnHeroes(Level); }
	AHero* AddCharacter(ULevel* Level, const FLobbyCharacter& New) { return Characters.AddCharacter(Level, New); }
	void RemoveCharacter(const TCHAR* Name) { Characters.RemoveCharacter(Name); }

	// The lobby's console queries (PLAYNAME, LOBBYCOMMAND, GETLOBBYPLAYERNUM, RETURNTOLOGIN,
	// HasCharacter, IsCharacterLoaded, CharacterLoaded); 1 when handled.
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar);
};

ZORVANTHA_API extern FLobby GLobby;
// 1 once the character list arrived and its heroes were placed.
ZORVANTHA_API extern INT GLobbyCharacterLoaded;
// Where the lobby's viewer stood when the list arrived; every hero faces it.
ZORVANTHA_API extern FVector GLobbyViewLocation;
// The character being created (CREATECHARACTER) and the one being deleted (its Name).
ZORVANTHA_API extern FLobbyCharacter GLobbyNewCharacter;
ZORVANTHA_API extern FLobbyCharacter GLobbyDeleteCharacter;
// Non-zero: a created character starts play at once.
ZORVANTHA_API extern INT GLobbyQuickStart;

// The value after Match (found ignoring case) in Stream: up to MaxLen - 1 characters, to
// the closing quote when it is quoted, else to the first blank, tab or line break. 0 when
// Match is absent.
ZORVANTHA_API UBOOL ParseString(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, INT MaxLen);
