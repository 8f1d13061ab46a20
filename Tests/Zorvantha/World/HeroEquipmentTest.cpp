// A hero's equipment: attachments by model name in equip places, their removal with their
// effects, the hair and its colour, and the natives.
#include "World/EquipmentFixture.h"
#include "Utf16Printers.h"

namespace
{
	class HeroEquipmentTest : public FEquipmentTest
	{
	protected:
		void SetUp() override
		{
			FEquipmentTest::SetUp();
			AddModel(TEXT("Blade"));
			AddModel(TEXT("Shield"));
			AddModel(TEXT("HairShort"), TEXT("EquipTest.EquipTestHair"));
		}
	};
}

TEST_F(HeroEquipmentTest, AModelGoesIntoItsPlaceOwnedByTheHeroWithTheArmedEvent)
{
	Hero->EquipAttachmentName(TEXT("blade"), 3);
	AAttachment* Blade = Hero->GetEquipAttachment(3);
	ASSERT_NE(Blade, nullptr);
	EXPECT_TRUE(Blade->IsA(AEquipTestBlade::StaticClass()));
	EXPECT_EQ(Blade->Owner, Hero);
	EXPECT_EQ(Blade->Location, FVector());
	EXPECT_TEXTEQ(*ModelIn(3), TEXT("blade")) << "the cache event gets the name as given";
	ASSERT_EQ(Events.Count(ZORVANTHA_DisArmed), 1);
	EXPECT_EQ(Events.FindLast(ZORVANTHA_DisArmed)->Object.Get<UObject>(), Blade);
	EXPECT_EQ(Events.FindLast(ZORVANTHA_DisArmed)->Find(FName(TEXT("Pawn")))->Object, Hero);
	EXPECT_EQ(Events.Count(ZORVANTHA_Armed), 0);

	Hero->bArmed = 1;
	Hero->EquipAttachmentName(TEXT("Shield"), 12);
	EXPECT_NE(Hero->GetEquipAttachment(12), nullptr);
	EXPECT_EQ(Events.Count(ZORVANTHA_Armed), 1);
}

TEST_F(HeroEquipmentTest, PlacesOutsideZeroToTwelveAreLoggedAndChangeNothing)
{
	Hero->EquipAttachmentName(TEXT("Blade"), 12);
	AAttachment* Kept = Hero->GetEquipAttachment(12);
	const INT Before = LiveActors(AAttachment::StaticClass());
	for (INT Place : {-1, 13})
	{
		Log.Reset();
		Hero->EquipAttachmentName(TEXT("Blade"), Place);
		EXPECT_TRUE(Log.Contains(TEXT("Invalid EquipPlace for Blade"))) << Place;
		Hero->UnequipAttachment(Place);
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Invalid EquipPlace %d"), Place))) << Place;
	}
	EXPECT_EQ(LiveActors(AAttachment::StaticClass()), Before);
	EXPECT_EQ(Hero->GetEquipAttachment(12), Kept);
}

TEST_F(HeroEquipmentTest, ReequippingDestroysTheOldAttachmentAndItsEffect)
{
	Hero->EquipAttachmentName(TEXT("Blade"), 2);
	AAttachment* Old = Hero->GetEquipAttachment(2);
	ASSERT_NE(Old, nullptr);
	AActor* Effect = Spawn<AEquipTestGlow>();
	Old->SetAttachedEffect(Effect);

	Hero->EquipAttachmentName(TEXT("Shield"), 2);
	EXPECT_TRUE(Old->bDeleteMe);
	EXPECT_EQ(Old->Owner, nullptr);
	EXPECT_TRUE(Effect->bDeleteMe) << "the effect does not stay behind in the world";
	AAttachment* New = Hero->GetEquipAttachment(2);
	ASSERT_NE(New, nullptr);
	EXPECT_NE(New, Old);
	EXPECT_TEXTEQ(*ModelIn(2), TEXT("Shield"));

	Effect = Spawn<AEquipTestGlow>();
	New->SetAttachedEffect(Effect);
	Hero->UnequipAttachment(2);
	EXPECT_EQ(Hero->GetEquipAttachment(2), nullptr);
	EXPECT_TRUE(New->bDeleteMe);
	EXPECT_TRUE(Effect->bDeleteMe);
	Hero->UnequipAttachment(2); // an empty place stays empty
	EXPECT_EQ(Hero->GetEquipAttachment(2), nullptr);
}

TEST_F(HeroEquipmentTest, ANameTheCacheLacksEmptiesThePlaceAndIsLogged)
{
	Hero->EquipAttachmentName(TEXT("Blade"), 4);
	AAttachment* Old = Hero->GetEquipAttachment(4);
	Hero->EquipAttachmentName(TEXT("Nothing"), 4);
	EXPECT_EQ(Hero->GetEquipAttachment(4), nullptr);
	EXPECT_TRUE(Old->bDeleteMe);
	EXPECT_TRUE(Log.Contains(TEXT("##### Hero::EquipAttachmentName Nothing Failed!")));
}

// Content errors end nothing: a class that does not load (missing, or no attachment) is the
// failure line, not the loader's fatal error.
TEST_F(HeroEquipmentTest, AnAttachmentClassThatCannotLoadIsLoggedNotFatal)
{
	AddModel(TEXT("Missing"), TEXT("EquipTest.NoSuchClass"));
	AddModel(TEXT("Glow"), TEXT("EquipTest.EquipTestGlow"));
	AddModel(TEXT("Odd"), TEXT("EquipTest.Bad Path"));
	for (const TCHAR* Name : {TEXT("Missing"), TEXT("Glow"), TEXT("Odd")})
	{
		Log.Reset();
		EXPECT_NO_THROW(Hero->EquipAttachmentName(Name, 1)) << appToUtf8(Name);
		EXPECT_EQ(Hero->GetEquipAttachment(1), nullptr);
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("##### Hero::EquipAttachmentName %s Failed!"), Name))) << appToUtf8(Name);
	}
	EXPECT_EQ(LiveActors(AEquipTestGlow::StaticClass()), 0);
}

// What the cache event leaves decides: none or another class is no attachment, and the
// actor spawned for it is freed at once instead of staying in the world unowned.
TEST_F(HeroEquipmentTest, AnActorTheCacheEventDropsIsFreedAtOnce)
{
	AActor* Stranger = Spawn<AEquipTestGlow>();
	struct FCase
	{
		const char* What;
		AActor* Replacement;
	};
	for (const FCase& Case : {FCase{"none", nullptr}, FCase{"not an attachment", Stranger}})
	{
		FObjectHandle Made;
		OnItemCacheProp = [&](FModelCacheEventParms& Event) {
			Made = FObjectHandle(Event.Actor);
			Event.Actor = Case.Replacement;
		};
		Hero->EquipAttachmentName(TEXT("Blade"), 5);
		EXPECT_EQ(Hero->GetEquipAttachment(5), nullptr) << Case.What;
		EXPECT_EQ(Made.Get<UObject>(), nullptr) << Case.What << ": the spawned attachment is freed";
		EXPECT_EQ(LiveActors(AEquipTestBlade::StaticClass()), 0) << Case.What;
	}
	EXPECT_FALSE(Stranger->bDeleteMe) << "an actor the operation did not spawn is not its to free";

	// A replacement attachment is kept, and the one spawned for it goes.
	AAttachment* Other = Spawn<AEquipTestHair>();
	FObjectHandle Made;
	OnItemCacheProp = [&](FModelCacheEventParms& Event) {
		Made = FObjectHandle(Event.Actor);
		Event.Actor = Other;
	};
	Hero->EquipAttachmentName(TEXT("Blade"), 5);
	EXPECT_EQ(Hero->GetEquipAttachment(5), Other);
	EXPECT_EQ(Other->Owner, Hero);
	EXPECT_EQ(Made.Get<UObject>(), nullptr);
}

// One count per actor and mesh: the spawn counted the class's mesh, the equip adds none;
// a mesh the cache event gives is counted once, its materials with its first count.
TEST_F(HeroEquipmentTest, AnAttachmentsMeshIsCountedOnce)
{
	const INT Held = References(BladeMesh);
	Hero->EquipAttachmentName(TEXT("Blade"), 3);
	EXPECT_EQ(References(BladeMesh), Held + 1);
	Hero->EquipAttachmentName(TEXT("Shield"), 4);
	EXPECT_EQ(References(BladeMesh), Held + 2) << "a second attachment is a second user";
	TArray<AAttachment*> Gone = {Hero->GetEquipAttachment(3), Hero->GetEquipAttachment(4)};

	USkeletalMesh* Buckler = MakeMesh(TEXT("EquipTestMeshes"), TEXT("Buckler"));
	UMaterial* Boss = Buckler->Materials[0];
	OnItemCacheProp = [&](FModelCacheEventParms& Event) { Event.Actor->Mesh = Buckler; };
	Hero->EquipAttachmentName(TEXT("Shield"), 4);
	Hero->EquipAttachmentName(TEXT("Shield"), 5);
	EXPECT_EQ(References(Buckler), 2);
	EXPECT_EQ(References(Boss), 1) << "materials count with the mesh's first reference only";

	// Freed (as a tile teardown frees destroyed actors), each releases what it counted: the
	// cache event's mesh and the class's mesh the spawn counted.
	OnItemCacheProp = nullptr;
	Gone.AddItem(Hero->GetEquipAttachment(5));
	Hero->UnequipAttachment(3);
	Hero->UnequipAttachment(5);
	for (AAttachment* Attachment : Gone)
	{
		ASSERT_TRUE(Attachment->bDeleteMe);
		UObject::ZOR_UnloadObject(Attachment);
	}
	EXPECT_EQ(References(BladeMesh), Held + 1);
	EXPECT_EQ(References(Buckler), 1);
	EXPECT_EQ(References(Boss), 1);
}

TEST_F(HeroEquipmentTest, HairTakesItsColourFromBehindTheHashMark)
{
	struct FCase
	{
		const TCHAR* Text;
		FColor Color;
	};
	for (const FCase& Case : {FCase{TEXT("HairShort"), FColor(200, 200, 200, 255)},
			 FCase{TEXT("HairShort#FF0000"), FColor(255, 0, 0, 255)}, FCase{TEXT("HairShort#00ff80"), FColor(0, 255, 128, 255)}})
	{
		Hero->AttachHair(Case.Text);
		EXPECT_EQ(Hero->HairColor, Case.Color) << appToUtf8(Case.Text);
		AAttachment* Hair = Hero->GetEquipAttachment(0);
		ASSERT_NE(Hair, nullptr) << appToUtf8(Case.Text);
		EXPECT_TRUE(Hair->IsA(AHair::StaticClass()));
		EXPECT_TEXTEQ(*ModelIn(0), TEXT("HairShort")) << "the name is cut before the mark";
	}
	// An unknown hair still sets the colour and empties place 0.
	Hero->AttachHair(TEXT("Bald#0000FF"));
	EXPECT_EQ(Hero->HairColor, FColor(0, 0, 255, 255));
	EXPECT_EQ(Hero->GetEquipAttachment(0), nullptr);
}

TEST_F(HeroEquipmentTest, TheNativesCallTheOperations)
{
	appCallNative(Hero, TEXT("EquipAttachmentName"), {FScriptValue(TEXT("Blade")), FScriptValue((INT)6)});
	EXPECT_NE(Hero->GetEquipAttachment(6), nullptr);
	appCallNative(Hero, TEXT("UnequipAttachment"), {FScriptValue((INT)6)});
	EXPECT_EQ(Hero->GetEquipAttachment(6), nullptr);
	appCallNative(Hero, TEXT("AttachHair"), {FScriptValue(TEXT("HairShort#102030"))});
	EXPECT_NE(Hero->GetEquipAttachment(0), nullptr);
	EXPECT_EQ(Hero->HairColor, FColor(16, 32, 48, 255));
}
