// The script classes the demo world's models name, as native classes in the script
// packages' names, with the scripts' defaults: the monster, the NPC, the guard and match
// stones, a pet's guardian, a weapon with a trail, a hair and a pet. The
// other heroes and the game (ZorHeroClasses.h), the worn and ground items' models
// (ZorItemClasses.h) and the effects (ZorEffectClasses.h) are beside them.
#pragma once

#include "Zorvantha.h"
#include "ZorHeroClasses.h"
#include "ZorItemClasses.h"
#include "ZorEffectClasses.h"

class AWolf : public ACreature
{
	DECLARE_CLASS(AWolf, ACreature, 0, Monsters)

public:
	AWolf();
	void PostBeginPlay() override;
};

class AMerchant : public ACreature
{
	DECLARE_CLASS(AMerchant, ACreature, 0, Npcs)

public:
	AMerchant();
	void PostBeginPlay() override;
};

// The guard stone, "GuardStoneFx." + its model name: one material slot, a skin set per
// health band, the model GuardStone.TidalWaveGateStone from its spawn on.
class ATidalWaveGateStone : public AGuardStone
{
	DECLARE_CLASS(ATidalWaveGateStone, AGuardStone, 0, GuardStoneFx)

public:
	ATidalWaveGateStone();
	void PostBeginPlay() override;
};

class AArenaStone : public AMatchStone
{
	DECLARE_CLASS(AArenaStone, AMatchStone, 0, Stones)

public:
	AArenaStone();
	void PostBeginPlay() override;
};

class APuppyGuardian : public AGuardian
{
	DECLARE_CLASS(APuppyGuardian, AGuardian, 0, Pets)

public:
	APuppyGuardian() = default;
};

// A sword held in the right hand, with a weapon trail.
class ASword : public AAttachment
{
	DECLARE_CLASS(ASword, AAttachment, 0, Items)

public:
	ASword();
	void PostBeginPlay() override;
};

class AHairShort : public AHair
{
	DECLARE_CLASS(AHairShort, AHair, 0, Items)

public:
	AHairShort();
	void PostBeginPlay() override;
};

class APuppy : public APet
{
	DECLARE_CLASS(APuppy, APet, 0, Pets)

public:
	APuppy() = default;
};

namespace ZorScriptClasses
{
	// Registers every class above (a static library keeps them only when this is called).
	void Register();
}
