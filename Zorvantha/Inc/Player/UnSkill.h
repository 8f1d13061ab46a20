// Skills and skill books: the native side of the scripts' skill-book classes.
// A book's default object holds its skills with their names and static data;
// the readers here fill a skill's per-player data from messages.
#pragma once

#include "Player/UnItem.h"

class ZORVANTHA_API USkill : public UObject
{
	DECLARE_CLASS(USkill, UObject, 0, Zorvantha)

public:
	USkill() = default;

	FString SkillName; // key name, compared ignoring case
	FString LocalizedName;
	FString SkillText1;
	FString SkillText2;
	FString BookName;
	BYTE CoreByte = 0;
	INT SkillValue1 = 0;
	INT CoreValue1 = 0;
	FLOAT CoreFloat1 = 0.f;
	INT CoreValue2 = 0;
	DWORD SkillValue2 = 0;
	FLOAT CoreFloat2 = 0.f;
	FLOAT CoreFloat3 = 0.f;
	FLOAT CoreFloat4 = 0.f;
	INT SharedValue = 0;
	INT SkillValue3 = 0;
	BITFIELD bLearned : 1 = 0;
	INT SkillPoint = 0;
	BITFIELD bEnabled : 1 = 0; // bit 0 of this word
	BITFIELD bCoreFlag : 1 = 0; // bit 1
	TArray<FItemOption> SkillOptions;
	BYTE OptionCount = 0;
	// Script data, copied and otherwise left alone.
	DWORD SkillData1[5] = {};
	BITFIELD bSkillData1 : 1 = 0;
	BITFIELD bSkillData2 : 1 = 0;
	INT SkillData2[2] = {};
	FString SkillDataText1;
	INT SkillData3 = 0;
	FString SkillDataText2;
	INT SkillData4[4] = {};
	BITFIELD bSkillData3 : 1 = 0;
	BITFIELD bSkillData4 : 1 = 0;
	DWORD SkillData5[3] = {};
	UClass* EffectClass = nullptr; // the actor class of the skill's effect
	DWORD SkillData6 = 0;
	BYTE SkillKind = 0;

	// The client information, the core state.
	void SerializeClientInfoFrom(InPMsg* Msg);
	void SerializeCoreFrom(InPMsg* Msg);

protected:
	// Tells the player that the skill's point changed, when a HUD is there to show it.
	void ShowSkillPointChanged();
};

class ZORVANTHA_API USecondSkill : public USkill
{
	DECLARE_CLASS(USecondSkill, USkill, 0, Zorvantha)

public:
	USecondSkill() = default;

	BYTE SecondData1 = 0;
	FLOAT SecondValue = 0.f;
	BITFIELD bSecondFlag : 1 = 0;
	INT SecondData2 = 0;
	INT SecondValue2 = 0;
	INT SecondData3 = 0;
	UClass* SecondEffectClass = nullptr; // the effect of the skills whose spell occupant shows it in place of EffectClass

	// The second-class skill's core state (the USkill reader is not run).
	void SerializeCoreFrom(InPMsg* Msg);
};

class ZORVANTHA_API USkillBook : public UObject
{
	DECLARE_CLASS(USkillBook, UObject, 0, Zorvantha)

public:
	USkillBook() = default;

	FString BookName;
	INT BookFlags = 0; // bit 0: read from the player record
	TArray<USkill*> Skills; // objects of the script package; not owned
	INT BookData = 0;

	// The first skill of that name, ignoring case.
	USkill* FindSkill(const TCHAR* Name);
	// Resets the core state of every skill.
	void ClearSkills();
};

class ZORVANTHA_API USecondSkillBook : public UObject
{
	DECLARE_CLASS(USecondSkillBook, UObject, 0, Zorvantha)

public:
	USecondSkillBook() = default;

	FString BookData;
	TArray<USecondSkill*> Skills; // not owned

	USecondSkill* FindSkill(const TCHAR* Name);
};
