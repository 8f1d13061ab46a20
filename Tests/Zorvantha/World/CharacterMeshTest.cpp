// Characters on boned meshes: bone hits, sequence questions, mesh changes and their
// references, the hero's frame hook and the pet's animation.
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

namespace
{
	// Puts pawns on small two-bone meshes and checks what they read from the bones and animations,
	// and what changing the mesh does to references, flags and attachments. The helpers build
	// named meshes and animations in packages, which the code under test then finds again by name.
	// The global log is redirected to a recorder for the length of a test, so failed loads can be
	// checked by their message. Spawned pawns get their mesh by plain assignment, which takes no
	// counted reference.
	class CharacterMeshTest : public FWorldTest
	{
	protected:
		FOutputDeviceRecorder Log;
		FOutputDevice* OldLog = nullptr;
		USkeletalMesh* Body = nullptr;
		UMeshAnimation* BodyAnim = nullptr;

		void SetUp() override
		{
			FWorldTest::SetUp();
			OldLog = GLog;
			GLog = &Log;
			// The animation comes before the mesh because Mesh() copies BodyAnim into the new
			// mesh's default; the other way round it would be null.
			BodyAnim = Animation(TEXT("Anims"), TEXT("BodyAnim"));
			Body = Mesh(TEXT("Meshes"), TEXT("Body"));
		}
		void TearDown() override
		{
			// The recorder is a member of the fixture, so the global must stop pointing at it
			// before the fixture goes.
			GLog = OldLog;
			FWorldTest::TearDown();
		}
		// A root and a hand 100 ahead of it and 50 up, playing BodyAnim, with a material.
		USkeletalMesh* Mesh(const TCHAR* Package, const TCHAR* Name)
		{
			UPackage* Outer = UObject::CreatePackage(nullptr, Package);
			USkeletalMesh* Result = new (Outer, FName(Name)) USkeletalMesh;
			Result->RefSkeleton = {FMeshBone{FName(TEXT("Bip01")), 0, FVector(), FRotator()},
				FMeshBone{FName(TEXT("Bip01 R Hand")), 0, FVector(100.f, 0.f, 50.f), FRotator()}};
			Result->DefaultAnim = BodyAnim;
			// The material is named after its mesh, so "Plate" brings "PlateSkin", and the two can
			// be counted apart.
			Result->Materials = {new (Outer, FName(*(FString(Name) + TEXT("Skin")))) UMaterial};
			return Result;
		}
		// One sequence, Walk, with 12 frames at a rate of 24; the two values differ so that a swap
		// would be seen.
		static UMeshAnimation* Animation(const TCHAR* Package, const TCHAR* Name)
		{
			UMeshAnimation* Result = new (UObject::CreatePackage(nullptr, Package), FName(Name)) UMeshAnimation;
			FMeshAnimSeq Walk;
			Walk.Name = FName(TEXT("Walk"));
			Walk.NumFrames = 12;
			Walk.Rate = 24.f;
			Result->AnimSeqs.AddItem(Walk);
			return Result;
		}
		static INT Count(const TCHAR* Name) { return UObject::GObjCounter->FindRef(FName(Name)); }
		template <class T>
		T* Pawn(USkeletalMesh* WithMesh)
		{
			T* Result = Spawn<T>();
			Result->Mesh = WithMesh;
			return Result;
		}
		void Free(AActor* Actor)
		{
			Level->DestroyActor(Actor);
			UObject::ZOR_UnloadObject(Actor);
		}
		// The actor must have a mesh, as it is followed without a check.
		static USkeletalMeshInstance* InstanceOf(AActor* Actor)
		{
			return Cast<USkeletalMeshInstance>(Actor->Mesh->MeshGetInstance(Actor));
		}
	};
}

TEST_F(CharacterMeshTest, CheckHitFromBoneMeasuresTwoAndAHalfRadiiFromTheBoneSeenFromAbove)
{
	AHero* Hero = Pawn<AHero>(Body);
	Hero->Location = FVector(1000.f, 0.f, 0.f);
	AActor* Target = Spawn<AActor>();
	Target->CollisionRadius = 10.f;
	auto Hit = [&](FName Bone, AActor* To) {
		return appCallNative(Hero, TEXT("CheckHitFromBone"),
			{FScriptValue(Bone), FScriptValue((UObject*)To), FScriptValue(FVector()), FScriptValue(FVector())}, CPT_Bool)
			.Result.Bool;
	};
	const FName Hand(TEXT("Bip01 R Hand"));
	// The hand stands at (1100, 0, 50).
	struct FCase
	{
		FLOAT Distance;
		UBOOL bHit;
	};
	// With a radius of 10 the reach is 25 and the limit itself is a miss: 24.9 hits, 25 does not.
	// The target lies 3000 below, so height plays no part.
	for (const FCase& Case : {FCase{24.9f, 1}, FCase{25.f, 0}})
	{
		Target->Location = FVector(1100.f, Case.Distance, -3000.f);
		EXPECT_EQ(Hit(Hand, Target), Case.bHit) << Case.Distance;
	}
	// The target stands right on the hand, so the misses below come from the missing bone, target
	// or mesh and not from distance.
	Target->Location = FVector(1100.f, 0.f, 50.f);
	EXPECT_TRUE(Hit(Hand, Target));
	EXPECT_FALSE(Hit(FName(TEXT("Bip01 L Foot")), Target)) << "no such bone";
	EXPECT_FALSE(Hit(NAME_None, Target));
	EXPECT_FALSE(Hit(Hand, nullptr));
	Hero->Mesh = nullptr;
	EXPECT_FALSE(Hit(Hand, Target));
}

TEST_F(CharacterMeshTest, AnimationInfoGivesTheSequencesFramesAndRate)
{
	AHero* Hero = Pawn<AHero>(Body);
	// The two -1 values go in as out parameters and are read back from Args, so an untouched one
	// still reads -1.
	auto Info = [&](FName Sequence) {
		return appCallNative(
			Hero, TEXT("AnimationInfo"), {FScriptValue(Sequence), FScriptValue(-1.f), FScriptValue(-1.f)}, CPT_Bool);
	};
	const FNativeCallResult Walk = Info(FName(TEXT("Walk")));
	EXPECT_TRUE(Walk.Result.Bool);
	EXPECT_EQ(Walk.Args[1].Float, 12.f);
	EXPECT_EQ(Walk.Args[2].Float, 24.f);
	const FNativeCallResult Run = Info(FName(TEXT("Run")));
	EXPECT_FALSE(Run.Result.Bool);
	EXPECT_EQ(Run.Args[1].Float, -1.f) << "left as it was";
	EXPECT_FALSE(Info(NAME_None).Result.Bool);
	// Nothing else was set on channel 0, so Walk was found through the mesh's default animation;
	// clearing that makes the sequence unknown.
	Body->DefaultAnim = nullptr;
	EXPECT_FALSE(Info(FName(TEXT("Walk"))).Result.Bool) << "no animation on channel 0";
	Hero->Mesh = nullptr;
	EXPECT_FALSE(Info(FName(TEXT("Walk"))).Result.Bool);
}

TEST_F(CharacterMeshTest, ChangeMeshPutsTheNewMeshOnAndTheWeddingDressHidesPlaceZero)
{
	USkeletalMesh* Dress = Mesh(TEXT("Meshes"), TEXT("Event_Item_WeddingDressHF_F01"));
	USkeletalMesh* Armour = Mesh(TEXT("Meshes"), TEXT("Plate"));
	AHero* Hero = Pawn<AHero>(Body);
	AAttachment* Cloak = Spawn<AAttachment>();
	Hero->SetEquipAttachment(0, Cloak);
	// Set beforehand so the change of mesh can be seen to clear it, as the movement animations
	// have to be set up again for the new mesh.
	Hero->bMovementAnimInitialized = 1;
	Hero->ChangeMesh(TEXT("Meshes.Event_Item_WeddingDressHF_F01"), nullptr);
	EXPECT_EQ(Hero->Mesh, Dress);
	EXPECT_EQ(InstanceOf(Hero)->Mesh, Dress);
	EXPECT_FALSE(Hero->bMovementAnimInitialized);
	EXPECT_TRUE(Cloak->bHidden);
	// The second change goes through the script native, which passes names instead of texts, with
	// None for no animation. It also has to show the cloak again.
	appCallNative(Hero, TEXT("ChangeMesh"), {FScriptValue(FName(TEXT("Meshes.Plate"))), FScriptValue(NAME_None)});
	EXPECT_EQ(Hero->Mesh, Armour);
	EXPECT_FALSE(Cloak->bHidden);
	EXPECT_EQ(Log.Lines.Num(), 0);
}

TEST_F(CharacterMeshTest, ChangeMeshKeepsTheMeshWhenTheAnimationOrTheMeshIsMissing)
{
	Mesh(TEXT("Meshes"), TEXT("Plate"));
	AHero* Hero = Pawn<AHero>(Body);
	// Making the name puts it in the name table. A known name without an animation stops the
	// change, while a text that is not in the table at all is treated as no animation given.
	FName(TEXT("Known")); // a name, but no animation of it
	Hero->ChangeMesh(TEXT("Meshes.Plate"), TEXT("Known"));
	EXPECT_EQ(Hero->Mesh, Body);
	EXPECT_TRUE(Log.Contains(TEXT("Can't find skeletal animation for Known")));
	Hero->ChangeMesh(TEXT("Meshes.Plate"), TEXT("NoSuchNameAnywhere"));
	EXPECT_EQ(Hero->Mesh->GetName(), FString(TEXT("Plate"))) << "an unknown name falls back to channel 0's";

	// The fallback above did change the mesh, so Body is put back before the names that must fail.
	Hero->Mesh = Body;
	// A missing object, wrong separators, too many parts and an empty text all keep the old mesh.
	// The name with %s must come out in the log unchanged, so it may not be used as a format.
	for (const TCHAR* Name : {TEXT("Meshes.Missing"), TEXT("Meshes/Plate"), TEXT("ini:Meshes.Plate"),
			 TEXT("Meshes.%s.Plate.Extra"), TEXT("")})
	{
		// Cleared for each name, or an earlier message could satisfy the check.
		Log.Reset();
		Hero->ChangeMesh(Name, TEXT(""));
		EXPECT_EQ(Hero->Mesh, Body) << appToUtf8(Name);
		EXPECT_TRUE(Log.Contains(*(FString(TEXT("Can't find skeletal mesh for ")) + Name))) << appToUtf8(Name);
	}

	ACreature* Sprite = Spawn<ACreature>();
	Sprite->ChangeMesh(TEXT("Meshes.Plate"), TEXT(""));
	EXPECT_EQ(Sprite->Mesh, nullptr) << "a pawn without a skeletal mesh ignores it";
}

TEST_F(CharacterMeshTest, EveryMeshAPawnTookIsCountedOnceAndReleasedWhenItGoes)
{
	Mesh(TEXT("Meshes"), TEXT("Plate"));
	APawn* Template = Pawn<AHero>(Body);
	// Spawned from a template, since it is the spawn that takes the reference; the template's own
	// assigned mesh adds nothing to the count.
	AHero* Hero = Cast<AHero>(Level->SpawnActor(AHero::StaticClass(), NAME_None, FVector(), FRotator(), Template));
	ASSERT_NE(Hero, nullptr);
	EXPECT_EQ(Count(TEXT("Body")), 1) << "the spawn counted it";
	// Back and forth, so both meshes are put on again after their first reference. Body still
	// counts 1 while Plate is worn: references are kept until the pawn is freed, not given up on a
	// change.
	Hero->ChangeMesh(TEXT("Meshes.Plate"), nullptr);
	Hero->ChangeMesh(TEXT("Meshes.Body"), nullptr);
	Hero->ChangeMesh(TEXT("Meshes.Plate"), nullptr);
	EXPECT_EQ(Count(TEXT("Body")), 1);
	EXPECT_EQ(Count(TEXT("Plate")), 1);
	EXPECT_EQ(Count(TEXT("PlateSkin")), 1) << "the materials with the first reference only";
	Free(Hero);
	EXPECT_EQ(Count(TEXT("Body")), 0);
	EXPECT_EQ(Count(TEXT("Plate")), 0);
	EXPECT_EQ(Count(TEXT("PlateSkin")), 0);
	EXPECT_EQ(Count(TEXT("BodySkin")), 0);
}

TEST_F(CharacterMeshTest, TheHerosFrameHookAimsPlaceThreeAndPicksTheLineCheckMode)
{
	AHero* Hero = Pawn<AHero>(Body);
	AAttachment* Weapon = Spawn<AAttachment>();
	Hero->SetEquipAttachment(3, Weapon);
	Hero->bArmed = 1;
	AZoneServerInfo* Zone = Spawn<AZoneServerInfo>();
	struct FCase
	{
		UBOOL bZone, bSiege, bNoPvP, bMoveFlag;
		INT Mode;
	};
	// A siege gives 1 even where PvP is off. In a zone without PvP, or with no zone, the move flag
	// chooses between 1 and 0; a zone with neither mark gives 2.
	const FCase Cases[] = {{1, 1, 0, 0, 1}, {1, 0, 1, 1, 1}, {1, 0, 1, 0, 0}, {1, 1, 1, 0, 1}, {1, 0, 0, 0, 2},
		{0, 0, 0, 1, 1}, {0, 0, 0, 0, 0}};
	Hero->Controller = Controller;
	for (const FCase& Case : Cases)
	{
		Zone->bUnderSiege = Case.bSiege;
		Zone->bNoPvP = Case.bNoPvP;
		Controller->ZSI = Case.bZone ? Zone : nullptr;
		// The values differ in the lowest bit alone, and the other bits set must not count as the
		// flag.
		Controller->MoveFlags = Case.bMoveFlag ? 0xF1 : 0xF0;
		// No case expects -1, so a hook that fails to write the mode is caught.
		Hero->LineCheckMode = -1;
		EXPECT_EQ(Hero->PostGetFrame(nullptr), 1);
		EXPECT_EQ(Hero->LineCheckMode, Case.Mode)
			<< "zone " << Case.bZone << " siege " << Case.bSiege << " no-pvp " << Case.bNoPvP << " move " << Case.bMoveFlag;
	}
	EXPECT_TRUE(Weapon->bAimAtFinger);
	Hero->bArmed = 0;
	Hero->PostGetFrame(nullptr);
	EXPECT_FALSE(Weapon->bAimAtFinger);

	Hero->Controller = nullptr;
	Hero->LineCheckMode = -1;
	Hero->PostGetFrame(nullptr);
	EXPECT_EQ(Hero->LineCheckMode, -1) << "without a controller the mode stays";
	// Without bones there is no pose, and the hook returns 0 before it reaches the aiming, so the
	// weapon stays unaimed though the hero is armed.
	Body->RefSkeleton.Empty();
	Hero->bArmed = 1;
	EXPECT_EQ(Hero->PostGetFrame(nullptr), 0) << "no pose, nothing done";
	EXPECT_FALSE(Weapon->bAimAtFinger);
}

TEST_F(CharacterMeshTest, APetPlaysTheLoadedAnimationUnlessItIsAnEgg)
{
	USkeletalMesh* Puppy = Mesh(TEXT("PetPkg"), TEXT("Puppy"));
	// With no default animation, whatever plays on channel 0 must have come from LoadModel.
	Puppy->DefaultAnim = nullptr;
	UMeshAnimation* Wag = Animation(TEXT("PetPkg"), TEXT("PuppyWag"));
	auto Load = [](APet* Pet, const TCHAR* Anim) {
		return appCallNative(
			Pet, TEXT("LoadModel"), {FScriptValue(FString(TEXT("Puppy"))), FScriptValue(FString(Anim))}, CPT_Bool)
			.Result.Bool;
	};
	APet* Egg = Spawn<APet>();
	EXPECT_TRUE(Load(Egg, TEXT("EGG")));
	EXPECT_EQ(InstanceOf(Egg)->CurrentSkelAnim(0), nullptr);
	APet* Pet = Spawn<APet>();
	EXPECT_TRUE(Load(Pet, TEXT("PuppyWag")));
	EXPECT_EQ(InstanceOf(Pet)->CurrentSkelAnim(0), Wag);
	// The result tells of the model, not of the animation: a missing animation still returns true.
	EXPECT_TRUE(Load(Pet, TEXT("Missing")));
	EXPECT_EQ(InstanceOf(Pet)->CurrentSkelAnim(0), Wag) << "a missing animation leaves it as it was";
}
