// The combat message readers of the client and server controllers: each reads its
// message's fields in their fixed order, finds the skill and the target pawn, places and
// turns a server-driven pawn and raises the event that plays the action.
#include "Player/ZorCombatMessages.h"

#include "Net/UZorNetInterface.h"
#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"
#include "Player/AServerController.h"
#include "Player/UnSkill.h"
#include "World/ACharacter.h"
#include "World/AGameManager.h"
#include "World/AModelServerInfos.h"
#include "World/APlayerServerInfo.h"
#include "World/AServerInfo.h"

#include <cmath>

// A one-shot switch: while it is set, the next hit on an id other than the own one is remembered
// as the client controller's last hit, and the switch is cleared.
INT GRecordNextHit = 0;

// Takes 16 bytes: the target's id, then its position as three whole numbers.
void FActTarget::SerializeFrom(InPMsg* Msg)
{
	Id = Msg->ReadInt();
	X = Msg->ReadInt();
	Y = Msg->ReadInt();
	Z = Msg->ReadInt();
}

namespace
{
	// Fields passed over; the cursor moves even past the end.
	void Skip(InPMsg* Msg, INT Count)
	{
		// Added in 64 bits and cut to MAXINT, so a cursor already near the limit stays past the
		// end and does not wrap to a negative offset.
		const SQWORD End = (SQWORD)Msg->Cursor + Count;
		Msg->Cursor = End > MAXINT ? MAXINT : (INT)End;
	}
	INT ReadSignedByte(InPMsg* Msg)
	{
		// Bytes from 128 up become negative: 200 reads as -56.
		return (INT)(SBYTE)Msg->ReadByte();
	}
	FVector ReadLocation(InPMsg* Msg)
	{
		// Three statements fix the order X, Y, Z; as constructor arguments the reads could run in
		// any order.
		const INT X = Msg->ReadInt();
		const INT Y = Msg->ReadInt();
		const INT Z = Msg->ReadInt();
		return FVector((FLOAT)X, (FLOAT)Y, (FLOAT)Z);
	}

	UBOOL IsGone(const AActor* Actor)
	{
		// Tests both the game's deletion mark and the object system's flag, since either one alone
		// makes the actor unusable.
		return !Actor || Actor->bDeleteMe || (Actor->GetFlags() & RF_Destroyed);
	}

	AClientController* OwnController()
	{
		// Null when no interface exists, so each caller has to allow for a missing own controller.
		return GNetInterface ? GNetInterface->LookUpController() : nullptr;
	}
	UBOOL IsOwnId(AClientController* Own, INT Id)
	{
		return Own && Own->PSI && Own->PSI->ServerId == Id;
	}
	// The record registered under Id while it is not being destroyed.
	AServerInfo* FindRecord(INT Id)
	{
		AServerInfo* Record = GServerInfoMap.FindRef(Id);
		return IsGone(Record) ? nullptr : Record;
	}
	APawn* OwnerPawn(AServerInfo* Record)
	{
		AController* Owner = Record ? Cast<AController>(Record->Owner) : nullptr;
		return Owner ? Owner->Pawn : nullptr;
	}

	// The own pawn for the own id, else the pawn of the registered record's owner.
	APawn* TargetByRecord(INT Id, AServerInfo** OutRecord = nullptr)
	{
		// For the own id the function returns before OutRecord is written, so a caller must
		// initialise that variable itself.
		AClientController* Own = OwnController();
		if (IsOwnId(Own, Id))
			return Own->Pawn;
		AServerInfo* Record = FindRecord(Id);
		if (OutRecord)
			*OutRecord = Record;
		return OwnerPawn(Record);
	}
	// The pawn of the occupant's controller (the own one for id 0 and the own id).
	APawn* TargetByController(INT Id)
	{
		AController* Target = GNetInterface ? GNetInterface->FindController(Id) : nullptr;
		return Target ? Target->Pawn : nullptr;
	}
	// The own pawn for the own id, else the pawn of a player record's owner; bFound is 0
	// when neither applies.
	APawn* TargetByPlayer(INT Id, UBOOL& bFound)
	{
		AClientController* Own = OwnController();
		// Found and a null result can go together: the player is known but its controller has no
		// pawn at the moment. A monster's id gives bFound 0, because only player records pass the
		// cast.
		bFound = 1;
		if (IsOwnId(Own, Id))
			return Own->Pawn;
		APlayerServerInfo* Record = Cast<APlayerServerInfo>(FindRecord(Id));
		if (AController* Owner = Record ? Cast<AController>(Record->Owner) : nullptr)
			return Owner->Pawn;
		bFound = 0;
		return nullptr;
	}

	AGameManager* FindGameManager(AActor* Self)
	{
		return Self->Level ? Cast<AGameManager>(Self->Level->Game) : nullptr;
	}
	USkill* FindStaticSkill(AActor* Self, const FString& Name)
	{
		// Asks the manager for the skill directly; SearchSkillBooks below goes through its books
		// instead. Both give null when the level has no such manager.
		AGameManager* Manager = FindGameManager(Self);
		return Manager ? Manager->GetStaticSkill(Name) : nullptr;
	}
	// Over the manager's skill books only; a later book's match replaces an earlier one.
	USkill* SearchSkillBooks(AActor* Self, const FString& Name)
	{
		AGameManager* Manager = FindGameManager(Self);
		USkill* Found = nullptr;
		if (Manager)
			for (USkillBook* Book : Manager->SkillBooks)
				if (USkill* Skill = Book ? Book->FindSkill(*Name) : nullptr)
					Found = Skill;
		return Found;
	}

	// The server-driven pawn goes to its record's server position.
	void PlacePawn(AServerController* Self)
	{
		// Without a pawn or a record nothing moves, so callers may use this before they have
		// checked either.
		if (!Self->Pawn || !Self->ServerRecord)
			return;
		// The destination is set to the same spot, so the controller is not left heading for an
		// older point after the jump.
		Self->Destination = Self->ServerRecord->ServerLocation;
		if (ULevel* Level = Self->Pawn->GetLevel())
			Level->FarMoveActor(Self->Pawn, Self->ServerRecord->ServerLocation, 0, 0, 0);
	}
	// The yaw of Direction in rotator units; a direction of no finite angle gives 0.
	INT YawOf(const FVector& Direction)
	{
		// Half a turn is 32768 units. Direction (0, 1) has the angle pi/2 and gives 16384; (0, 0)
		// gives 0.
		return appTruncSaturated((FLOAT)(std::atan2((double)Direction.Y, (double)Direction.X) * 32768.0 / 3.14159265358979323846));
	}
	// The pawn faces Target and stops turning on its own.
	void TurnToward(AServerController* Self, APawn* Target)
	{
		APawn* Pawn = Self->Pawn;
		if (!Pawn || !Target)
			return;
		Pawn->Rotation.Yaw = YawOf(Target->Location - Pawn->Location);
		Self->bRotateToDesired = 0;
		// The pawn's own position as destination gives it nowhere to go, and with Focus null the
		// point below is what it looks at.
		Self->Destination = Pawn->Location;
		Self->Focus = nullptr;
		Self->FocalPoint = Target->Location;
	}

	struct FHitRecord
	{
		UBOOL bValue = 0;
		// Indexed by the kind number itself, 1 to 5; element 0 is never set.
		UBOOL bKind[6] = {};
	};
	FHitRecord ReadHitRecord(InPMsg* Msg)
	{
		FHitRecord Hit;
		// The kind decides what follows: 0 has a flag, 1 has 12 bytes and a flag, 2 has 8 bytes
		// and a flag, and other kinds have nothing. The values in front of the flag are read only
		// to get past them.
		const INT Kind = ReadSignedByte(Msg);
		switch (Kind)
		{
		case 0:
			Hit.bValue = Msg->ReadBool();
			break;
		case 1:
			Skip(Msg, 4);
			Msg->ReadInt();
			Msg->ReadInt();
			Hit.bValue = Msg->ReadBool();
			break;
		case 2:
			Msg->ReadInt();
			Msg->ReadInt();
			Hit.bValue = Msg->ReadBool();
			break;
		default:
			break;
		}
		// The range test protects the array. Kind 3 sets bKind[3] and leaves bValue 0; a byte of
		// 255 reads as -1 and sets nothing.
		if (Kind >= 1 && Kind <= 5)
			Hit.bKind[Kind] = 1;
		return Hit;
	}
	// The head of a hit: the skill, the target and a count of texts that are passed over.
	struct FHitHead
	{
		FString Skill;
		INT TargetId = 0;
	};
	FHitHead ReadHitHead(InPMsg* Msg)
	{
		FHitHead Head;
		Head.Skill = Msg->ReadText();
		Head.TargetId = Msg->ReadInt();
		// The texts are not used, but they must be read one by one, because their lengths vary and
		// the hit record begins right behind them.
		Msg->ReadEntries(Msg->ReadInt(), [Msg](INT) { Msg->ReadText(); });
		return Head;
	}
	// A cast or a shot: the skill, the target and its position.
	struct FSkillShot
	{
		FString Skill;
		INT TargetId = 0;
		FVector Location;
	};
	FSkillShot ReadSkillShot(InPMsg* Msg)
	{
		FSkillShot Shot;
		Shot.Skill = Msg->ReadText();
		Shot.TargetId = Msg->ReadInt();
		// The position follows the id directly; a cast has one more float behind it, which its
		// readers take themselves.
		Shot.Location = ReadLocation(Msg);
		return Shot;
	}
	// The head of an attack result: 8 bytes the servers use, the critical flag, the damage.
	struct FAttackResult
	{
		UBOOL bCritical = 0;
		INT Damage = 0;
	};
	FAttackResult ReadAttackResult(InPMsg* Msg)
	{
		FAttackResult Result;
		// These bytes come before the flag, so leaving out the skip would read the flag and the
		// damage from the wrong place.
		Skip(Msg, 8);
		Result.bCritical = Msg->ReadBool();
		Result.Damage = Msg->ReadInt();
		return Result;
	}
	// The ground hit: the skill and 16 bytes the servers use.
	void SkipGroundHit(InPMsg* Msg)
	{
		Msg->ReadText();
		Skip(Msg, 16);
	}
	// SetDamage on the own controller, for Target.
	void RaiseSetDamage(APawn* Target, const FAttackResult& Result)
	{
		// The event goes to the own controller even when a server-driven pawn was hit; Target
		// tells it whose damage this is.
		if (AClientController* Own = OwnController())
			Own->eventSetDamage(Target, Result.Damage, (BYTE)Result.bCritical);
	}
}

/*-----------------------------------------------------------------------------
	The client controller's readers.
-----------------------------------------------------------------------------*/

void AClientController::SerializeFromSkillAssign(InPMsg* Msg)
{
	guard(AClientController::SerializeFromSkillAssign);
	const BYTE Slot = Msg->ReadByte();
	const FString Name = Msg->ReadText();
	const INT A = Msg->ReadInt();
	const INT B = Msg->ReadInt();
	// Slot is unsigned, so one upper bound is enough to protect the arrays. A slot out of range is
	// dropped without an event.
	if (Slot >= APlayerServerInfo::ASSIGNED_SKILL_SLOTS)
		return;
	if (PSI)
	{
		PSI->AssignedSkillNames[Slot] = Name;
		// Two values per slot, side by side: slot 3 uses elements 6 and 7.
		PSI->Diff46Values[2 * Slot] = A;
		PSI->Diff46Values[2 * Slot + 1] = B;
	}
	// Raised even without a record, so the script side still learns of the assignment.
	eventNetRecv_AssignSkill(Slot, Name);
	unguard;
}

void AClientController::SerializeFromActMeleeCombo(InPMsg* Msg)
{
	guard(AClientController::SerializeFromActMeleeCombo);
	const FString Action = Msg->ReadText();
	FActTarget Target;
	Target.SerializeFrom(Msg);
	const FLOAT Value = Msg->ReadFloat();
	const INT Combo = ReadSignedByte(Msg);
	// The combo needs the record as well as the controller and the pawn; the finish below does
	// without that test.
	if (IsGone(this) || IsGone(Pawn) || IsGone(PSI))
	{
		GLog->Log(TEXT("AClientController::SerializeFromActMeleeCombo - Sanity Check Exit"));
		return;
	}
	// An unknown target is passed as null and the event is still raised, with the position from
	// the message to aim at.
	eventNetRecv_ActMeleeCombo(
		Action, Cast<ACharacter>(TargetByRecord(Target.Id)), Target.GetLocation(), Value, Combo);
	unguard;
}

void AClientController::SerializeFromActMeleeFinish(InPMsg* Msg)
{
	guard(AClientController::SerializeFromActMeleeFinish);
	const FString Action = Msg->ReadText();
	FActTarget Target;
	Target.SerializeFrom(Msg);
	const FLOAT Value = Msg->ReadFloat();
	if (IsGone(this) || IsGone(Pawn))
		return;
	eventNetRecv_ActMeleeFinish(Action, Cast<ACharacter>(TargetByRecord(Target.Id)), Target.GetLocation(), Value);
	unguard;
}

void AClientController::SerializeFromCast(InPMsg* Msg)
{
	guard(AClientController::SerializeFromCast);
	const FSkillShot Shot = ReadSkillShot(Msg);
	const FLOAT Value = Msg->ReadFloat();
	if (IsGone(this) || IsGone(Pawn))
		return;
	APawn* Target = TargetByRecord(Shot.TargetId);
	// A skill found in none of the manager's books ends the cast silently; a missing target does
	// not.
	if (USkill* Skill = SearchSkillBooks(this, Shot.Skill))
		eventNetRecv_StartCast(Skill, Cast<ACharacter>(Target), Shot.Location, Value);
	unguard;
}

void AClientController::SerializeFromFire(InPMsg* Msg)
{
	guard(AClientController::SerializeFromFire);
	const FSkillShot Shot = ReadSkillShot(Msg);
	APawn* Target = TargetByRecord(Shot.TargetId);
	if (USkill* Skill = SearchSkillBooks(this, Shot.Skill))
		eventNetRecv_StartFire(Skill, Cast<ACharacter>(Target), Shot.Location);
	unguard;
}

void AClientController::SerializeFromFireFail(InPMsg* Msg)
{
	guard(AClientController::SerializeFromFireFail);
	Msg->ReadText();
	unguard;
}

// Handles the target's side effects first, then reads the hit record and raises the damage event.
// The record directly follows the head in the message, so nothing in between may read from it.
void AClientController::SerializeFromHit(InPMsg* Msg)
{
	guard(AClientController::SerializeFromHit);
	const FHitHead Head = ReadHitHead(Msg);
	const INT Id = Head.TargetId;

	AClientController* Own = OwnController();
	APawn* Target = nullptr;
	if (IsOwnId(Own, Id))
		Target = Own->Pawn;
	else
	{
		AServerInfo* Record = nullptr;
		// The own id was ruled out above, so this call does fill in Record, with null when the id
		// is unknown.
		Target = TargetByRecord(Id, &Record);
		if (GRecordNextHit)
		{
			if (Target)
			{
				LastHitActor = FObjectHandle(Target);
				LastHitTime = XLevel ? XLevel->TimeSeconds : 0.f;
			}
			// Cleared even when no target was found, so the request does not carry over to a later
			// hit.
			GRecordNextHit = 0;
		}
		AMonsterServerInfo* Monster = Cast<AMonsterServerInfo>(Record);
		// Hitting a monster record with this exact model name shakes the camera as well.
		if (Monster && appStrcmp(*Monster->ModelName, TEXT("WallStone")) == 0)
			eventCameraShake(0.f, 0.f, 20.f, 5);
	}
	// With no pawn to show the hit on, a skill of kind 4 is played as a shot at the own pawn and
	// its position.
	if (!Target && Pawn)
	{
		USkill* Skill = FindStaticSkill(this, Head.Skill);
		if (Skill && Skill->SkillKind == 4)
			eventNetRecv_StartFire(Skill, Cast<ACharacter>(Pawn), Pawn->Location);
	}

	const FHitRecord Hit = ReadHitRecord(Msg);
	// In these two booth states only the damage event is held back; the last-hit record, the
	// camera shake and the shot above have already happened.
	if (PSI && (PSI->BoothState == 1 || PSI->BoothState == 2))
		return;
	// Skill is null and the third argument is fixed at 1 here, while the server controller passes
	// the skill it found and bKind[1].
	eventDamaged(Target, nullptr, 1, Hit.bKind[2], Hit.bValue, Hit.bKind[3], Hit.bKind[4], Hit.bKind[5]);
	unguard;
}

void AClientController::SerializeFromHitGround(InPMsg* Msg)
{
	guard(AClientController::SerializeFromHitGround);
	SkipGroundHit(Msg);
	unguard;
}

void AClientController::SerializeFromAttackResult(InPMsg* Msg)
{
	guard(AClientController::SerializeFromAttackResult);
	// The pawn passed is this controller's own, since the result message names no target.
	RaiseSetDamage(Pawn, ReadAttackResult(Msg));
	unguard;
}

void AClientController::SerializeFromActRange(InPMsg* Msg)
{
	guard(AClientController::SerializeFromActRange);
	const FString Name = Msg->ReadText();
	const FLOAT Value = Msg->ReadFloat();
	const INT Count = Msg->ReadInt();
	USkill* Skill = FindStaticSkill(this, Name);
	// Without the skill the target list is left unread, so nothing may be read from this message
	// afterwards.
	if (!Skill)
		return;
	Msg->ReadEntries(Count, [&](INT) {
		const INT Id = Msg->ReadInt();
		const FVector Location = ReadLocation(Msg);
		// One event for each target: the position is the target's own, while skill and value are
		// shared. A target without a controller is passed as null.
		eventNetRecv_ActRange(Skill, TargetByController(Id), Location, Value, 0);
	});
	unguard;
}

void AClientController::SerializeFromActSolo(InPMsg* Msg)
{
	guard(AClientController::SerializeFromActSolo);
	const FString Action = Msg->ReadText();
	const TCHAR* Rest = *Action;
	// The action text selects one of three layouts. This first form needs an exact match and reads
	// its float right in the call.
	if (appStrcmp(*Action, TEXT("DrinkPotion")) == 0)
		eventNetRecv_SoloAct(FName(*Action), Msg->ReadFloat());
	else if (ParseCommand(&Rest, TEXT("BowAttackFire")))
	{
		// Passes over the four bytes that the other two forms read as a float.
		Skip(Msg, 4);
		// ParseCommand has moved Rest past the word, so "BowAttackFire 1234" leaves the number and
		// gives Id 1234.
		const INT Id = appAtoi(Rest);
		AClientController* Own = OwnController();
		// The own record is taken directly from the controller, other ids from the map of
		// registered records.
		AServerInfo* Record = IsOwnId(Own, Id) ? Own->PSI : FindRecord(Id);
		AActor* Target = nullptr;
		// The record's type tells where its pawn is: behind a client controller for players,
		// behind a server controller for monsters, and in the record itself for guard stones. An
		// owner of another type gives no target and no event.
		if (Cast<APlayerServerInfo>(Record))
		{
			if (AClientController* Owner = Cast<AClientController>(Record->Owner))
				Target = Owner->Pawn;
		}
		else if (Cast<AMonsterServerInfo>(Record))
		{
			if (AServerController* Owner = Cast<AServerController>(Record->Owner))
				Target = Owner->Pawn;
		}
		else if (AGuardStoneServerInfo* Stone = Cast<AGuardStoneServerInfo>(Record))
			Target = Stone->GetStonePawn();
		if (Target)
			eventNetRecv_BowAttackFire(Target);
	}
	else
	{
		const FLOAT Rate = Msg->ReadFloat();
		// Any other text is taken as the name of an animation, played at the rate from the
		// message.
		if (Pawn)
			Pawn->PlayAnim(0, FName(*Action), Rate, 0.3f, 0);
	}
	unguard;
}

void AClientController::SerializeFromSpiritCast(InPMsg* Msg)
{
	guard(AClientController::SerializeFromSpiritCast);
	const FString Name = Msg->ReadText();
	if (USkill* Skill = FindStaticSkill(this, Name))
		eventNetRecv_SpiritCast(Skill);
	unguard;
}

/*-----------------------------------------------------------------------------
	The server controller's readers.
-----------------------------------------------------------------------------*/

void AServerController::SerializeFromActMeleeFinish(InPMsg* Msg)
{
	guard(AServerController::SerializeFromActMeleeFinish);
	// The action name and the float at the end are not used here, but both are passed over to
	// follow the same layout as the client's reader.
	Msg->ReadText();
	FActTarget Target;
	Target.SerializeFrom(Msg);
	Skip(Msg, 4);
	if (IsGone(this) || IsGone(Pawn))
		return;
	// Done before the target is looked up, so the pawn reaches its server position even if the
	// target turns out to be unknown.
	PlacePawn(this);
	Pawn->setPhysics(PHYS_None, nullptr, FVector(0.f, 0.f, 1.f));
	UBOOL bFound = 0;
	// Only players count as targets here; for any other id the pawn is placed but neither turns
	// nor swings.
	APawn* TargetPawn = TargetByPlayer(Target.Id, bFound);
	if (!TargetPawn)
		return;
	TurnToward(this, TargetPawn);
	if (ACreature* Creature = Cast<ACreature>(Pawn))
		Creature->eventNetRecv_PlayMelee(NAME_None, 0.f, 0.f);
	unguard;
}

void AServerController::SerializeFromCast(InPMsg* Msg)
{
	guard(AServerController::SerializeFromCast);
	const FSkillShot Shot = ReadSkillShot(Msg);
	const FLOAT Value = Msg->ReadFloat();
	if (IsGone(this) || IsGone(Pawn))
	{
		GLog->Log(TEXT("AServerController::SerializeFromCast - CriticalError: Sanity Check"));
		// Pawn and ServerRecord may be what is missing, so each is tested before it is printed.
		GLog->Logf(TEXT("AServerController ID=%d bDeleteMe=%d Pawn=%s"), ServerRecord ? ServerRecord->ServerId : 0,
			bDeleteMe ? 1 : 0, Pawn ? Pawn->GetName() : TEXT("None"));
		return;
	}
	PlacePawn(this);
	APawn* Target = TargetByController(Shot.TargetId);
	USkill* Skill = FindStaticSkill(this, Shot.Skill);
	// An unknown skill leaves the pawn placed but not turned. An unknown target only skips the
	// turning, and the event then carries null.
	if (!Skill)
		return;
	TurnToward(this, Target);
	if (ACreature* Creature = Cast<ACreature>(Pawn))
		Creature->eventNetRecv_Cast(Skill, Target, Shot.Location, Value);
	unguard;
}

void AServerController::SerializeFromFire(InPMsg* Msg)
{
	guard(AServerController::SerializeFromFire);
	const FSkillShot Shot = ReadSkillShot(Msg);
	PlacePawn(this);
	APawn* Target = TargetByController(Shot.TargetId);
	USkill* Skill = FindStaticSkill(this, Shot.Skill);
	if (!Skill)
		return;
	// Comes after PlacePawn and before the event, so the shot is played from the server position
	// and facing the target.
	TurnToward(this, Target);
	if (ACreature* Creature = Cast<ACreature>(Pawn))
		Creature->eventNetRecv_Fire(Skill, Target, Shot.Location);
	unguard;
}

void AServerController::SerializeFromFireFail(InPMsg*)
{
}

void AServerController::SerializeFromHit(InPMsg* Msg)
{
	guard(AServerController::SerializeFromHit);
	const FHitHead Head = ReadHitHead(Msg);
	INT Number = 0;
	if (FOutputDevice* SkillFile = UZorNetInterface::SkillLog.ControllerFile(Number))
		SkillFile->Logf(TEXT("%04d HIT"), Number);
	PlacePawn(this);
	UBOOL bFound = 0;
	APawn* Target = TargetByPlayer(Head.TargetId, bFound);
	// Read whether or not the target was found. It must come straight after the head, as nothing
	// in the message marks where it starts.
	const FHitRecord Hit = ReadHitRecord(Msg);
	USkill* Skill = SearchSkillBooks(this, Head.Skill);
	// Raised even with a null target or skill, so the script handler has to accept both.
	eventDamaged(Target, Skill, Hit.bKind[1], Hit.bKind[2], Hit.bValue, Hit.bKind[3], Hit.bKind[4], Hit.bKind[5]);
	unguard;
}

void AServerController::SerializeFromHitGround(InPMsg* Msg)
{
	guard(AServerController::SerializeFromHitGround);
	SkipGroundHit(Msg);
	unguard;
}

void AServerController::SerializeFromAttackResult(InPMsg* Msg)
{
	guard(AServerController::SerializeFromAttachResult);
	const FAttackResult Result = ReadAttackResult(Msg);
	const UBOOL bMarked = Msg->ReadBool();
	INT Gauge = 0;
	INT GaugeMax = 0;
	// The two gauge numbers are in the message only when the flag is set.
	if (bMarked)
	{
		if (ACreature* Creature = Cast<ACreature>(Pawn))
		{
			Creature->bShowBalloon = 1;
			Creature->BalloonStartTime = Creature->GetLevel() ? (FLOAT)Creature->GetLevel()->TickCount : 0.f;
		}
		// Read outside the creature test, so the cursor moves on for a pawn of another class too.
		Gauge = Msg->ReadInt();
		GaugeMax = Msg->ReadInt();
	}
	if (AMonsterServerInfo* Monster = Cast<AMonsterServerInfo>(ServerRecord))
	{
		// Without the flag both are still 0 here, so an unmarked result resets the monster's
		// gauge.
		Monster->Gauge = Gauge;
		Monster->GaugeMax = GaugeMax;
	}
	INT Number = 0;
	if (FOutputDevice* SkillFile = UZorNetInterface::SkillLog.ControllerFile(Number))
		SkillFile->Logf(TEXT("%04d HIT %d %s"), Number, Result.Damage, Result.bCritical ? TEXT("CRITICAL") : TEXT(""));
	RaiseSetDamage(Pawn, Result);
	unguard;
}

void AServerController::SerializeFromActRange(InPMsg* Msg)
{
	guard(AServerController::SerializeFromActRange);
	const FString Name = Msg->ReadText();
	const FLOAT Value = Msg->ReadFloat();
	const INT Count = Msg->ReadInt();
	USkill* Skill = FindStaticSkill(this, Name);
	AModelServerInfo* Model = Cast<AModelServerInfo>(ServerRecord);
	// When the named skill is unknown, the model's name is tried as a skill name.
	if (!Skill && Model)
		Skill = FindStaticSkill(this, FString(*Model->ModelName));
	PlacePawn(this);
	// The list is worked through even if no skill was found; the events then carry a null skill.
	Msg->ReadEntries(Count, [&](INT) {
		const INT Id = Msg->ReadInt();
		const FVector Location = ReadLocation(Msg);
		APawn* Target = TargetByController(Id);
		// Each entry turns the pawn again, so it ends up facing the last target that has a pawn.
		TurnToward(this, Target);
		if (ACreature* Creature = Cast<ACreature>(Pawn))
			Creature->eventNetRecv_ActRange(Skill, NAME_None, 0.f, 0.f, Target, Location, Value, 0);
	});
	unguard;
}
