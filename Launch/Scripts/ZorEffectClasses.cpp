/*
 * Defines the effect classes and sets, on the two weapon effects, the Tag naming the bone they
 * hang on.
 */
#include "ZorEffectClasses.h"

IMPLEMENT_CLASS(ABurn)
IMPLEMENT_CLASS(ASpeedScroll)
IMPLEMENT_CLASS(AITEM_Normal)
IMPLEMENT_CLASS(AITEM_Magic)
IMPLEMENT_CLASS(AITEM_Divine)
IMPLEMENT_CLASS(AITEM_Unique)
IMPLEMENT_CLASS(ADragonGauntlet_BasicDamage10_HM)
IMPLEMENT_CLASS(AVastStaff_SSkillDamage11)

// The bones of the models' meshes (the content's one-bone attachments).
ADragonGauntlet_BasicDamage10_HM::ADragonGauntlet_BasicDamage10_HM()
{
	Tag = FName(TEXT("Gauntlet"));
}

AVastStaff_SSkillDamage11::AVastStaff_SSkillDamage11()
{
	Tag = FName(TEXT("Staff"));
}

// Only the StaticClass calls matter; the pointers are dropped. A new effect needs both its
// IMPLEMENT_CLASS line and a place in this list.
void ZorEffectClasses::Register()
{
	for (UClass* Class : {ABurn::StaticClass(), ASpeedScroll::StaticClass(), AITEM_Normal::StaticClass(),
			 AITEM_Magic::StaticClass(), AITEM_Divine::StaticClass(), AITEM_Unique::StaticClass(),
			 ADragonGauntlet_BasicDamage10_HM::StaticClass(), AVastStaff_SSkillDamage11::StaticClass()})
		(void)Class;
}
