// Ground items: the model lookups with their variant suffixes, the attachment and its links,
// the grade effect and the drop sound.
#include "SpawnFixture.h"

namespace
{
	class NewItemTest : public FSpawnTest
	{
	protected:
		UGameEngine* Engine = nullptr;
		UAudioSubsystem* Audio = nullptr;

		void SetUp() override
		{
			FSpawnTest::SetUp();
			UseStandardModelCache();
			Events.Attach(UModelCache::StaticClass(), ZORVANTHA_ItemCacheProp);
			// The ground is 5 units up, so an item with height 12 ends at Z = 17.
			LineAnswer = [this](INT, const FAskedCheck&) { return std::make_pair(Ground, 5.f); };
			Engine = ConstructObject<UGameEngine>();
			Audio = ConstructObject<UAudioSubsystem>();
			Engine->Audio = Audio;
			Level->Engine = Engine;
			// With the own pawn at the origin, an item's X and Y are directly its distances for
			// the drop sound.
			OwnPawn->Location = FVector(0.f, 0.f, 0.f);
		}
		void TearDown() override
		{
			// The level drops the engine and the engine drops the audio before the base teardown,
			// so nothing cleaned up there can reach either of them.
			Level->Engine = nullptr;
			Engine->Audio = nullptr;
			FSpawnTest::TearDown();
		}
		// The default spot is 3000 units from the own pawn, out of hearing, so tests that are not
		// about sound cause no drop sound.
		UZorvanthaItem* Item(const TCHAR* Model, INT Variant = 0, FVector At = FVector(3000.f, 0.f, 0.f))
		{
			UZorvanthaItem* New = ConstructObject<UZorvanthaItem>();
			New->ModelName = Model;
			New->ModelVariant = Variant;
			New->Location = At;
			return New;
		}
		// Sound objects "EffectSound.Item.Drop<Suffix>".
		static void MakeDropSounds(std::initializer_list<const TCHAR*> Suffixes)
		{
			// The inner call makes the outer package first. The nesting gives each sound the full
			// path by which it is looked up.
			UPackage* Group = UObject::CreatePackage(UObject::CreatePackage(nullptr, TEXT("EffectSound")), TEXT("Item"));
			for (const TCHAR* Suffix : Suffixes)
				new (Group, FName(*(FString(TEXT("Drop")) + Suffix))) USound;
		}
		// Counts just the calls that begin with PlaySound, so other audio calls do not disturb the
		// sound tests.
		INT SoundsPlayed() const
		{
			INT Count = 0;
			for (const FString& Call : Audio->Calls)
				Count += Call.InStr(TEXT("PlaySound")) == 0;
			return Count;
		}
	};
}

TEST_F(NewItemTest, ThePlainModelVariantPlusMAndThenLAreLookedUp)
{
	// The plain name is tried first; then the variant's letter (H for 1, N for 2) with M, then the
	// same with L added. Axe with 1 is found as AxeHM; Bow with 2 fails as BowNM and is found as
	// BowNML. Sword is found at once, so its variant is not used. Variant 4 finds nothing.
	struct FCase
	{
		const TCHAR* Model;
		INT Variant;
		FLOAT Z; // -1: nothing spawned
	} Cases[] = {
		{TEXT("Sword"), 1, 5.f + 12.f}, // found plain, the class's height
		{TEXT("Axe"), 1, 5.f + 30.f}, // AxeHM, its own height
		{TEXT("Bow"), 2, 5.f + 12.f}, // BowNM missing, BowNML
		{TEXT("Axe"), 2, -1.f}, // AxeNM and AxeNML missing
		{TEXT("Axe"), 4, -1.f},
		{TEXT("Ghost"), 0, -1.f}, // the class does not load
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Model) + " " + std::to_string(Case.Variant));
		Events.Clear();
		// The list keeps growing over the cases, so each case compares with its own starting
		// count.
		const INT Before = Manager->ItemActors.Num();
		UZorvanthaItem* Ground = Item(Case.Model, Case.Variant);
		Manager->NewItem(Ground);
		if (Case.Z < 0.f)
		{
			EXPECT_EQ(Manager->ItemActors.Num(), Before);
			EXPECT_EQ(Ground->GroundActor, nullptr);
			EXPECT_EQ(Events.Count(ZORVANTHA_ItemCacheProp), 0);
			continue;
		}
		ASSERT_EQ(Manager->ItemActors.Num(), Before + 1);
		AAttachment* Shown = Manager->LiveItemActors().Last();
		EXPECT_EQ(Shown->Location, FVector(3000.f, 0.f, Case.Z));
		EXPECT_EQ(Shown->Rotation, FRotator());
		EXPECT_EQ(Shown->Tag, FName(TEXT("Attachment")));
		EXPECT_EQ(Shown->ItemLink, Ground);
		EXPECT_EQ(Ground->GroundActor, Shown);
		EXPECT_TRUE(Shown->bCollideActors && Shown->bBlockActors);
		EXPECT_TRUE(Shown->bUnlit);
		const FRecordedEvent* Prop = Events.FindLast(ZORVANTHA_ItemCacheProp);
		ASSERT_NE(Prop, nullptr);
		// The event is told the model name without the suffix, even when the class was found under
		// a name such as AxeHM.
		EXPECT_TEXTEQ(*Prop->Find(FName(TEXT("Name")))->String, Case.Model) << "the item's own name";
		EXPECT_FLOAT_EQ(Prop->Find(FName(TEXT("Scale")))->Float, 1.f);
		EXPECT_EQ(Prop->Find(FName(TEXT("Actor")))->Object, Shown);
	}
	// Deleted attachments that are still in the level would be counted here as well, so equality
	// means that no case left one behind.
	INT Attachments = 0;
	for (AActor* Actor : Level->Actors)
		Attachments += Actor && Actor->IsA(AAttachment::StaticClass());
	EXPECT_EQ(Attachments, Manager->ItemActors.Num()) << "nothing spawned for the misses";
}

TEST_F(NewItemTest, TheGradeEffectIsAnEmitterAtTheSpotAndAnythingElseGoes)
{
	GItemGradeEffects[1] = ATestGradeFx::StaticClass();
	// Not an emitter, so grade 2 spawns something that has to be thrown away again, while the
	// attachment stays without an effect.
	GItemGradeEffects[2] = AInfo::StaticClass();
	// The grade selects the entry of the effect table. 255 is the largest BYTE and must give no
	// effect instead of an entry past the table's end.
	struct FCase
	{
		BYTE Grade;
		UBOOL bEffect;
	} Cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {255, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Grade);
		UZorvanthaItem* Ground = Item(TEXT("Sword"));
		Ground->Grade = Case.Grade;
		Manager->NewItem(Ground);
		AAttachment* Shown = Manager->LiveItemActors().Last();
		// An ASSERT, because the lines that follow read through the effect's pointer.
		ASSERT_EQ(Shown->GradeEffect != nullptr, Case.bEffect);
		if (Case.bEffect)
		{
			EXPECT_TRUE(Shown->GradeEffect->IsA(ATestGradeFx::StaticClass()));
			EXPECT_EQ(Shown->GradeEffect->Location, Shown->Location);
		}
	}
	INT Infos = 0;
	for (AActor* Actor : Level->Actors)
		Infos += Actor && Actor->GetClass() == AInfo::StaticClass();
	EXPECT_EQ(Infos, 0) << "the effect of another class was freed at once";
}

TEST_F(NewItemTest, TheDropSoundPlaysBelow2000UnitsFromTheOwnPawnAcrossXAndYOnly)
{
	MakeDropSounds({TEXT("Material")});
	// The limit is strict: 1999 is heard and 2000 is not. On the diagonal, 1414 gives 3,998,792
	// against 2000 squared = 4,000,000 and is heard; 1415 gives 4,004,450 and is silent. The case
	// at Z = 90000 shows that height is left out.
	struct FCase
	{
		FVector At;
		UBOOL bSound;
	} Cases[] = {
		{{1999.f, 0.f, 0.f}, 1}, {{2000.f, 0.f, 0.f}, 0}, {{0.f, -1999.f, 90000.f}, 1}, {{1414.f, 1414.f, 0.f}, 1},
		{{1415.f, 1415.f, 0.f}, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.At.X);
		Audio->Calls.Empty();
		Manager->NewItem(Item(TEXT("Sword"), 0, Case.At));
		EXPECT_EQ(SoundsPlayed(), Case.bSound);
	}
	Audio->Calls.Empty();
	Manager->NewItem(Item(TEXT("Sword"), 0, FVector(10.f, 0.f, 0.f)));
	// Exactly one call is expected, and its text pins every argument, including that the shown
	// attachment is the actor that makes the sound.
	ASSERT_EQ(Audio->Calls.Num(), 1);
	AAttachment* Shown = Manager->LiveItemActors().Last();
	EXPECT_TEXTEQ(*Audio->Calls(0), *FString::Printf(TEXT("PlaySound %s EffectSound.Item.DropMaterial 5.000000 "
														  "128.000000 1.000000 0 0 0.000000"),
										Shown->GetName()));
}

TEST_F(NewItemTest, TheDropSoundIsChosenByTypeAndGrade)
{
	// All the suffixes exist at once, so a wrong choice shows up as the wrong sound and not merely
	// as a missing one.
	MakeDropSounds({TEXT("Potion"), TEXT("Accessary"), TEXT("OneHandMagic"), TEXT("OneHandDivine"), TEXT("OneHand"),
		TEXT("StaffMagic"), TEXT("StaffDivine"), TEXT("Staff"), TEXT("ArmorMagic"), TEXT("ArmorDivine"),
		TEXT("Armor"), TEXT("ShieldDivine"), TEXT("Shield"), TEXT("ProtectorMagic"), TEXT("Protector"), TEXT("Gem"),
		TEXT("Material")});
	// For hand weapons, staffs and armor, grade 1 picks Magic, grade 2 Divine and others the plain
	// sound. Potions keep one sound at grades 1 and 2. A type without a sound of its own, such as
	// 99, falls back to Material whatever its grade.
	struct FCase
	{
		INT Type;
		BYTE Grade;
		const TCHAR* Suffix;
	} Cases[] = {
		{2, 1, TEXT("Potion")}, {4, 2, TEXT("Potion")}, {7, 0, TEXT("Accessary")}, {8, 1, TEXT("OneHandMagic")},
		{10, 2, TEXT("OneHandDivine")}, {13, 3, TEXT("OneHand")}, {11, 1, TEXT("StaffMagic")},
		{40, 2, TEXT("StaffDivine")}, {12, 0, TEXT("Staff")}, {15, 1, TEXT("ArmorMagic")},
		{25, 2, TEXT("ArmorDivine")}, {19, 3, TEXT("Armor")}, {16, 2, TEXT("ShieldDivine")}, {16, 0, TEXT("Shield")},
		{38, 1, TEXT("ProtectorMagic")}, {17, 3, TEXT("Protector")}, {26, 2, TEXT("Gem")}, {1, 1, TEXT("Material")},
		{99, 2, TEXT("Material")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Type);
		Audio->Calls.Empty();
		UZorvanthaItem* Ground = Item(TEXT("Sword"), 0, FVector(10.f, 10.f, 0.f));
		Ground->ItemType = Case.Type;
		Ground->Grade = Case.Grade;
		Manager->NewItem(Ground);
		ASSERT_EQ(Audio->Calls.Num(), 1);
		// The text is matched from the space before the path to the space after the suffix, so
		// DropOneHandMagic cannot pass for DropOneHand.
		EXPECT_NE(Audio->Calls(0).InStr(*(FString(TEXT(" EffectSound.Item.Drop")) + Case.Suffix + TEXT(" "))),
			INDEX_NONE)
			<< appToUtf8(*Audio->Calls(0));
	}
}

TEST_F(NewItemTest, AMissingDropSoundIsLoggedAndWithoutTheOwnPawnNoSoundIsTried)
{
	UZorvanthaItem* Ground = Item(TEXT("Sword"), 0, FVector(10.f, 0.f, 0.f));
	Ground->ItemType = 16;
	Ground->Grade = 1;
	Manager->NewItem(Ground);
	EXPECT_EQ(LinesWith(TEXT("No Drop Sound for Item Sword")), 1);
	EXPECT_EQ(SoundsPlayed(), 0);
	ASSERT_EQ(Manager->LiveItemActors().Num(), 1) << "the item is shown all the same";

	// From here the sound exists, so the silence below comes from the broken link and not from a
	// missing object.
	MakeDropSounds({TEXT("Material")});
	// Each step repairs the link broken before it and breaks the next one: the controller's
	// record, its pawn, then the manager's player. Each is thus tested alone.
	for (auto Break : std::initializer_list<std::function<void()>>{[this] { Controller->PSI = nullptr; },
			 [this] { Controller->PSI = OwnRecord, Controller->Pawn = nullptr; },
			 [this] { Controller->Pawn = OwnPawn, Manager->PlayerOwner = nullptr; }})
	{
		Break();
		Manager->NewItem(Item(TEXT("Sword"), 0, FVector(10.f, 0.f, 0.f)));
		EXPECT_EQ(SoundsPlayed(), 0);
		// Still the one line from the first item: without an own pawn the sound is not even looked
		// up, so no second miss is logged.
		EXPECT_EQ(LinesWith(TEXT("No Drop Sound")), 1);
	}
	// The first item and the three from the loop: a missing player costs the sound, not the
	// attachment.
	EXPECT_EQ(Manager->LiveItemActors().Num(), 4);
	// Without an audio subsystem nothing plays either.
	Manager->PlayerOwner = Controller;
	Engine->Audio = nullptr;
	Manager->NewItem(Item(TEXT("Sword"), 0, FVector(10.f, 0.f, 0.f)));
	EXPECT_EQ(Manager->LiveItemActors().Num(), 5);
	Engine->Audio = Audio;
	EXPECT_EQ(SoundsPlayed(), 0);
}

TEST_F(NewItemTest, AnItemCacheReplacementCountsOnlyWhenItIsAnAttachment)
{
	AActor* Replacement = Spawn<AInfo>();
	// The event hands back an actor of the wrong class. The manager must drop its own attachment,
	// list nothing and leave the given actor alone.
	Events.SetOut(ZORVANTHA_ItemCacheProp, FName(TEXT("Actor")), FScriptValue((UObject*)Replacement));
	UZorvanthaItem* Ground = Item(TEXT("Sword"));
	Manager->NewItem(Ground);
	EXPECT_EQ(Manager->ItemActors.Num(), 0);
	EXPECT_EQ(Ground->GroundActor, nullptr);
	for (AActor* Actor : Level->Actors)
		EXPECT_FALSE(Actor && Actor->IsA(AAttachment::StaticClass())) << "the spawned attachment was freed";
	EXPECT_FALSE(Replacement->bDeleteMe);
	// A null item must simply return; reaching the end of the test is the check.
	Manager->NewItem(nullptr);
}
