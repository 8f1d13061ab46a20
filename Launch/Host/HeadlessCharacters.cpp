#include "HeadlessCharacters.h"

#include "ZorScriptClasses.h"

#include "HeadlessWorld.h"

namespace
{
	constexpr INT Channel = 0;
	const TCHAR* const ActionSequence = TEXT("Attack");
	// The attack's steps, in frames of its 30.
	const FLOAT ActionSteps[] = {10.f, 20.f};
	constexpr INT TrailShots = 5;
	// The equip place of the weapon.
	constexpr INT WeaponPlace = 3;
	// The model a hero is given to swing when none holds a trailed weapon.
	const TCHAR* const SwordModel = TEXT("Sword");

	struct FCharacter
	{
		FObjectHandle Pawn;
		FObjectHandle Controller;
		// The steps reached, and the step to resume from on the next frame (INDEX_NONE: none).
		INT Steps = 0;
		INT Resume = INDEX_NONE;
	};

	struct FSession
	{
		TArray<FCharacter> Characters;
		// What the session made itself: the drawn sword with its effects, the guardian.
		TArray<FObjectHandle> Attachments;
		FObjectHandle Guardian;
		// The hero that drew the sword.
		FObjectHandle SwordHolder;
		// The meshes and skins of what the session made, by name.
		TArray<FName> Resources;
		FObjectHandle Sword;
		INT Pawns = 0;
		INT Steps = 0;
		INT Frames = 0;
		UBOOL bTrailLogged = 0;
	};
	FSession GSession;

	void NoteResource(UObject* Object)
	{
		if (Object)
			GSession.Resources.AddUniqueItem(Object->GetFName());
	}

	FCharacter* FindCharacter(const AActor* Actor)
	{
		for (FCharacter& Character : GSession.Characters)
		{
			const AActor* Pawn = Character.Pawn.Get<AActor>();
			if (Pawn && (Pawn == Actor || Character.Controller.Get<AActor>() == Actor))
				return &Character;
		}
		return nullptr;
	}

	// An action step reached: logged, and the action resumes from it next frame.
	void OnAnimStep(UObject* Self, UFunction*, void* Parms)
	{
		const INT StepChannel = *(const INT*)Parms;
		FCharacter* Character = FindCharacter(Cast<AActor>(Self));
		APawn* Pawn = Character ? Character->Pawn.Get<APawn>() : nullptr;
		if (!Pawn || StepChannel != Channel)
			return;
		GLog->Logf(TEXT("AnimStep %s %s step %i"), Pawn->GetName(), ActionSequence, Character->Steps);
		Character->Resume = Character->Steps++;
		GSession.Steps++;
	}

	// The attack in steps, as the scripts would set it up.
	void GiveAction(ACharacter* Pawn)
	{
		if (!Pawn->Mesh)
			return;
		UAnimAction* Table = ConstructObject<UAnimAction>();
		FAction& Action = Table->Actions(Table->Actions.AddZeroed());
		Action = FAction();
		Action.Sequence = FName(ActionSequence);
		Action.NumFrames = 30;
		Action.TestRate = 1000.f;
		for (FLOAT Step : ActionSteps)
			Action.ActionTime.AddItem(Step);
		Pawn->AnimActions = Table;
		Pawn->SetupAnimNotifies();
		Pawn->PlayAnimAction(Channel, Action.Sequence, -1, 1.f, 0.f);
	}

	void LogPawn(INT Id, APawn* Pawn)
	{
		const ACreature* Creature = Cast<ACreature>(Pawn);
		GLog->Logf(TEXT("Pawn %i %s mesh %s skin %i"), Id, Pawn->GetClass()->GetName(),
			Pawn->Mesh ? Pawn->Mesh->GetPathName() : TEXT("none"), Creature ? Creature->CurrentSkin : 0);
	}

	void Track(APawn* Pawn, AController* Controller)
	{
		FCharacter Character;
		Character.Pawn = FObjectHandle(Pawn);
		Character.Controller = FObjectHandle(Controller);
		GSession.Characters.AddItem(Character);
		GSession.Pawns++;
	}

	// The record's id of a pawn, 0 for none.
	INT PawnId(ACharacter* Pawn)
	{
		AServerInfo* Record = Pawn->ServerInfo();
		return Record ? Record->ServerId : 0;
	}

	void NoteSkins(const TArray<UMaterial*>& Skins)
	{
		for (UMaterial* Material : Skins)
			NoteResource(Material);
	}

	// An attachment the session put on a hero: destroyed at its end.
	void TakeAttachment(AAttachment* Attachment)
	{
		NoteResource(Attachment->Mesh);
		NoteSkins(Attachment->SkinMaterials);
		GSession.Attachments.AddItem(FObjectHandle(Attachment));
		if (AActor* Effect = Attachment->GetAttachedEffect())
			GSession.Attachments.AddItem(FObjectHandle(Effect));
		if (Attachment->GradeEffect)
			GSession.Attachments.AddItem(FObjectHandle(Attachment->GradeEffect));
	}

	void TakeCreature(ACreature* Pawn)
	{
		GiveAction(Pawn);
		Track(Pawn, Pawn->Controller);
		LogPawn(PawnId(Pawn), Pawn);
	}

	// The sword in the hero's weapon place swings with a trail.
	void GiveTrail(AHero* Hero, AAttachment* Sword)
	{
		if (!Sword->Trace)
			Sword->Trace = ConstructObject<UMotionTrace>();
		if (!Sword->TrailMaterial)
			Sword->TrailMaterial = Cast<UMaterial>(UObject::StaticLoadObject(
				UMaterial::StaticClass(), nullptr, TEXT("HitEffect.zansang"), nullptr, LOAD_NoWarn, nullptr));
		Hero->bArmed = 1;
		// In the hand, as the scripts' Armed event hangs it.
		if (!Sword->Base && Sword->Slots.Num())
			Sword->AttachToSlot(Hero, Sword->Slots(0));
		GSession.Sword = FObjectHandle(Sword);
	}

	// A hero with what the spawn put in its equip places; the first with a trailed weapon
	// swings it, the first hero has its pet's guardian beside it.
	void TakeHero(ULevel* Level, AHero* Hero)
	{
		const UBOOL bFirst = GSession.Characters.Num() == 0;
		AAttachment* Weapon = Hero->GetEquipAttachment(WeaponPlace);
		if (Weapon && Weapon->bTrail && !GSession.Sword.IsValid())
			GiveTrail(Hero, Weapon);
		GiveAction(Hero);
		Track(Hero, Hero->Controller);
		LogPawn(PawnId(Hero), Hero);
		if (!bFirst)
			return;
		APuppyGuardian* Guardian = Cast<APuppyGuardian>(Level->SpawnActor(APuppyGuardian::StaticClass(), NAME_None,
			Hero->Location + FVector(60.f, 0.f, 0.f), Hero->Rotation, nullptr, 1));
		if (Guardian)
		{
			Guardian->LoadModel(TEXT("Puppy"), TEXT("PuppyAnim"));
			NoteResource(Guardian->Mesh);
			GiveAction(Guardian);
			Track(Guardian, nullptr);
			GSession.Guardian = FObjectHandle(Guardian);
			LogPawn(PawnId(Hero), Guardian);
		}
	}

	// The drawn trail's quads in the frame the viewport's render interface recorded.
	INT TrailQuads(const FRenderInterface& RI)
	{
		INT Triangles = 0;
		UBOOL bTrailMaterial = 0;
		for (const FRenderCall& Call : RI.Calls)
		{
			if (Call.Type == RCT_SetMaterial)
				bTrailMaterial = Call.Material && Call.Material->IsA(UFinalBlend::StaticClass());
			else if (Call.Type == RCT_DrawPrimitive && bTrailMaterial)
				Triangles += Call.NumPrimitives;
		}
		return Triangles / 2;
	}

	FRenderInterface* ViewportRI(UGameEngine* Engine)
	{
		return Engine->Client && Engine->Client->Viewports.Num() ? Engine->Client->Viewports(0)->RI.get() : nullptr;
	}
}

// The per-frame part: resumes the actions that reached a step, swings the sword, and counts
// the first full trail drawn.
class UHeadlessCharacters : public USubsystem
{
	DECLARE_CLASS(UHeadlessCharacters, USubsystem, CLASS_Transient, ZorHost)

public:
	UHeadlessCharacters() = default;

	UBOOL bRunning = 0;

	void Tick(FLOAT DeltaTime) override
	{
		(void)DeltaTime;
		if (!bRunning || !GGameEngine)
			return;
		GSession.Frames++;
		for (FCharacter& Character : GSession.Characters)
		{
			ACharacter* Pawn = Character.Pawn.Get<ACharacter>();
			if (Pawn && Character.Resume != INDEX_NONE)
				Pawn->PlayAnimAction(Channel, FName(ActionSequence), Character.Resume, 1.f, 0.f);
			Character.Resume = INDEX_NONE;
		}
		AAttachment* Sword = GSession.Sword.Get<AAttachment>();
		AActor* Holder = Sword ? Sword->Base : nullptr;
		if (!Sword || !Holder || !Sword->XLevel)
			return;
		// A swing: the blade sweeps round the hand.
		const FRotator Swing(0, GSession.Frames * 4096, 0);
		const FVector Arc = FVector(30.f, 0.f, 0.f).TransformVectorBy(GMath.UnitCoords * Swing);
		Sword->XLevel->FarMoveActor(Sword, Holder->Location + Arc, 0, 1, 1);
		FRenderInterface* RI = ViewportRI(GGameEngine);
		if (!RI || GSession.bTrailLogged)
			return;
		const INT Quads = TrailQuads(*RI);
		if (Sword->Trace && Sword->Trace->Shots.Num() == TrailShots && Quads > 0)
		{
			GLog->Logf(TEXT("Trail %s %i quads"), Sword->GetName(), Quads);
			GSession.bTrailLogged = 1;
			RI->bRecordCalls = 0;
			RI->ClearRecord();
			return;
		}
		// Record the next frame's calls, cleared of this one's.
		RI->ClearRecord();
		RI->bRecordCalls = 1;
	}
};
IMPLEMENT_CLASS(UHeadlessCharacters)

namespace
{
	FObjectHandle GRunner;
}

INT ZorStartHeadlessCharacters(UGameEngine* Engine)
{
	guard(ZorStartHeadlessCharacters);
	ULevel* Level = Engine->GLevel;
	AGameManager* Game = Level ? ZorGameManager(Level) : nullptr;
	if (!Game)
		return 0;
	for (UClass* Class : {AServerController::StaticClass(), AClientController::StaticClass(), ACharacter::StaticClass()})
		Class->AddScriptFunction(FName(TEXT("AnimStep")), OnAnimStep);
	const TArray<AHero*> Heroes = Game->LiveHeroes();
	for (AHero* Hero : Heroes)
		TakeHero(Level, Hero);
	// Without a trailed weapon among them, the first hero draws the sword, as a script would.
	if (!GSession.Sword.IsValid() && Heroes.Num())
	{
		AHero* Hero = Heroes(0);
		Hero->EquipAttachmentName(SwordModel, WeaponPlace);
		if (AAttachment* Sword = Hero->GetEquipAttachment(WeaponPlace))
		{
			TakeAttachment(Sword);
			GSession.SwordHolder = FObjectHandle(Hero);
			if (Sword->bTrail)
				GiveTrail(Hero, Sword);
		}
	}
	for (ACreature* Creature : Game->LiveCreatures())
		TakeCreature(Creature);
	if (!GRunner.IsValid())
	{
		UHeadlessCharacters* Runner = ConstructObject<UHeadlessCharacters>();
		Runner->bRunning = 1;
		GRunner = FObjectHandle(Runner);
	}
	return GSession.Pawns;
	unguard;
}

INT ZorEndHeadlessCharacters(UGameEngine* Engine, INT Hours)
{
	guard(ZorEndHeadlessCharacters);
	if (UHeadlessCharacters* Runner = GRunner.Get<UHeadlessCharacters>())
		Runner->bRunning = 0;
	if (FRenderInterface* RI = ViewportRI(Engine))
	{
		RI->bRecordCalls = 0;
		RI->ClearRecord();
	}
	// Destroyed through their level, then freed at once (destroyed actors stay objects until
	// their level goes), so that what they counted is released now. The pawns of the records
	// stay with their records.
	TArray<FObjectHandle> Destroyed;
	auto Destroy = [&Destroyed](const FObjectHandle& Handle) {
		AActor* Actor = Handle.Get<AActor>();
		if (Actor && !Actor->bDeleteMe && Actor->XLevel)
			Actor->XLevel->DestroyActor(Actor);
		if (Actor && Actor->bDeleteMe && Destroyed.FindItemIndex(Handle) == INDEX_NONE)
			Destroyed.AddItem(Handle);
	};
	// The drawn sword leaves its hero's weapon place as the game empties one.
	if (AHero* Holder = GSession.SwordHolder.Get<AHero>())
		if (Holder->GetEquipAttachment(WeaponPlace) == GSession.Sword.Get<AAttachment>())
			Holder->UnequipAttachment(WeaponPlace);
	for (const FObjectHandle& Attachment : GSession.Attachments)
		Destroy(Attachment);
	if (ACharacter* Guardian = GSession.Guardian.Get<ACharacter>())
	{
		for (AActor* Effect : Guardian->EffectActors)
			Destroy(FObjectHandle(Effect));
		Guardian->EffectActors.Empty();
		Destroy(GSession.Guardian);
	}
	for (const FObjectHandle& Handle : Destroyed)
		if (AActor* Actor = Handle.Get<AActor>())
		{
			// Out of its level's chain of destroyed actors first, which would point at it.
			if (Actor->XLevel)
				Actor->XLevel->ForgetDestroyed(Actor);
			if (Engine->GLevel && Engine->GLevel != Actor->XLevel)
				Engine->GLevel->ForgetDestroyed(Actor);
			UObject::ZOR_UnloadObject(Actor);
		}
	INT Left = 0;
	if (UObject::GObjCounter)
		for (const FName& Name : GSession.Resources)
			Left += Max(UObject::GObjCounter->FindRef(Name), 0);
	// What stays (the own pawn, the occupants and their models) holds its own references.
	for (TObjectIterator<AActor> It; It; ++It)
		if (!It->bDeleteMe)
			for (const FObjectHandle& Counted : It->CountedMeshes)
				if (UObject* Mesh = Counted.Get(); Mesh && GSession.Resources.FindItemIndex(Mesh->GetFName()) != INDEX_NONE)
					Left--;
	GLog->Logf(TEXT("Characters: %i pawns, %i steps, %i hours, references left %i"), GSession.Pawns, GSession.Steps,
		Hours, Left);
	for (UClass* Class : {AServerController::StaticClass(), AClientController::StaticClass(), ACharacter::StaticClass()})
		Class->RemoveScriptFunction(FName(TEXT("AnimStep")));
	GSession = FSession();
	return Left;
	unguard;
}
