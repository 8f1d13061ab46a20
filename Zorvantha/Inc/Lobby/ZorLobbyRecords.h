// The lobby's records of the account's characters and their worn items, with their
// readers of the character list message (3002).
//
// Character record on the wire: name, race, sex (int), job, an int passed over, last play
// time (int, seconds since 1970), clan name, clan title, hair, two extra names, alignment
// (int), castle, level (int), 16 bytes passed over, 25 body places (a presence byte, then an
// equipment record when it is not 0), then a job-change byte. Equipment record: item name,
// value (int), named values (a signed count byte, then key and value texts), model, text,
// value (int), code (signed byte), value (int), three ints passed over, a counted list of
// texts passed over, a flagged optional int, a flagged int passed over.
//
// Past the end a byte reads 127, so a missing presence byte counts as an item: a cut
// message gives empty records for its remaining places. Counted lists stop at the end of
// the body or when an entry makes no progress.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"
#include "Player/UnItem.h"

struct InPMsg;
class AHero;

// One worn item of a lobby character. Only ModelName and BodyPlace shape the hero.
struct ZORVANTHA_API FLobbyEquip
{
	FString ItemName;
	FString ModelName;
	FString Text1;
	INT Value2 = 0;
	INT Code = 0; // a signed byte of the message
	INT Value3 = 0;
	INT BodyPlace = 0; // 0..24, the place it was read from
	INT OptionalValue = 0;
	INT Value1 = 0;
	TArray<FItemNamedValue> NamedValues;

	void SerializeFrom(InPMsg& In);
	// Shows the item on Hero by its body place (the worn items' rules without item types);
	// Race is the race's name, bIsMale the sex.
	void AttachToHero(AHero* Hero, const FString& Race, INT bIsMale) const;
};

// A lobby character's worn items, in body-place order (owned).
struct ZORVANTHA_API FLobbyEquipList
{
	enum
	{
		BodyPlaces = 25
	};

	TArray<FLobbyEquip*> Items;
	INT MaxBodyPlace = BodyPlaces;

	FLobbyEquipList() = default;
	~FLobbyEquipList();
	FLobbyEquipList(const FLobbyEquipList&) = delete;
	FLobbyEquipList& operator=(const FLobbyEquipList&) = delete;

	void Empty();
	// Empties the list and reads the 25 body places.
	void SerializeFrom(InPMsg& In);
};

// One character of the account.
struct ZORVANTHA_API FLobbyCharacter
{
	FString Name; // also the object name of its hero
	FName Race;
	INT bIsMale = 0;
	FName Job;
	INT LastGameTime = 0;
	FString ClanName;
	FString ClanTitle;
	FName Hair;
	FName Extra1;
	FName Extra2;
	FName Castle;
	INT Alignment = 0;
	INT PlayLevel = 0;
	FLOAT ExpRatio = 0.f; // not in the message; a created character takes the pending one's
	FLobbyEquipList Equipment;
	INT NeedJobChange = 0;
	// The slot of the character's hero; meaningful once placed.
	INT SlotIndex = 0;
	// The slot is held: its hero appeared there. Only a held slot is freed again.
	INT bHoldsSlot = 0;

	FLobbyCharacter() = default;
	FLobbyCharacter(const FLobbyCharacter&) = delete;
	FLobbyCharacter& operator=(const FLobbyCharacter&) = delete;

	void SerializeFrom(InPMsg& In);

	// "Lobby." + race + "Male" or "Female" + "_Lobby" as an AHero class; null when the race is
	// no plain name or the class does not load.
	UClass* LoadHeroClass() const;
	// Spawns the hero in Level at the slot's point (or up to 48 steps of 100 in X and Y beyond
	// it), falling, facing the viewer, with hair and equipment; null when none fits. On success
	// Location becomes the point used.
	AHero* SpawnHero(ULevel* Level, FVector& Location) const;

	// A character query "Name=NAME KEY": prints the field KEY names; 1 when the query is
	// this character's.
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) const;
};

// The local time of a last play as "YYYY/MM/DD hh:mm:ss"; empty for 0 or less or a time
// that cannot be converted.
ZORVANTHA_API FString appLobbyGameTimeText(INT Seconds);
