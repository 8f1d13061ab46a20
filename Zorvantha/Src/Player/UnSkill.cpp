/*
 * Fills skill objects from network messages and finds them by name in a book. A USkill takes its
 * texts and options through SerializeClientInfoFrom and its numbers through SerializeCoreFrom,
 * while a USecondSkill gets both in one read. The reads are positional, so their order is the
 * message format. The point-change message uses LocalizedName, so the texts should have been read
 * before the numbers.
 */
#include "Player/UnSkill.h"

#include "Net/UnZorNetUtil.h"
#include "Player/ZorHUDMessage.h"
#include "Text/ZorTextUtil.h"

IMPLEMENT_CLASS(USkill)
IMPLEMENT_CLASS(USecondSkill)
IMPLEMENT_CLASS(USkillBook)
IMPLEMENT_CLASS(USecondSkillBook)

namespace
{
	template <class TSkill>
	TSkill* FindByName(TArray<TSkill*>& Skills, const TCHAR* Name)
	{
		// The first match wins, case is ignored and null slots are skipped.
		for (TSkill* Skill : Skills)
			if (Skill && appStricmp(*Skill->SkillName, Name) == 0)
				return Skill;
		return nullptr;
	}
}

void USkill::SerializeClientInfoFrom(InPMsg* Msg)
{
	guard(USkill::SerializeClientInfoFrom);
	LocalizedName = Msg->ReadText();
	SkillText2 = Msg->ReadText();
	bLearned = Msg->ReadBool() ? 1 : 0;
	SharedValue = Msg->ReadInt();
	// Emptied first so that a repeated read replaces the options instead of adding to them.
	SkillOptions.Empty();
	const BYTE CodedCount = Msg->ReadByte();
	OptionCount = CodedCount;
	Msg->ReadEntries(CodedCount, [&](INT) {
		FItemOption Option;
		Option.Code = Msg->ReadByte();
		Option.Value = Msg->ReadInt();
		SkillOptions.AddItem(Option);
	});
	const BYTE NamedCount = Msg->ReadByte();
	// Both groups share one array and one count: 3 coded and 2 named options give 5.
	OptionCount = (BYTE)(OptionCount + NamedCount);
	Msg->ReadEntries((SBYTE)NamedCount, [&](INT) {
		FItemOption Option;
		// Named options carry no code in the message, so each gets 10 here.
		Option.Code = 10;
		Option.Name = Msg->ReadText();
		Option.Value = Msg->ReadInt();
		SkillOptions.AddItem(Option);
	});
	unguard;
}

void USkill::SerializeCoreFrom(InPMsg* Msg)
{
	guard(USkill::SerializeCoreFrom);
	CoreByte = Msg->ReadByte();
	CoreValue1 = Msg->ReadInt();
	bLearned = Msg->ReadBool() ? 1 : 0;
	if (bLearned)
	{
		// Unused, but it must be consumed or the point would be read from the wrong place.
		Msg->ReadBool();
		const INT Point = Msg->ReadInt();
		// Compared before the new value is stored, so a resend of the same point shows nothing.
		if (Point != SkillPoint)
			ShowSkillPointChanged();
		SkillPoint = Point;
	}
	else
	{
		SkillPoint = 0;
	}
	bCoreFlag = Msg->ReadBool() ? 1 : 0;
	CoreFloat1 = Msg->ReadFloat();
	CoreValue2 = Msg->ReadInt();
	CoreFloat2 = (FLOAT)Msg->ReadInt();
	CoreFloat3 = (FLOAT)Msg->ReadInt();
	CoreFloat4 = (FLOAT)Msg->ReadInt();
	SharedValue = Msg->ReadInt();
	unguard;
}

void USkill::ShowSkillPointChanged()
{
	AHUD* HUD = appPlayerHUD();
	if (!HUD)
		return;
	const TCHAR* Format = Localize(TEXT("Information"), TEXT("SkillPointChanged"), TEXT("Zorvantha"));
	appAddHUDMessage(HUD, 2, appFormatWithText(Format, *LocalizedName), 255, 255, 255, 255);
}

void USecondSkill::SerializeCoreFrom(InPMsg* Msg)
{
	guard(USecondSkill::SerializeCoreFrom);
	LocalizedName = Msg->ReadText();
	SkillText2 = Msg->ReadText();
	CoreValue1 = Msg->ReadInt();
	SecondValue = (FLOAT)Msg->ReadInt();
	// A zero CoreValue1 leaves the three flags as they were.
	if (CoreValue1 != 0)
	{
		bSecondFlag = 1;
		bEnabled = 1;
		bCoreFlag = 1;
	}
	SharedValue = Msg->ReadInt();
	SecondValue2 = Msg->ReadInt();
	unguard;
}

USkill* USkillBook::FindSkill(const TCHAR* Name)
{
	return FindByName(Skills, Name);
}

// Resets progress only: the objects, their texts and their options stay in the book.
void USkillBook::ClearSkills()
{
	guard(USkillBook::ClearSkills);
	for (USkill* Skill : Skills)
	{
		if (!Skill)
			continue;
		Skill->bLearned = 0;
		Skill->bEnabled = 0;
		Skill->bCoreFlag = 0;
		Skill->CoreByte = 0;
		Skill->CoreValue1 = 0;
		Skill->SkillPoint = 0;
		Skill->CoreFloat1 = 0.f;
		Skill->CoreFloat2 = 0.f;
		Skill->CoreFloat3 = 0.f;
		Skill->CoreFloat4 = 0.f;
		Skill->SharedValue = 0;
		// The one number whose cleared value is -1 instead of 0.
		Skill->CoreValue2 = -1;
	}
	unguard;
}

USecondSkill* USecondSkillBook::FindSkill(const TCHAR* Name)
{
	return FindByName(Skills, Name);
}
