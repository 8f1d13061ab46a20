#include "HeadlessCharacters.h"

#include "ZorScriptClasses.h"

#include "HeadlessPresence.h"

namespace
{
	constexpr INT Channel = 0;
	const TCHAR* const ActionSequence = TEXT("Attack");
	// The attack's steps, in frames of its 30.
	const FLOAT ActionSteps[] = {10.f, 20.f};
	constexpr INT TrailShots = 5;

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
		TArray<FObjectHandle> Attachments;
		// The meshes and skins the pawns took, by name.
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

	USkeletalMesh* LoadMesh(const FString& Path)
	{
		if (!appIsPlainObjectPath(*Path))
			return nullptr;
		return Cast<USkeletalMesh>(UObject::StaticLoadObject(
			USkeletalMesh::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr));
	}

	// Mesh becomes Actor's, which counts itself its user.
	UBOOL GiveMesh(AActor* Actor, USkeletalMesh* Mesh)
	{
		if (!Mesh)
			return 0;
		Actor->Mesh = Mesh;
		Actor->DrawType = DT_Mesh;
		ZOR_CountActorMesh(Actor, Mesh);
		NoteResource(Mesh);
		return 1;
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

	UClass* ModelClass(const FString& Path)
	{
		if (!appIsPlainObjectPath(*Path))
			return nullptr;
		return UObject::StaticLoadClass(APawn::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr);
	}

	ACharacter* SpawnPawn(ULevel* Level, UClass* Class, AServerInfo* Record)
	{
		return Cast<ACharacter>(Level->SpawnActor(
			Class, NAME_None, Record->ServerLocation, Record->ServerRotation, nullptr, 1, 0, nullptr, nullptr));
	}

	// A monster, NPC or stone, driven by a server controller that owns its record.
	void SpawnCreature(ULevel* Level, AModelServerInfo* Record)
	{
		INT Index = INDEX_NONE;
		UClass* Class = GModelCache ? ModelClass(GModelCache->GetClassName(FString(*Record->ModelName), Index)) : nullptr;
		ACreature* Pawn = Class ? Cast<ACreature>(SpawnPawn(Level, Class, Record)) : nullptr;
		if (!Pawn)
		{
			GLog->Logf(TEXT("No pawn for %s %s"), Record->GetClass()->GetName(), *Record->ModelName);
			return;
		}
		AServerController* Controller = Cast<AServerController>(
			Level->SpawnActor(AServerController::StaticClass(), NAME_None, Pawn->Location, Pawn->Rotation));
		if (Controller)
		{
			Controller->Possess(Pawn);
			Controller->ServerRecord = Record;
			Record->Owner = Controller;
		}
		INT Skin = 0;
		if (AGuardStone* Stone = Cast<AGuardStone>(Pawn))
		{
			AGuardStoneServerInfo* StoneRecord = Cast<AGuardStoneServerInfo>(Record);
			Stone->SetStoneInfo(StoneRecord);
			Stone->LoadModel(TEXT(""), TEXT(""));
			NoteResource(Stone->Mesh);
			Skin = StoneRecord ? StoneRecord->WarState : 1;
		}
		else
		{
			if (AMatchStone* Match = Cast<AMatchStone>(Pawn))
				Match->SetMatchStoneInfo(Cast<AMatchStoneServerInfo>(Record));
			const FString Name(*Record->ModelName);
			GiveMesh(Pawn, LoadMesh(Name + TEXT(".") + Name));
			if (const AMonsterServerInfo* Monster = Cast<AMonsterServerInfo>(Record))
			{
				Skin = Monster->Skin;
				if (Monster->Scale > 0.f && Monster->Scale < 100.f && Pawn->Mesh)
					if (USkeletalMeshInstance* Instance = Cast<USkeletalMeshInstance>(Pawn->Mesh->MeshGetInstance(Pawn)))
					{
						Instance->SetScale(FVector(Monster->Scale, Monster->Scale, Monster->Scale));
						Pawn->CollisionRadius *= Monster->Scale;
						Pawn->CollisionHeight *= Monster->Scale;
					}
			}
		}
		Pawn->SetSkin(Skin);
		for (UMaterial* Material : Pawn->SkinMaterials)
			NoteResource(Material);
		GiveAction(Pawn);
		Track(Pawn, Controller);
		LogPawn(Record->ServerId, Pawn);
	}

	AAttachment* SpawnAttachment(ULevel* Level, UClass* Class, AHero* Hero, const TCHAR* MeshPath)
	{
		AAttachment* Attachment = Cast<AAttachment>(
			Level->SpawnActor(Class, NAME_None, Hero->Location, Hero->Rotation, nullptr, 1, 0, Hero, Hero));
		if (!Attachment)
			return nullptr;
		GiveMesh(Attachment, LoadMesh(MeshPath));
		if (Attachment->Slots.Num())
			Attachment->AttachToSlot(Hero, Attachment->Slots(0));
		Attachment->SetSkin(0);
		for (UMaterial* Material : Attachment->SkinMaterials)
			NoteResource(Material);
		GSession.Attachments.AddItem(FObjectHandle(Attachment));
		return Attachment;
	}

	// A player's hero with its sword (trailed) and hair ("#FF8000"), and its pet's guardian.
	void SpawnHero(ULevel* Level, APlayerServerInfo* Record)
	{
		const FString ClassPath = FString(TEXT("Heroes.")) + *Record->Race + (Record->bIsMale ? TEXT("Male") : TEXT("Female"));
		UClass* Class = ModelClass(ClassPath);
		AHero* Hero = Class ? Cast<AHero>(SpawnPawn(Level, Class, Record)) : nullptr;
		if (!Hero)
		{
			GLog->Logf(TEXT("No hero for %s"), *ClassPath);
			return;
		}
		AClientController* Controller = Cast<AClientController>(
			Level->SpawnActor(AClientController::StaticClass(), NAME_None, Hero->Location, Hero->Rotation));
		if (Controller)
		{
			Controller->Possess(Hero);
			Controller->PSI = Record;
			Record->Owner = Controller;
		}
		const FString Body(*Hero->BodyMeshName);
		GiveMesh(Hero, LoadMesh(Body + TEXT(".") + Body));
		Hero->RegisterPlayer();
		Hero->HairColor = HexToColor(FString(TEXT("#FF8000")));
		if (AAttachment* Sword = SpawnAttachment(Level, ASword::StaticClass(), Hero, TEXT("Sword.Sword")))
		{
			Sword->Trace = ConstructObject<UMotionTrace>();
			Sword->TrailMaterial = Cast<UMaterial>(UObject::StaticLoadObject(
				UMaterial::StaticClass(), nullptr, TEXT("HitEffect.zansang"), nullptr, LOAD_NoWarn, nullptr));
			Hero->SetEquipAttachment(3, Sword);
			Hero->bArmed = 1;
			GSession.Sword = FObjectHandle(Sword);
		}
		SpawnAttachment(Level, AHairShort::StaticClass(), Hero, TEXT("HairShort.HairShort"));
		GiveAction(Hero);
		Track(Hero, Controller);
		LogPawn(Record->ServerId, Hero);

		APuppyGuardian* Guardian = Cast<APuppyGuardian>(Level->SpawnActor(APuppyGuardian::StaticClass(), NAME_None,
			Hero->Location + FVector(60.f, 0.f, 0.f), Hero->Rotation, nullptr, 1));
		if (Guardian)
		{
			Guardian->LoadModel(TEXT("Puppy"), TEXT("PuppyAnim"));
			NoteResource(Guardian->Mesh);
			GiveAction(Guardian);
			Track(Guardian, nullptr);
			LogPawn(Record->ServerId, Guardian);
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

INT ZorSpawnHeadlessCharacters(UGameEngine* Engine)
{
	guard(ZorSpawnHeadlessCharacters);
	ZorScriptClasses::Register();
	ULevel* Level = Engine->GLevel;
	if (!Level)
		return 0;
	for (UClass* Class : {AServerController::StaticClass(), AClientController::StaticClass(), ACharacter::StaticClass()})
		Class->AddScriptFunction(FName(TEXT("AnimStep")), OnAnimStep);
	for (const FMovedInRecord& Moved : ZorMovedInRecords())
	{
		if (APlayerServerInfo* Player = Cast<APlayerServerInfo>(Moved.Record))
			SpawnHero(Level, Player);
		else if (AModelServerInfo* Model = Cast<AModelServerInfo>(Moved.Record))
			SpawnCreature(Level, Model);
	}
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
	// their level goes), so that what they counted is released now.
	TArray<FObjectHandle> Destroyed;
	auto Destroy = [&Destroyed](const FObjectHandle& Handle) {
		AActor* Actor = Handle.Get<AActor>();
		if (Actor && !Actor->bDeleteMe && Actor->XLevel && Actor->XLevel->DestroyActor(Actor))
			Destroyed.AddItem(Handle);
	};
	for (const FObjectHandle& Attachment : GSession.Attachments)
		Destroy(Attachment);
	for (const FCharacter& Character : GSession.Characters)
	{
		if (ACharacter* Pawn = Character.Pawn.Get<ACharacter>())
			Pawn->UnregisterPlayer();
		Destroy(Character.Pawn);
		Destroy(Character.Controller);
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
	GLog->Logf(TEXT("Characters: %i pawns, %i steps, %i hours, references left %i"), GSession.Pawns, GSession.Steps,
		Hours, Left);
	for (UClass* Class : {AServerController::StaticClass(), AClientController::StaticClass(), ACharacter::StaticClass()})
		Class->RemoveScriptFunction(FName(TEXT("AnimStep")));
	GSession = FSession();
	return Left;
	unguard;
}
