// The pawns of the world: characters (players' heroes, monsters and NPCs as creatures,
// pets' guardians, guard and match stones) and the plain fading pawn. So far the classes
// and their natives; their fields and behaviour come with the world's own work.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class UAnimAction;

// Five words; bit 0 of the first is cleared each time an action is played.
struct FActionSummary
{
	DWORD ActionFlags = 0;
	DWORD SummaryValues[4] = {};
};

class ZORVANTHA_API ACharacter : public APawn
{
	DECLARE_CLASS(ACharacter, APawn, CLASS_Config, Zorvantha)

public:
	ACharacter() = default;

	// The action table (owned) and its summary; their place among the fields comes with the
	// rest of the class.
	UAnimAction* AnimActions = nullptr;
	FActionSummary ActionSummary;

	// Plays the action of Sequence on Channel from step PlayAnimStep (-1: from the start).
	void PlayAnimAction(INT Channel, FName Sequence, INT PlayAnimStep, FLOAT Rate, FLOAT TweenTime);
	// Plants one step notify per action step in the current animation.
	void SetupAnimNotifies();

	DECLARE_FUNCTION(execAnimationInfo);
	DECLARE_FUNCTION(execHideAfterImage);
	DECLARE_FUNCTION(execShowAfterImage);
	DECLARE_FUNCTION(execCheckHitFromAttachment);
	DECLARE_FUNCTION(execCheckHitFromBone);
	DECLARE_FUNCTION(execChangeMesh);
	DECLARE_FUNCTION(execGetPlayAnimAction);
	DECLARE_FUNCTION(execPlayAnimAction);
	DECLARE_FUNCTION(execSetupAnimNotifies);
};

// A player's hero.
class ZORVANTHA_API AHero : public ACharacter
{
	DECLARE_CLASS(AHero, ACharacter, CLASS_Config, Zorvantha)

public:
	AHero() = default;

	DECLARE_FUNCTION(execAttachHair);
	DECLARE_FUNCTION(execUnequipAttachment);
	DECLARE_FUNCTION(execEquipAttachmentName);
};

// The pawn of a monster or an NPC.
class ZORVANTHA_API ACreature : public ACharacter
{
	DECLARE_CLASS(ACreature, ACharacter, CLASS_Config, Zorvantha)

public:
	ACreature() = default;

	DECLARE_FUNCTION(execCopySkinMaterialsToSkins);
};

// The pawn of a pet's guardian.
class ZORVANTHA_API AGuardian : public ACharacter
{
	DECLARE_CLASS(AGuardian, ACharacter, CLASS_Config, Zorvantha)

public:
	AGuardian() = default;

	DECLARE_FUNCTION(execLoadModel);
};

class ZORVANTHA_API AGuardStone : public ACreature
{
	DECLARE_CLASS(AGuardStone, ACreature, CLASS_Config, Zorvantha)

public:
	AGuardStone() = default;

	DECLARE_FUNCTION(execLoadModel);
	DECLARE_FUNCTION(execSetSkin);
};

class ZORVANTHA_API AMatchStone : public ACreature
{
	DECLARE_CLASS(AMatchStone, ACreature, CLASS_Config, Zorvantha)

public:
	AMatchStone() = default;
};

// A plain pawn that only counts its lifetime.
class ZORVANTHA_API AFadePawn : public APawn
{
	DECLARE_CLASS(AFadePawn, APawn, CLASS_Config, Zorvantha)

public:
	AFadePawn() = default;
};
