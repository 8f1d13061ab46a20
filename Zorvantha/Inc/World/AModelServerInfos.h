// The records whose pawns come from the model cache: monsters, NPCs, guard stones, match
// stones and pets, with the readers of their message bodies. Fields are in the scripts'
// order and widths.
#pragma once

#include "World/AServerInfo.h"

struct InPMsg;
class AGuardStone;
class AMatchStone;

class ZORVANTHA_API AMonsterServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(AMonsterServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	AMonsterServerInfo() = default;

	BYTE MonsterByte = 0; // only the scripts use it
	INT Skin = 0; // 0: the pawn keeps its skin
	FLOAT Scale = 0.f;
	INT Gauge = 0; // set by the attack results, not by the reader
	INT GaugeMax = 0;
	INT Level = 0; // the monster's level; hides AActor::Level (reach the level info through AActor::Level)
	TArray<FString> Enchants;

	// Model, display name, skin, scale, Z, level and the enchantments; a "DeathLine"
	// model also gets the enchantment "Monster_DeathLine".
	void SerializeFrom(InPMsg* Msg);
};

class ZORVANTHA_API ANpcServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(ANpcServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	ANpcServerInfo() = default;

	BYTE NpcByte1 = 0; // the two bytes and the text only the scripts use
	BYTE NpcByte2 = 0;
	FString NpcText;
	FLOAT Scale = 0.f;

	void SerializeFrom(InPMsg* Msg);
};

class ZORVANTHA_API AGuardStoneServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(AGuardStoneServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	AGuardStoneServerInfo() = default;

	FString OwnerClan;
	INT WarState = 0; // 1 none, 2 defense, 3 offense
	INT Gauge = 0; // no gauge while GaugeMax is 0 or less
	INT GaugeMax = 0;
	// The stone's pawn, set when it is spawned; weak, as the pawn may go first.
	FObjectHandle StonePawn;

	// The pawn while it lives and is not being destroyed, else null.
	AGuardStone* GetStonePawn() const;
	void SetStonePawn(AGuardStone* Pawn);

	void SerializeFrom(InPMsg* Msg);
};

class ZORVANTHA_API AMatchStoneServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(AMatchStoneServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	AMatchStoneServerInfo() = default;

	FString StoneText; // only the scripts use it
	FString MatchTeam; // "BlueDragon" or "RedRabbit" pick the plate's team mark
	FString TeamTitle;
	INT Gauge = 0;
	INT GaugeMax = 0;
	// The stone's pawn, set when it is spawned; weak, as the pawn may go first.
	FObjectHandle StonePawn;

	// The pawn while it lives and is not being destroyed, else null.
	AMatchStone* GetStonePawn() const;
	void SetStonePawn(AMatchStone* Pawn);

	void SerializeFrom(InPMsg* Msg);
};

class ZORVANTHA_API APetServerInfo : public AModelServerInfo
{
	DECLARE_CLASS(APetServerInfo, AModelServerInfo, 0, Zorvantha)

public:
	APetServerInfo() = default;

	enum
	{
		PET_VALUES_BEFORE_FLAG = 3,
		PET_VALUES_AFTER_FLAG = 9,
		PET_VALUE_COUNT = PET_VALUES_BEFORE_FLAG + PET_VALUES_AFTER_FLAG,
	};

	FString PetKind;
	FString PetModel; // "Puppy" for every kind of puppy, else the kind
	FString PetText1; // the texts and values only the scripts use
	INT PetValuesBeforeFlag[PET_VALUES_BEFORE_FLAG] = {}; // pet values 0 .. 2
	BITFIELD bPetFlag : 1 = 0;
	INT PetValuesAfterFlag[PET_VALUES_AFTER_FLAG] = {}; // pet values 3 .. 11
	FString PetText2;
	// The chat table: one reply per phrase group; filled by the pet chat notification.
	TArray<FString> ChatPhrases;
	TArray<FString> ChatReplies;

	// Pet value Index (0 .. 11), across the flag between values 2 and 3.
	INT& PetValue(INT Index);
	INT PetValue(INT Index) const { return const_cast<APetServerInfo*>(this)->PetValue(Index); }

	// Kind, model, texts, values and flag; the position and the chat table stay.
	void SerializeFrom(InPMsg* Msg);
};

// The model a pet kind is drawn with: "Puppy" wherever a word of the kind starts with
// "Puppy" (any case), else the kind itself.
ZORVANTHA_API FString PetModelOfKind(const FString& Kind);
