// The script classes the demo world's models name, as native classes in the script
// packages' names, with the scripts' defaults: the monster, the NPC, the guard and match
// stones, a hero's body, a pet's guardian, a weapon with a trail, a hair and a pet.
#pragma once

#include "Zorvantha.h"

class AWolf : public ACreature
{
	DECLARE_CLASS(AWolf, ACreature, 0, Monsters)

public:
	AWolf();
};

class AMerchant : public ACreature
{
	DECLARE_CLASS(AMerchant, ACreature, 0, Npcs)

public:
	AMerchant();
};

// The guard stone: one material slot, a skin set per health band.
class ATidalWaveGateStone : public AGuardStone
{
	DECLARE_CLASS(ATidalWaveGateStone, AGuardStone, 0, Stones)

public:
	ATidalWaveGateStone();
};

class AArenaStone : public AMatchStone
{
	DECLARE_CLASS(AArenaStone, AMatchStone, 0, Stones)

public:
	AArenaStone();
};

class AHumanMale : public AHero
{
	DECLARE_CLASS(AHumanMale, AHero, 0, Heroes)

public:
	AHumanMale();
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
};

class AHairShort : public AHair
{
	DECLARE_CLASS(AHairShort, AHair, 0, Items)

public:
	AHairShort();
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
