// Attachments: placing by slot on a bone, on a base or on neither, skin sets, the trail and
// the axis overlay as render calls, and hair tinted through the shared modifier.
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <cmath>
#include <cstring>

namespace
{
	// Places attachments on heroes, on other actors or on nothing, then checks the actor fields,
	// the reference counts and the recorded render calls that follow. Some steps call C++ directly
	// and others go by name through the script natives, so both ways in are covered. SetUp builds
	// the shared meshes after the base fixture has its level, and switches on the recording that
	// Lines() later decodes into line segments. Reference counts, the axis switch, the trail
	// effect and the hair modifier are global state, so the order of steps within a test matters.
	class AttachmentTest : public FWorldTest
	{
	protected:
		USkeletalMesh* Body = nullptr;
		USkeletalMesh* Sword = nullptr;
		FRenderInterface RI;

		void SetUp() override
		{
			FWorldTest::SetUp();
			UPackage* Meshes = UObject::CreatePackage(nullptr, TEXT("Meshes"));
			Body = new (Meshes, FName(TEXT("Body"))) USkeletalMesh;
			// The skeleton has just these two bones. Tests that name "Bip01 L Foot" depend on it
			// being absent, so adding that bone here would turn their fallback cases into ordinary
			// bone attachments.
			Body->RefSkeleton = {FMeshBone{FName(TEXT("Bip01")), 0, FVector(), FRotator()},
				FMeshBone{FName(TEXT("Bip01 R Hand")), 0, FVector(100.f, 0.f, 50.f), FRotator()}};
			Sword = new (Meshes, FName(TEXT("Sword"))) USkeletalMesh;
			// One material makes index 0 valid and any higher index out of range, which the hair
			// test uses with GetSkin(5).
			Sword->Materials = {new (Meshes, FName(TEXT("SwordSteel"))) UMaterial};
			RI.bRecordCalls = 1;
		}
		void TearDown() override
		{
			// The switch is a global that outlives the test; left on, it would make a later
			// PostRender draw lines where none are expected.
			GShowAttachmentAxes = 0;
			FWorldTest::TearDown();
		}
		static UMaterial* Material(const TCHAR* Package, const TCHAR* Name)
		{
			return new (UObject::CreatePackage(nullptr, Package), FName(Name)) UMaterial;
		}
		// The counter is keyed by the bare object name without its package, so two objects of one
		// name would share a count. A name with no entry reads as 0.
		static INT Count(const TCHAR* Name) { return UObject::GObjCounter->FindRef(FName(Name)); }
		// Scale, offset and turn all differ from their defaults, so a field that is not copied
		// shows up. A full turn is 65536 units, which makes 16384 a quarter turn of yaw.
		static FAttachmentSlot Slot(const TCHAR* Bone)
		{
			return FAttachmentSlot{FName(Bone), FVector(2.f, 2.f, 2.f), FVector(10.f, 0.f, 0.f), FRotator(0, 16384, 0)};
		}
		// The level has to let go of the actor before its memory is released. The pointer is dead
		// afterwards, so tests look at counts or object handles instead.
		void Free(AActor* Actor)
		{
			Level->DestroyActor(Actor);
			UObject::ZOR_UnloadObject(Actor);
		}
		// The lines drawn, as start, end and colour.
		struct FLine
		{
			FVector Start, End;
			DWORD Color;
		};
		// Picks out the recorded streams whose stride is that of a line vertex and reads their
		// vertices in pairs: ten vertices give five lines, and an odd last one is left out.
		// Recorded calls pile up, so a test that draws twice clears the record in between.
		TArray<FLine> Lines() const
		{
			TArray<FLine> Result;
			for (const FRenderCall& Call : RI.Calls)
				if (Call.Type == RCT_SetDynamicStream && Call.StreamStride == (INT)sizeof(FLineVertex))
					for (INT i = 0; i + 1 < Call.StreamData.Num() / Call.StreamStride; i += 2)
					{
						// The colour is taken from the first vertex; a line whose ends differ in
						// colour would not be noticed.
						const FLineVertex A = Call.StreamVertex<FLineVertex>(i), B = Call.StreamVertex<FLineVertex>(i + 1);
						Result.AddItem(FLine{A.Position, B.Position, A.Color.DWColor()});
					}
			return Result;
		}
	};

	// Turned vectors carry small rounding errors, so places are compared to within 0.01 rather
	// than exactly.
	void ExpectNear(const FVector& A, const FVector& B, const char* What)
	{
		EXPECT_NEAR(A.X, B.X, 0.01f) << What;
		EXPECT_NEAR(A.Y, B.Y, 0.01f) << What;
		EXPECT_NEAR(A.Z, B.Z, 0.01f) << What;
	}
}

TEST_F(AttachmentTest, OnABoneTheSlotGivesTheRelativePlaceTheScaleAndTheEffectFollows)
{
	AHero* Holder = Spawn<AHero>();
	Holder->Mesh = Body;
	AAttachment* Weapon = Spawn<AAttachment>();
	Weapon->Mesh = Sword;
	AActor* Glow = Spawn<AActor>();
	// The effect is given before the attachment is placed, because the one AttachToSlot call below
	// has to place both.
	Weapon->SetAttachedEffect(Glow);
	Weapon->Slots = {Slot(TEXT("Bip01 R Hand")), Slot(TEXT("Bip01"))};
	EXPECT_EQ(appCallNative(Weapon, TEXT("GetAttachmentSlotCount"), {}, CPT_Int).Result.Int, 2);

	appCallNative(Weapon, TEXT("AttachToSlot"),
		{FScriptValue((UObject*)Holder), FScriptValue::MakeStruct(Weapon->Slots[0])});
	EXPECT_EQ(Weapon->Base, Holder);
	EXPECT_EQ(Weapon->AttachmentBone, FName(TEXT("Bip01 R Hand")));
	EXPECT_EQ(Weapon->RelativeLocation, FVector(10.f, 0.f, 0.f));
	EXPECT_EQ(Weapon->RelativeRotation, FRotator(0, 16384, 0));
	// The slot's scale lands on the mesh instance belonging to this weapon, not on the mesh shared
	// by others.
	EXPECT_EQ(Cast<USkeletalMeshInstance>(Sword->MeshGetInstance(Weapon))->Scale, FVector(2.f, 2.f, 2.f));
	// The effect is based on the holder itself, not on the weapon, and takes the same bone and
	// offsets.
	EXPECT_EQ(Glow->Base, Holder);
	EXPECT_EQ(Glow->AttachmentBone, FName(TEXT("Bip01 R Hand")));
	EXPECT_EQ(Glow->RelativeLocation, FVector(10.f, 0.f, 0.f));
	EXPECT_EQ(Glow->RelativeRotation, FRotator(0, 16384, 0));

	const FVector Before = Weapon->Location;
	// The slot names a different bone from the current one, so a partly applied call would be
	// seen.
	appCallNative(Weapon, TEXT("AttachToSlot"), {FScriptValue((UObject*)nullptr), FScriptValue::MakeStruct(Slot(TEXT("Bip01")))});
	EXPECT_EQ(Weapon->AttachmentBone, FName(TEXT("Bip01 R Hand"))) << "no holder, nothing changes";
	EXPECT_EQ(Weapon->Location, Before);
	EXPECT_EQ(appCallNative(Spawn<AAttachment>(), TEXT("GetAttachmentSlotCount"), {}, CPT_Int).Result.Int, 0);
}

TEST_F(AttachmentTest, WithoutTheBoneTheSlotPlacesItFromItsBaseOrOnlyTurnsIt)
{
	AHero* Holder = Spawn<AHero>();
	Holder->Mesh = Body;
	AActor* Mount = Spawn<AActor>();
	Mount->Location = FVector(100.f, 0.f, 0.f);
	Mount->Rotation = FRotator(0, 16384, 0);
	AAttachment* OnBase = Spawn<AAttachment>();
	// The base must be set before the call: the holder's skeleton lacks the bone, so the placement
	// falls back to whatever base is already there.
	OnBase->SetBase(Mount);
	OnBase->AttachToSlot(Holder, Slot(TEXT("Bip01 L Foot")));
	EXPECT_EQ(OnBase->AttachmentBone, NAME_None);
	EXPECT_EQ(OnBase->Base, Mount);
	// The base turned a quarter: the slot's offset taken into the base's frame, and the
	// slot's quarter turn on top of the base's.
	ExpectNear(OnBase->Location, FVector(100.f, -10.f, 0.f), "location");
	// Taking (10, 0, 0) into a frame yawed a quarter gives (0, -10, 0), and the mount's (100, 0,
	// 0) added to it gives the place above. Turning the offset outward instead would give +10.
	ExpectNear(OnBase->RelativeLocation, FVector(0.f, -10.f, 0.f), "relative location");
	EXPECT_EQ(OnBase->Rotation, FRotator(0, 32768, 0));

	// With neither bone nor base there is nothing to measure the offset from, so the location
	// stays and the slot's rotation is taken as it is.
	AAttachment* Loose = Spawn<AAttachment>();
	Loose->Location = FVector(5.f, 6.f, 7.f);
	Loose->AttachToSlot(Holder, Slot(TEXT("Bip01 L Foot")));
	EXPECT_EQ(Loose->Location, FVector(5.f, 6.f, 7.f));
	EXPECT_EQ(Loose->Rotation, FRotator(0, 16384, 0));
}

TEST_F(AttachmentTest, ASlotsBytesNamingNoNameLeaveTheBoneNone)
{
	AHero* Holder = Spawn<AHero>();
	Holder->Mesh = Body;
	AAttachment* Weapon = Spawn<AAttachment>();
	FAttachmentSlot Bad = Slot(TEXT("Bip01"));
	// Two words to lay over a name: a first word far too large, a negative first word, and a
	// negative second word.
	const INT Words[][2] = {{0x7FFFFFF0, 0}, {-5, 0}, {1, -7}};
	for (const auto& Word : Words)
	{
		// Copying raw bytes gets past the name's constructors, which would not produce such
		// values. Word is a reference to an array, so sizeof gives both words; a plain auto would
		// decay to a pointer.
		std::memcpy(&Bad.Bone, Word, sizeof(Word));
		appCallNative(Weapon, TEXT("AttachToSlot"), {FScriptValue((UObject*)Holder), FScriptValue::MakeStruct(Bad)});
		EXPECT_EQ(Weapon->AttachmentBone, NAME_None);
	}
}

TEST_F(AttachmentTest, SkinSetsLoadPerAttachmentOnceAndGoWithIt)
{
	// The material has to exist before SetSkin(2), which joins the skin name and the number into
	// "Blade_2".
	Material(TEXT("Sword"), TEXT("Blade_2"));
	AAttachment* First = Spawn<AAttachment>();
	AAttachment* Second = Spawn<AAttachment>();
	for (AAttachment* Weapon : {First, Second})
	{
		Weapon->Mesh = Sword;
		Weapon->SkinNames = {TEXT("Blade")};
		appCallNative(Weapon, TEXT("SetSkin"), {FScriptValue(2)});
		// A negative number leaves the loaded set and its references alone, as the count below
		// shows.
		appCallNative(Weapon, TEXT("SetSkin"), {FScriptValue(-1)});
	}
	// Both attachments hold a reference of their own to the one material, hence 2.
	EXPECT_EQ(Count(TEXT("Blade_2")), 2);
	appCallNative(First, TEXT("SetSkin"), {FScriptValue(2)});
	EXPECT_EQ(Count(TEXT("Blade_2")), 2) << "the same skin again loads nothing";
	EXPECT_EQ(First->GetSkin(0), First->SkinMaterials[0]);
	First->Skins = {Material(TEXT("Sword"), TEXT("Painted"))};
	EXPECT_EQ(First->GetSkin(0)->GetName(), FString(TEXT("Blade_2"))) << "the set before the engine's skins";

	// More names than entries: the set is sized again, releasing what it held.
	Material(TEXT("Sword"), TEXT("Hilt_3"));
	// Going from one name to two rebuilds the set, and Second's hold on "Blade_2" is dropped,
	// taking the count from 2 to 1. No "Blade_3" is made here, yet the set has two entries, so a
	// name without a material keeps its place.
	Second->SkinNames = {TEXT("Blade"), TEXT("Hilt")};
	Second->SetSkin(3);
	EXPECT_EQ(Count(TEXT("Blade_2")), 1);
	EXPECT_EQ(Second->SkinMaterials.Num(), 2);

	// The release must work from the set itself, since the mesh may be gone by the time the
	// attachment is freed.
	First->Mesh = nullptr;
	Free(First);
	Free(Second);
	EXPECT_EQ(Count(TEXT("Blade_2")), 0);
	EXPECT_EQ(Count(TEXT("Hilt_3")), 0);
}

TEST_F(AttachmentTest, TheTrailSamplesFiveShotsWhileTheEngineTrailIsOnAndEmptiesOtherwise)
{
	AAttachment* Weapon = Spawn<AAttachment>();
	Weapon->Trace = ConstructObject<UMotionTrace>();
	// A handle can be asked after the weapon is freed whether the trace still exists; the raw
	// pointer could not.
	const FObjectHandle Trace(Weapon->Trace);
	Weapon->bTrail = 1;
	Weapon->ZorActorFlags = 1;
	// Seven samples at X 0 to 6 leave five, with the newest at index 0, so Shots[0] reads 6.
	for (INT i = 0; i < 7; i++)
	{
		Weapon->Location = FVector((FLOAT)i, 0.f, 0.f);
		EXPECT_EQ(Weapon->PostGetFrame(nullptr), 0);
	}
	EXPECT_EQ(Weapon->Trace->Shots.Num(), 5);
	EXPECT_EQ(Weapon->Trace->Shots[0].Location, FVector(6.f, 0.f, 0.f));
	// The trail needs both its own flag and the actor flag. Dropping the actor flag empties the
	// shots; with bTrail off below, the list must stay empty though the actor flag is back.
	Weapon->ZorActorFlags = 0;
	Weapon->PostGetFrame(nullptr);
	EXPECT_EQ(Weapon->Trace->Shots.Num(), 0);
	Weapon->bTrail = 0;
	Weapon->ZorActorFlags = 1;
	Weapon->PostGetFrame(nullptr);
	EXPECT_EQ(Weapon->Trace->Shots.Num(), 0);
	Free(Weapon);
	EXPECT_FALSE(Trace.IsValid()) << "the trace goes with it";
}

TEST_F(AttachmentTest, EachTrailDrawsWithItsOwnLengthsAndMaterialOnTheSharedEffect)
{
	UMaterial* Fire = Material(TEXT("Trails"), TEXT("Fire"));
	struct FCase
	{
		FLOAT Up, Down;
		UMaterial* Material;
		INT UpLength, DownLength;
	};
	// Lengths are cut toward zero (120.7 to 120, -30.2 to -30), held at the integer limits when
	// too large, and 0 for a NaN. The null materials come right after Fire, so one left over from
	// the previous trail would show.
	const FCase Cases[] = {{120.7f, -30.2f, Fire, 120, -30}, {0.f, 0.f, nullptr, 0, 0},
		{1e20f, -1e20f, Fire, 0x7FFFFFFF, (INT)0x80000000}, {std::nanf(""), 5.f, nullptr, 0, 5}};
	for (const FCase& Case : Cases)
	{
		AAttachment* Weapon = Spawn<AAttachment>();
		Weapon->Trace = ConstructObject<UMotionTrace>();
		Weapon->bTrail = 1;
		Weapon->ZorActorFlags = 1;
		Weapon->TrailUpLength = Case.Up;
		Weapon->TrailDownLength = Case.Down;
		Weapon->TrailMaterial = Case.Material;
		// A shot is sampled first, so that the render call has a trail to draw.
		Weapon->PostGetFrame(nullptr);
		Weapon->PostRender(nullptr, &RI);
		// The effect is shared by all the trails here, so its values must be read before the next
		// case overwrites them.
		const UMotionEffect_AfterImage* Effect = AAfterImageEffect::SharedEffect();
		EXPECT_EQ(Effect->UpLength, Case.UpLength) << Case.Up;
		EXPECT_EQ(Effect->DownLength, Case.DownLength) << Case.Down;
		EXPECT_EQ(Effect->Material, Case.Material);
	}
}

TEST_F(AttachmentTest, TheAxisOverlayDrawsTheAxesTheTrailGuidesAndTheEffectsAxes)
{
	AAttachment* Weapon = Spawn<AAttachment>();
	Weapon->Location = FVector(10.f, 20.f, 30.f);
	Weapon->TrailUpLength = 40.f;
	Weapon->TrailDownLength = -15.f;
	Weapon->PostRender(nullptr, &RI);
	EXPECT_EQ(RI.Calls.Num(), 0) << "nothing while the switch is off";

	GShowAttachmentAxes = 1;
	Weapon->PostRender(nullptr, &RI);
	TArray<FLine> Drawn = Lines();
	// Three axes of 100 units followed by the upper and lower trail guides; the indices below rely
	// on that order.
	ASSERT_EQ(Drawn.Num(), 5);
	const FVector At = Weapon->Location;
	ExpectNear(Drawn[0].End, At + FVector(100.f, 0.f, 0.f), "x axis");
	ExpectNear(Drawn[2].End, At + FVector(0.f, 0.f, 100.f), "z axis");
	EXPECT_EQ(Drawn[0].Color, FColor(255, 0, 0, 255).DWColor());
	ExpectNear(Drawn[3].End, At + FVector(0.f, 0.f, 40.f), "upper guide");
	EXPECT_EQ(Drawn[3].Color, FColor(255, 255, 0, 255).DWColor());
	ExpectNear(Drawn[4].End, At + FVector(0.f, 0.f, -15.f), "lower guide");
	// The vertices already hold world positions, so an identity transform has to come before them
	// or they would be moved twice.
	EXPECT_EQ(RI.Calls[0].Type, RCT_SetTransform);
	EXPECT_EQ(RI.Calls[0].Matrix, FMatrix::Identity);

	// Turned, with a sampled trace and an effect.
	RI.ClearRecord();
	Weapon->Rotation = FRotator(0, 16384, 0);
	Weapon->Trace = ConstructObject<UMotionTrace>();
	// A quarter pitch turns the sample's up direction to -X, so an upper length of 40 ends at
	// (-40, 0, 500).
	Weapon->Trace->Shots = {FMotionShot{FVector(0.f, 0.f, 500.f), FRotator(16384, 0, 0)}};
	AActor* Glow = Spawn<AActor>();
	Glow->Location = FVector(-1.f, -2.f, -3.f);
	Weapon->SetAttachedEffect(Glow);
	Weapon->PostRender(nullptr, &RI);
	Drawn = Lines();
	// Three axes, two guides and three shorter axes for the effect, which start at index 5.
	ASSERT_EQ(Drawn.Num(), 8);
	ExpectNear(Drawn[0].End, At + FVector(0.f, 100.f, 0.f), "turned x axis");
	ExpectNear(Drawn[3].Start, At, "guides start at the attachment");
	ExpectNear(Drawn[3].End, FVector(-40.f, 0.f, 500.f), "upper guide from the sample, up in its frame");
	ExpectNear(Drawn[5].End, Glow->Location + FVector(50.f, 0.f, 0.f), "the effect's x axis");
}

TEST_F(AttachmentTest, TheEffectFollowsTheAttachmentBeforeTheScene)
{
	AAttachment* Weapon = Spawn<AAttachment>();
	AActor* Glow = Spawn<AActor>();
	Weapon->SetAttachedEffect(Glow);
	Weapon->RelativeLocation = FVector(1.f, 2.f, 3.f);
	Weapon->RelativeRotation = FRotator(4, 5, 6);
	Weapon->bAimAtFinger = 1;
	// The first call has no owner and must copy nothing; the same call after Owner is set copies
	// both offsets and the aim flag.
	Weapon->PreRender(nullptr, &RI);
	EXPECT_EQ(Glow->RelativeLocation, FVector()) << "only with an owner";
	Weapon->Owner = Spawn<AHero>();
	Weapon->PreRender(nullptr, &RI);
	EXPECT_EQ(Glow->RelativeLocation, FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(Glow->RelativeRotation, FRotator(4, 5, 6));
	EXPECT_TRUE(Glow->bAimAtFinger);
	Level->DestroyActor(Glow);
	EXPECT_EQ(Weapon->GetAttachedEffect(), nullptr) << "an effect being destroyed is none";
}

TEST_F(AttachmentTest, HairIsTintedWithItsHerosColourThroughOneSharedModifier)
{
	Material(TEXT("Hair"), TEXT("Braid_1"));
	AHero* Hero = Spawn<AHero>();
	Hero->HairColor = FColor(10, 20, 30, 40);
	AHair* Hair = Spawn<AHair>();
	Hair->Mesh = Sword;
	EXPECT_EQ(Hair->GetSkin(0), Sword->Materials[0]) << "without a hero, the material itself";
	Hair->SetBase(Hero);
	UColorModifier* Modifier = Cast<UColorModifier>(Hair->GetSkin(0));
	ASSERT_NE(Modifier, nullptr);
	EXPECT_EQ(Modifier->Material, Sword->Materials[0]);
	// The hero's alpha of 40 is replaced by 255, so hair stays opaque whatever the colour record
	// holds.
	EXPECT_EQ(Modifier->Color.DWColor(), FColor(10, 20, 30, 255).DWColor());
	EXPECT_FALSE(Modifier->RenderTwoSided);
	EXPECT_FALSE(Modifier->AlphaBlend);
	EXPECT_EQ(Hair->GetSkin(5), nullptr);

	AHero* Other = Spawn<AHero>();
	Other->HairColor = FColor(200, 100, 0, 0);
	AHair* OtherHair = Spawn<AHair>();
	OtherHair->Mesh = Sword;
	// Here the hero is found through Owner, where the first hair found its hero through its base.
	OtherHair->Owner = Other;
	// Since the modifier is shared, asking for the second hair's skin recolours the first one's
	// too. A colour holds just until the next GetSkin, so it has to be used before then.
	EXPECT_EQ(OtherHair->GetSkin(0), Modifier) << "one modifier for all hair";
	EXPECT_EQ(Modifier->Color.DWColor(), FColor(200, 100, 0, 255).DWColor());
}
