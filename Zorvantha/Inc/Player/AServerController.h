// The controllers of other players' and the server's pawns and of pets, the command
// processor the scripts drive pawns through, and the visual of an enchantment.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"
#include "Player/ZorControllerEvents.h"

class AServerInfo;
class USkill;
struct InPMsg;

class ZORVANTHA_API AServerController : public AAIController
{
	DECLARE_CLASS(AServerController, AAIController, 0, Zorvantha)

public:
	AServerController() = default;

	// The record of the pawn it drives; owned by it.
	AServerInfo* ServerRecord = nullptr;
	// A monster's pawn.
	BITFIELD bMonsterPawn : 1 = 0;

	// Combat messages of the pawn it drives: each reads its message's fields (after the id),
	// places and turns the pawn and plays the action.
	void SerializeFromActMeleeFinish(InPMsg* Msg);
	void SerializeFromCast(InPMsg* Msg);
	void SerializeFromFire(InPMsg* Msg);
	void SerializeFromFireFail(InPMsg* Msg);
	void SerializeFromHit(InPMsg* Msg);
	void SerializeFromHitGround(InPMsg* Msg);
	void SerializeFromAttackResult(InPMsg* Msg);
	void SerializeFromActRange(InPMsg* Msg);

	ZORVANTHA_SERVER_CONTROLLER_EVENTS(ZORVANTHA_DECLARE_EVENT_RAISER)
};

class ZORVANTHA_API APetController : public AAIController
{
	DECLARE_CLASS(APetController, AAIController, 0, Zorvantha)

public:
	APetController() = default;

	BITFIELD bPetFlag1 : 1 = 0;
	INT PetValue2 = 0;
	BITFIELD bPetFlag3 : 1 = 0;

	ZORVANTHA_PET_CONTROLLER_EVENTS(ZORVANTHA_DECLARE_EVENT_RAISER)
};

class ZORVANTHA_API AClientCommandProcessor : public AActor
{
	DECLARE_CLASS(AClientCommandProcessor, AActor, 0, Zorvantha)

public:
	AClientCommandProcessor() = default;

	// Whose pawn the commands act on; set by the scripts. Weak: a tile teardown frees
	// controllers with their pawns.
	FObjectHandle TargetController;

	// The target controller while it lives and is not being destroyed, else null.
	AController* GetTargetController() const;

	// "AddEnchant NAME" adds the enchantment visual to the target's pawn, "Shoot TEXT" raises
	// ShootProjectile(TEXT); anything else is only logged.
	void RunCommand(const FString& Command);
	ZORVANTHA_COMMAND_PROCESSOR_EVENTS(ZORVANTHA_DECLARE_EVENT_RAISER)

	DECLARE_FUNCTION(execRunCommand);
};

class ZORVANTHA_API AEnchantType : public AActor
{
	DECLARE_CLASS(AEnchantType, AActor, 0, Zorvantha)

public:
	AEnchantType() = default;

	// Script-side values, defaults of the visual classes.
	INT ScriptValues1[3] = {};
	// The enchantment the visual was made for.
	FString EnchantName;
	INT ScriptValues2[9] = {};
	BITFIELD bScriptFlag : 1 = 0;
	INT ScriptValue3 = 0;
};
