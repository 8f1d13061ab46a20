// The readers of the lobby's character and equipment records.
#include "Lobby/ZorLobby.h"

#include "Net/UnZorNetUtil.h"

namespace
{
	// A named value's key ends in two digits: "HP07" is HP, 7. A shorter key is all number.
	FItemNamedValue NamedValueOf(const FString& Key, const FString& Text)
	{
		FItemNamedValue Entry;
		const INT NameLen = Key.Len() >= 2 ? Key.Len() - 2 : 0;
		Entry.Name = Key.Left(NameLen);
		Entry.Value = appAtoi(*Key.Mid(NameLen));
		Entry.Text = Text;
		return Entry;
	}

	// A flag byte and, when it is not 0, the int behind it.
	INT ReadFlaggedInt(InPMsg& In)
	{
		// The int is present only behind a non-zero flag; reading it regardless would shift every
		// later field.
		return In.ReadByte() ? In.ReadInt() : 0;
	}
}

// The reads must keep the message's order. NamedValues is added to and not emptied first, so this
// expects a fresh item, as FLobbyEquipList makes.
void FLobbyEquip::SerializeFrom(InPMsg& In)
{
	guard(FLobbyEquip::SerializeFrom);
	ItemName = In.ReadText();
	Value1 = In.ReadInt();
	// The count is a signed byte: 0xFF becomes -1, not 255.
	const INT NamedCount = (INT)(SBYTE)In.ReadByte();
	In.ReadEntries(NamedCount, [&](INT) {
		const FString Key = In.ReadText();
		const FString Text = In.ReadText();
		NamedValues.AddItem(NamedValueOf(Key, Text));
	});
	ModelName = In.ReadText();
	Text1 = In.ReadText();
	Value2 = In.ReadInt();
	Code = (INT)(SBYTE)In.ReadByte();
	Value3 = In.ReadInt();
	// Read and dropped only to bring the cursor to the next field in use, like the strings after
	// them.
	for (INT i = 0; i < 3; i++)
		(void)In.ReadInt();
	In.ReadEntries(In.ReadInt(), [&](INT) { (void)In.ReadStringBytes(In.Cursor); });
	OptionalValue = ReadFlaggedInt(In);
	(void)ReadFlaggedInt(In);
	unguard;
}

FLobbyEquipList::~FLobbyEquipList()
{
	Empty();
}

// The list owns its items, so they are deleted before the pointers go.
void FLobbyEquipList::Empty()
{
	for (FLobbyEquip* Item : Items)
		delete Item;
	Items.Empty();
}

// Each body place sends a flag byte, followed by an item when it is not 0. The place itself is not
// sent but comes from the loop: flags 0, 1 put the first item at place 1. Items therefore ends up
// in rising BodyPlace.
void FLobbyEquipList::SerializeFrom(InPMsg& In)
{
	guard(FLobbyEquipList::SerializeFrom);
	Empty();
	MaxBodyPlace = BodyPlaces;
	for (INT Place = 0; Place < MaxBodyPlace; Place++)
	{
		if (!In.ReadByte())
			continue;
		FLobbyEquip* Item = new FLobbyEquip;
		Item->SerializeFrom(In);
		Item->BodyPlace = Place;
		Items.AddItem(Item);
	}
	unguard;
}

// Fills the character in message order; Equipment empties itself before it reads. ExpRatio is not
// in the message and keeps its value.
void FLobbyCharacter::SerializeFrom(InPMsg& In)
{
	guard(FLobbyCharacter::SerializeFrom);
	Name = In.ReadText();
	Race = In.ReadName();
	bIsMale = In.ReadInt();
	Job = In.ReadName();
	(void)In.ReadInt();
	LastGameTime = In.ReadInt();
	ClanName = In.ReadText();
	ClanTitle = In.ReadText();
	Hair = In.ReadName();
	Extra1 = In.ReadName();
	Extra2 = In.ReadName();
	Alignment = In.ReadInt();
	Castle = In.ReadName();
	PlayLevel = In.ReadInt();
	(void)In.ReadQuad(In.Cursor);
	Equipment.SerializeFrom(In);
	NeedJobChange = In.ReadBool();
	unguard;
}

// Replaces the characters but leaves the slots as they were. Call Clear or FreeAllSlots first if
// the old characters' slots are to be free for SpawnHeroes.
void FLobbyCharacterList::SerializeFrom(InPMsg& In)
{
	guard(FLobbyCharacterList::SerializeFrom);
	DeleteCharacters();
	const INT Count = (INT)(SBYTE)In.ReadByte();
	In.ReadEntries(Count, [&](INT) {
		FLobbyCharacter* Character = new FLobbyCharacter;
		// The list owns the character before its fields are read, so DeleteCharacters reaches it
		// however the read ends.
		Characters.AddItem(Character);
		Character->SerializeFrom(In);
	});
	unguard;
}
