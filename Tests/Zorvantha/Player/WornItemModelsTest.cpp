// Worn items on a player's hero: which equip place and model name each item takes, the
// transformed and monster forms, the body meshes, taking items off and the whole look.
#include "World/EquipmentFixture.h"
#include "Utf16Printers.h"

namespace
{
	// Gives each test a human male warrior with short hair and the models his items can resolve
	// to. Tests attach items to the hero and read the outcome back as text through Shown.
	class WornItemModelsTest : public FEquipmentTest
	{
	protected:
		APlayerServerInfo* Record = nullptr;

		void SetUp() override
		{
			// The base set-up has to run first, because OwnRecord is read right after it.
			FEquipmentTest::SetUp();
			Record = OwnRecord;
			Record->Race = FName(TEXT("Human"));
			Record->bIsMale = 1;
			Record->Job = FName(TEXT("Warrior"));
			Record->Hair = FName(TEXT("HairShortHM"));
			// Items carry only a base name such as Helm. Attaching may add HM or HF for race and
			// sex, and L or R for the side, so the full names are registered here.
			for (const TCHAR* Name : {TEXT("HelmHM"), TEXT("HelmHF"), TEXT("GlovesHML"), TEXT("GlovesHMR"), TEXT("BootHML"),
					 TEXT("BootHMR"), TEXT("Staff"), TEXT("Stick"), TEXT("Sword"), TEXT("FistHM"), TEXT("GuardHM"), TEXT("Guard"),
					 TEXT("OneHand_Tr_Sword"), TEXT("Bare_Tr_GauntletHM"), TEXT("Bare_Tr_ProtectorHM"), TEXT("Red_Tr_Staff")})
				AddModel(Name);
			AddModel(TEXT("HairShortHM"), TEXT("EquipTest.EquipTestHair"));
		}
		// Makes an item that is on no worn list. Code that consults the record's list, such as the
		// boot's check for a gauntlet, does not see it.
		UZorvanthaItem* Item(INT Place, INT ItemType, const TCHAR* Model)
		{
			UZorvanthaItem* Result = ConstructObject<UZorvanthaItem>();
			Result->Place = Place;
			Result->ItemType = ItemType;
			Result->ModelName = Model;
			return Result;
		}
		// Makes an item on the record's worn list, creating the list on first use. It is not
		// attached to the hero until a test asks for that.
		UZorvanthaItem* Worn(INT Place, INT ItemType, const TCHAR* Model)
		{
			if (!Record->WornItems)
				Record->WornItems = ConstructObject<UWornItems>();
			UZorvanthaItem* Result = Record->WornItems->AddItem();
			Result->Place = Place;
			Result->ItemType = ItemType;
			Result->ModelName = Model;
			return Result;
		}
		// Clears the hero directly rather than through the items, so it also works in a monster
		// form, where an item's own detach takes nothing off.
		void UnequipAll()
		{
			for (INT Place = 0; Place < AHero::NumEquipPlaces; Place++)
				Hero->UnequipAttachment(Place);
		}
		// Equip places that hold an attachment, as "place=model" joined by spaces.
		FString Shown() const
		{
			FString Result;
			// Places are visited in ascending order, so expected texts must list the lower place
			// first, as in "6=GlovesHML 7=GlovesHMR".
			for (INT Place = 0; Place < AHero::NumEquipPlaces; Place++)
				if (Hero->GetEquipAttachment(Place))
					Result += FString::Printf(TEXT("%s%d=%s"), Result.IsEmpty() ? TEXT("") : TEXT(" "), Place, *ModelIn(Place));
			return Result;
		}
		// An empty place also counts as not hidden, so a false result alone does not prove that
		// something is attached.
		UBOOL Hidden(INT Place) const
		{
			AAttachment* Attachment = Hero->GetEquipAttachment(Place);
			return Attachment && Attachment->bHidden;
		}
	};
}

TEST_F(WornItemModelsTest, EachPlaceAndTypeGoesToItsEquipPlaceUnderItsName)
{
	struct FCase
	{
		INT Place, ItemType;
		const TCHAR* Model;
		UBOOL bArmed, bMale;
		const TCHAR* Expected;
	};
	// The item's place is not the equip place: 4 goes to 5 and 5 goes to 4, while 8 goes to 2 or 3
	// depending on the type. Gloves fill both 6 and 7, except type 22, which fills only 6. Weapon
	// types 10 and 38 get the race and sex suffix; the other weapons here keep their plain name.
	const FCase Cases[] = {
		{1, 5, TEXT("Helm"), 1, 1, TEXT("0=HelmHM")},
		{1, 5, TEXT("Helm"), 1, 0, TEXT("0=HelmHF")},
		{1, 5, TEXT("Helm"), 0, 1, TEXT("")}, // not shown with the weapon away
		{3, 5, TEXT("Gloves"), 0, 1, TEXT("6=GlovesHML 7=GlovesHMR")},
		{3, 22, TEXT("Gloves"), 0, 1, TEXT("6=GlovesHML")},
		{4, 5, TEXT("Boot"), 0, 1, TEXT("5=BootHMR")},
		{5, 5, TEXT("Boot"), 0, 1, TEXT("4=BootHML")},
		{8, 11, TEXT("Staff"), 0, 1, TEXT("3=Staff")},
		{8, 40, TEXT("Stick"), 0, 1, TEXT("3=Stick")},
		{8, 8, TEXT("Sword"), 0, 1, TEXT("2=Sword")},
		{8, 10, TEXT("Fist"), 0, 1, TEXT("2=FistHM")},
		{9, 38, TEXT("Guard"), 0, 1, TEXT("1=GuardHM")},
		{9, 5, TEXT("Guard"), 0, 1, TEXT("1=Guard")},
		{6, 5, TEXT("Sword"), 1, 1, TEXT("")},
		{0, 5, TEXT("Sword"), 1, 1, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// All cases share one hero, so what the previous case attached or raised must be gone
		// before the next is judged.
		UnequipAll();
		Events.Clear();
		Hero->bArmed = Case.bArmed;
		Record->bIsMale = Case.bMale;
		Item(Case.Place, Case.ItemType, Case.Model)->AttachToPlayer(Hero, Record, 0);
		EXPECT_TEXTEQ(*Shown(), Case.Expected) << Case.Place << " " << Case.ItemType;
		// The animation event is expected once per attach call, even for a pair of gloves, and not
		// at all when nothing is shown.
		const UBOOL bEquipped = *Case.Expected != 0;
		EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), bEquipped ? 1 : 0) << Case.Place << " " << Case.ItemType;
	}
	UnequipAll();
	Events.Clear();
	Item(8, 8, TEXT("Sword"))->AttachToPlayer(Hero, Record, 1);
	EXPECT_TEXTEQ(*Shown(), TEXT("2=Sword"));
	EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), 0) << "skipped when asked";
	UZorvanthaItem* Lone = Item(8, 8, TEXT("Sword"));
	EXPECT_NO_THROW(Lone->AttachToPlayer(nullptr, Record, 0));
	EXPECT_NO_THROW(Lone->AttachToPlayer(Hero, nullptr, 0));
	EXPECT_NO_THROW(Lone->DetachFromPlayer(nullptr, Record));
	EXPECT_NO_THROW(Lone->SetTransMonster2(Hero, nullptr));
}

TEST_F(WornItemModelsTest, AGauntletWeaponHidesTheRightBootWhicheverComesFirst)
{
	Item(4, 5, TEXT("Boot"))->AttachToPlayer(Hero, Record, 1);
	ASSERT_FALSE(Hidden(5));
	// The fist goes on the worn list because the boot attached later looks there for a gauntlet.
	UZorvanthaItem* Fist = Worn(8, 10, TEXT("Fist"));
	Fist->AttachToPlayer(Hero, Record, 1);
	EXPECT_TRUE(Hidden(5));
	Fist->DetachFromPlayer(Hero, Record);
	EXPECT_FALSE(Hidden(5)) << "taking the gauntlet off shows it again";
	EXPECT_EQ(Hero->GetEquipAttachment(2), nullptr);

	// The boot after the gauntlet: hidden while the worn weapon is a gauntlet.
	Fist->AttachToPlayer(Hero, Record, 1);
	Item(4, 5, TEXT("Boot"))->AttachToPlayer(Hero, Record, 1);
	EXPECT_TRUE(Hidden(5));
	// Changing the type from 10 to 8 makes the same worn weapon an ordinary one. The fist is not
	// attached again, so it is the boot's own attach that decides to show it.
	Fist->ItemType = 8;
	Item(4, 5, TEXT("Boot"))->AttachToPlayer(Hero, Record, 1);
	EXPECT_FALSE(Hidden(5));
}

TEST_F(WornItemModelsTest, TransformedWithoutAMonsterFormShowsOnlyTheTransformedWeapons)
{
	Record->bTransformed = 1;
	struct FCase
	{
		INT Place, ItemType;
		const TCHAR* Expected;
	};
	// Every item is named Sword, so a different result shows that the name came from the type and
	// the place. Type 12 has no transformed model here and keeps the item's name; gloves and boots
	// show nothing.
	for (const FCase& Case : {FCase{8, 8, TEXT("2=OneHand_Tr_Sword")}, FCase{8, 10, TEXT("2=Bare_Tr_GauntletHM")},
			 FCase{9, 38, TEXT("1=Bare_Tr_ProtectorHM")}, FCase{8, 11, TEXT("3=Red_Tr_Staff")}, FCase{8, 12, TEXT("2=Sword")},
			 FCase{3, 5, TEXT("")}, FCase{5, 5, TEXT("")}})
	{
		UnequipAll();
		Log.Reset();
		Item(Case.Place, Case.ItemType, TEXT("Sword"))->AttachToPlayer(Hero, Record, 1);
		EXPECT_TEXTEQ(*Shown(), Case.Expected) << Case.ItemType;
		// The offset of 2 below skips the place digit and the equals sign, leaving the model name.
		// On an empty text it would run past the terminator, hence the check.
		if (*Case.Expected)
		{
			EXPECT_TRUE(Log.Contains(*(FString(TEXT("=====>UnItem->AttachToPlayer ItemName ")) + (Case.Expected + 2))));
		}
	}
}

TEST_F(WornItemModelsTest, AMonsterFormHidesWhatIsWornAndTakesItsMesh)
{
	Record->TransMobName = TEXT("Golem");
	UZorvanthaItem* Sword = Item(8, 8, TEXT("Sword"));
	// In a monster form the item is still attached to its place and only hidden.
	Sword->AttachToPlayer(Hero, Record, 1);
	EXPECT_TEXTEQ(*Shown(), TEXT("2=Sword"));
	EXPECT_TRUE(Hidden(2));
	Item(3, 5, TEXT("Gloves"))->AttachToPlayer(Hero, Record, 1);
	EXPECT_TRUE(Hidden(6));
	EXPECT_TRUE(Hidden(7));
	Sword->DetachFromPlayer(Hero, Record);
	EXPECT_NE(Hero->GetEquipAttachment(2), nullptr) << "nothing is taken off in a monster form";

	struct FCase
	{
		const TCHAR* Race;
		UBOOL bMale;
		const TCHAR* Mesh;
	};
	// None of these meshes exists yet, so the log line reveals which package was searched. Human
	// males use their normal body package; the other three combinations have packages of their
	// own.
	for (const FCase& Case : {FCase{TEXT("Human"), 1, TEXT("HumanMalePkg.Golem")}, FCase{TEXT("Nephilim"), 1, TEXT("TransMob3.Golem")},
			 FCase{TEXT("Human"), 0, TEXT("TransMob2.Golem")}, FCase{TEXT("Nephilim"), 0, TEXT("TransMob4.Golem")}})
	{
		Log.Reset();
		Record->Race = FName(Case.Race);
		Record->bIsMale = Case.bMale;
		Sword->SetTransMonster2(Hero, Record);
		EXPECT_TRUE(Log.Contains(*(FString(TEXT("Can't find skeletal mesh for ")) + Case.Mesh))) << appToUtf8(Case.Mesh);
	}
	// The last case left the record as a female Nephilim, so this mesh has to be in TransMob4 to
	// be found.
	USkeletalMesh* Golem = MakeMesh(TEXT("TransMob4"), TEXT("Golem"));
	// Hair sits in place 0, the one a helmet uses, and taking the monster mesh must hide it too.
	Hero->AttachHair(TEXT("HairShortHM"));
	Sword->SetTransMonster2(Hero, Record);
	EXPECT_EQ(Hero->Mesh, Golem);
	EXPECT_TRUE(Hidden(0));

	Record->TransMobName = TEXT("");
	Log.Reset();
	Sword->SetTransMonster2(Hero, Record);
	// With an empty form name no mesh is looked up, so not even a failure is logged.
	EXPECT_EQ(Log.Lines.Num(), 0);
}

TEST_F(WornItemModelsTest, TheBodyItemChangesTheMeshByRaceSexAndForm)
{
	struct FCase
	{
		const TCHAR* Model;
		UBOOL bMale, bTransformed;
		const TCHAR* Mesh;
	};
	// The mesh name is the model plus HM or HF. Two black garments come from the package ending in
	// B; they are matched without regard to case but as a whole name, so MysticGarb_Blacker stays
	// in the normal package. When transformed, the job replaces the model name, giving
	// Warrior_Tr_HM.
	for (const FCase& Case : {FCase{TEXT("Plate"), 1, 0, TEXT("HumanMalePkg.PlateHM")},
			 FCase{TEXT("Plate"), 0, 0, TEXT("HumanFemalePkg.PlateHF")},
			 FCase{TEXT("mysticgarb_black"), 1, 0, TEXT("HumanMalePkgB.mysticgarb_blackHM")},
			 FCase{TEXT("FabulaGown_Black"), 0, 0, TEXT("HumanFemalePkgB.FabulaGown_BlackHF")},
			 FCase{TEXT("MysticGarb_Blacker"), 1, 0, TEXT("HumanMalePkg.MysticGarb_BlackerHM")},
			 FCase{TEXT("Plate"), 1, 1, TEXT("HumanMalePkg.Warrior_Tr_HM")},
			 FCase{TEXT("../Plate"), 1, 0, TEXT("HumanMalePkg.../PlateHM")}})
	{
		Log.Reset();
		Events.Clear();
		Record->bIsMale = Case.bMale;
		Record->bTransformed = Case.bTransformed;
		Item(2, 3, Case.Model)->AttachToPlayer(Hero, Record, 0);
		EXPECT_TRUE(Log.Contains(*(FString(TEXT("Can't find skeletal mesh for ")) + Case.Mesh))) << appToUtf8(Case.Mesh);
		EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), 0);
		// A mesh that cannot be found leaves the hero's current one in place.
		EXPECT_EQ(Hero->Mesh, HeroMesh);
	}
	Record->bIsMale = 1;
	Record->bTransformed = 0;
	// Now the lookup can succeed, so the same item really changes the body.
	USkeletalMesh* Plate = MakeMesh(TEXT("HumanMalePkg"), TEXT("PlateHM"));
	UZorvanthaItem* Body = Item(2, 3, TEXT("Plate"));
	Body->AttachToPlayer(Hero, Record, 0);
	EXPECT_EQ(Hero->Mesh, Plate);
	Body->DetachFromPlayer(Hero, Record);
	EXPECT_EQ(Hero->Mesh, HeroMesh) << "off: the plain body HumanMalePkg.Body";
	EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), 0);
}

TEST_F(WornItemModelsTest, TakingOffEmptiesThePlacesAndGivesTheHairBack)
{
	Hero->bArmed = 1;
	UZorvanthaItem* Helm = Item(1, 5, TEXT("Helm"));
	Helm->AttachToPlayer(Hero, Record, 1);
	ASSERT_TEXTEQ(*Shown(), TEXT("0=HelmHM"));
	Hero->bArmed = 0; // a helmet comes off whatever bArmed says
	Events.Clear();
	Helm->DetachFromPlayer(Hero, Record);
	// The helmet had taken the hair's place; the hair that returns is the one named in the record.
	EXPECT_TEXTEQ(*Shown(), TEXT("0=HairShortHM"));
	EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), 1);

	for (INT ItemType : {5, 22})
	{
		UnequipAll();
		UZorvanthaItem* Gloves = Item(3, ItemType, TEXT("Gloves"));
		// A full pair goes on first, whatever type is being taken off. Type 22 then empties only
		// place 6 and leaves the right glove in 7.
		Item(3, 5, TEXT("Gloves"))->AttachToPlayer(Hero, Record, 1);
		Gloves->DetachFromPlayer(Hero, Record);
		EXPECT_TEXTEQ(*Shown(), ItemType == 22 ? TEXT("7=GlovesHMR") : TEXT("")) << ItemType;
	}
	UZorvanthaItem* Ring = Item(6, 5, TEXT("Ring"));
	Events.Clear();
	Ring->DetachFromPlayer(Hero, Record);
	EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), 0) << "a place outside the table does nothing";
}

TEST_F(WornItemModelsTest, TheWholeLookComesFromTheWornList)
{
	Record->TransMobName = TEXT("Golem");
	Record->WornItems = ConstructObject<UWornItems>();
	// Starting from another body shows that the call itself brings the plain one back, even with
	// an empty list.
	Hero->Mesh = MakeMesh(TEXT("HumanMalePkg"), TEXT("PlateHM"));
	Log.Reset();
	Record->WornItems->AttachToPlayer(Hero, Record);
	EXPECT_EQ(Hero->Mesh, HeroMesh) << "the plain body HumanMalePkg.Body";
	EXPECT_TEXTEQ(*Shown(), TEXT("0=HairShortHM"));
	EXPECT_FALSE(Log.Contains(TEXT("Golem"))) << "an empty list takes no monster form";

	Worn(8, 8, TEXT("Sword"));
	Worn(4, 5, TEXT("Boot"));
	Events.Clear();
	Record->WornItems->AttachToPlayer(Hero, Record);
	EXPECT_TEXTEQ(*Shown(), TEXT("0=HairShortHM 2=Sword 5=BootHMR"));
	// Dressing the whole list raises no animation event for the single items.
	EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), 0);
	EXPECT_TRUE(Log.Contains(TEXT("Can't find skeletal mesh for HumanMalePkg.Golem")));
	EXPECT_TRUE(Hidden(0));

	// Off, item by item; nothing for a hero being destroyed.
	Record->TransMobName = TEXT("");
	// The form name had to be cleared first, since nothing comes off while a monster form is set.
	// The hair is not a worn item and stays.
	Record->WornItems->DetachFromPlayer(Hero, Record);
	EXPECT_TEXTEQ(*Shown(), TEXT("0=HairShortHM"));
	// Everything is put on again so that the skipped removal below has something to leave behind.
	Record->WornItems->AttachToPlayer(Hero, Record);
	Hero->bDeleteMe = 1;
	Record->WornItems->DetachFromPlayer(Hero, Record);
	Hero->bDeleteMe = 0;
	EXPECT_TEXTEQ(*Shown(), TEXT("0=HairShortHM 2=Sword 5=BootHMR"));
	Record->WornItems->DetachFromPlayer(nullptr, Record);
}
