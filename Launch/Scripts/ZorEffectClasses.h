// The effects the world loads by name: the enchantments' visuals ("EnchantFx." + the
// enchantment), the ground items' grade emitters ("SpecialFx.ITEM_" + grade) and the
// weapons' effects the item-effect table names ("SpecialFx." + effect name).
#pragma once

#include "Zorvantha.h"

// The engine's and the game's defaults are the effect's.
#define ZOR_DECLARE_EFFECT(TClass, TSuper, TPackage)                                                                   \
	class TClass : public TSuper                                                                                       \
	{                                                                                                                  \
		DECLARE_CLASS(TClass, TSuper, 0, TPackage)                                                                     \
                                                                                                                       \
	public:                                                                                                            \
		TClass() = default;                                                                                            \
	};

// "HPBurn" and "MPBurn" show as Burn, "MSPDUP" as SpeedScroll.
ZOR_DECLARE_EFFECT(ABurn, AEnchantType, EnchantFx)
ZOR_DECLARE_EFFECT(ASpeedScroll, AEnchantType, EnchantFx)

// Grades 0 to 3.
ZOR_DECLARE_EFFECT(AITEM_Normal, AEmitter, SpecialFx)
ZOR_DECLARE_EFFECT(AITEM_Magic, AEmitter, SpecialFx)
ZOR_DECLARE_EFFECT(AITEM_Divine, AEmitter, SpecialFx)
ZOR_DECLARE_EFFECT(AITEM_Unique, AEmitter, SpecialFx)

// A weapon's effect hangs on the bone of its model's mesh its Tag names.
#define ZOR_DECLARE_WEAPON_EFFECT(TClass)                                                                              \
	class TClass : public AEmitter                                                                                     \
	{                                                                                                                  \
		DECLARE_CLASS(TClass, AEmitter, 0, SpecialFx)                                                                  \
                                                                                                                       \
	public:                                                                                                            \
		TClass();                                                                                                      \
	};

// The gauntlet of grade 2 with value 10 and BasicDamage 10 or more, without a wearer or on a
// male hero; the staff of grade 3 with SSkillDamage 11.
ZOR_DECLARE_WEAPON_EFFECT(ADragonGauntlet_BasicDamage10_HM)
ZOR_DECLARE_WEAPON_EFFECT(AVastStaff_SSkillDamage11)

namespace ZorEffectClasses
{
	void Register();
}
