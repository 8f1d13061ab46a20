// Skill-book classes as the script packages would hold them, in the package
// "SkillBooks": the warrior's book with two skills and the warrior's second-skill
// book with two second skills, one of them "Transformation".
#pragma once

#include "Zorvantha.h"

class UWarriorBook : public USkillBook
{
	DECLARE_CLASS(UWarriorBook, USkillBook, 0, SkillBooks)

public:
	UWarriorBook()
	{
		for (const TCHAR* Name : {TEXT("Slash"), TEXT("Stab")})
		{
			USkill* Skill = ConstructObject<USkill>();
			Skill->SkillName = Name;
			Skills.AddItem(Skill);
		}
	}
};

class UWarriorSecondSkillBook : public USecondSkillBook
{
	DECLARE_CLASS(UWarriorSecondSkillBook, USecondSkillBook, 0, SkillBooks)

public:
	UWarriorSecondSkillBook()
	{
		for (const TCHAR* Name : {TEXT("Forge"), TEXT("Transformation")})
		{
			USecondSkill* Skill = ConstructObject<USecondSkill>();
			Skill->SkillName = Name;
			Skills.AddItem(Skill);
		}
	}
};
