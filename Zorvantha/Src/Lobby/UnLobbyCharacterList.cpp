// The lobby's character list, its three slots and the module-wide lobby values.
#include "Lobby/ZorLobby.h"

#include "World/ACharacter.h"

namespace
{
	const FVector FirstSlotPoints[FLobbyCharacterList::NumSlots] = {
		FVector(2503.f, 4223.f, -4450.f),
		FVector(2697.f, 4084.f, -4450.f),
		FVector(2888.f, 4164.f, -4450.f),
	};
}

// After the slot points: the lobby's constructor reads them.
FLobby GLobby;
INT GLobbyCharacterLoaded = 0;
// The point a lobby hero is turned towards when it spawns.
FVector GLobbyViewLocation;
FLobbyCharacter GLobbyNewCharacter;
FLobbyCharacter GLobbyDeleteCharacter;
INT GLobbyQuickStart = 0;

FLobbyCharacterList::FLobbyCharacterList()
{
	Reset();
}

FLobbyCharacterList::~FLobbyCharacterList()
{
	DeleteCharacters();
}

// Rebuilds the slots instead of just freeing them, because a spawn may have moved a slot's
// location away from its first point.
void FLobbyCharacterList::Reset()
{
	DeleteCharacters();
	Slots.Empty();
	for (const FVector& Point : FirstSlotPoints)
		Slots.AddItem(FLobbySlot{Point, 1});
}

// Leaves the slots' bFree flags alone; Clear frees the held slots before it calls this.
void FLobbyCharacterList::DeleteCharacters()
{
	for (FLobbyCharacter* Character : Characters)
		delete Character;
	Characters.Empty();
}

// SpawnHero takes the slot's location by reference and may move it. SlotIndex is set even when the
// spawn fails, so it counts only together with bHoldsSlot.
AHero* FLobbyCharacterList::PlaceHero(ULevel* Level, FLobbyCharacter& C, INT Index)
{
	C.SlotIndex = Index;
	AHero* Hero = C.SpawnHero(Level, Slots(Index).Location);
	if (Hero)
	{
		Slots(Index).bFree = 0;
		C.bHoldsSlot = 1;
	}
	return Hero;
}

// Character i goes to slot i, and characters beyond the last slot get no hero. Taken slots are
// skipped, so a second call does not spawn into them again.
void FLobbyCharacterList::SpawnHeroes(ULevel* Level)
{
	guard(FLobbyCharacterList::SpawnHeroes);
	for (INT i = 0; i < Characters.Num() && i < Slots.Num(); i++)
		if (Slots(i).bFree)
			PlaceHero(Level, *Characters(i), i);
	unguard;
}

// Takes the lowest free slot. Null has two meanings: with no free slot nothing is added, but after
// a failed spawn the new character stays in the list without a hero.
AHero* FLobbyCharacterList::AddCharacter(ULevel* Level, const FLobbyCharacter& New)
{
	guard(FLobbyCharacterList::AddCharacter);
	INT Free = INDEX_NONE;
	for (INT i = 0; i < Slots.Num() && Free == INDEX_NONE; i++)
		if (Slots(i).bFree)
			Free = i;
	if (Free == INDEX_NONE)
		return nullptr;
	FLobbyCharacter* C = new FLobbyCharacter;
	C->Name = New.Name;
	C->Race = New.Race;
	C->Hair = New.Hair;
	C->Job = New.Job;
	C->Castle = New.Castle;
	C->bIsMale = New.bIsMale;
	C->ExpRatio = New.ExpRatio;
	C->ClanName = TEXT("None");
	C->ClanTitle = TEXT("None");
	C->PlayLevel = 1;
	C->NeedJobChange = 0;
	Characters.AddItem(C);
	return PlaceHero(Level, *C, Free);
	unguard;
}

void FLobbyCharacterList::RemoveCharacter(const TCHAR* Name)
{
	guard(FLobbyCharacterList::RemoveCharacter);
	FLobbyCharacter* C = FindNoCase(Name);
	if (!C)
		return;
	// A character whose spawn failed keeps a SlotIndex that another may have taken since;
	// bHoldsSlot keeps its removal from freeing that slot.
	if (C->bHoldsSlot && Slots.IsValidIndex(C->SlotIndex))
		Slots(C->SlotIndex).bFree = 1;
	Characters.RemoveItem(C);
	delete C;
	unguard;
}

void FLobbyCharacterList::Clear()
{
	for (FLobbyCharacter* C : Characters)
		if (C->bHoldsSlot && Slots.IsValidIndex(C->SlotIndex))
			Slots(C->SlotIndex).bFree = 1;
	DeleteCharacters();
}

// The characters stay in the list. Their bHoldsSlot is cleared too, so that removing one later
// cannot free a slot given to another.
void FLobbyCharacterList::FreeAllSlots()
{
	for (FLobbySlot& Slot : Slots)
		Slot.bFree = 1;
	for (FLobbyCharacter* C : Characters)
		C->bHoldsSlot = 0;
}

FLobbyCharacter* FLobbyCharacterList::FindNoCase(const TCHAR* Name) const
{
	for (FLobbyCharacter* C : Characters)
		if (appStricmp(*C->Name, Name) == 0)
			return C;
	return nullptr;
}

FLobbyCharacter* FLobbyCharacterList::FindExact(const TCHAR* Name) const
{
	for (FLobbyCharacter* C : Characters)
		if (appStrcmp(*C->Name, Name) == 0)
			return C;
	return nullptr;
}
