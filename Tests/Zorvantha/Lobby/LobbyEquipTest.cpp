// A lobby character's worn items on its hero: the equip place and model name of each body
// place, the body mesh forms, the gauntlet's hidden place and the basic animations.
#include "World/EquipmentFixture.h"
#include "Lobby/ZorLobby.h"
#include "Utf16Printers.h"

namespace
{
	class LobbyEquip : public FEquipmentTest
	{
	protected:
		void SetUp() override
		{
			FEquipmentTest::SetUp();
			// Some models are registered with a sex suffix (HM, HF, and L or R for a side) and
			// some plain, such as Axe and Helm. The worn names checked below depend on which form
			// exists here.
			for (const TCHAR* Name :
				{TEXT("SwordHM"), TEXT("GloveHML"), TEXT("GloveHMR"), TEXT("BootHMR"), TEXT("BootHML"),
					TEXT("VastStaff"), TEXT("DragonGauntletHM"), TEXT("Axe"), TEXT("HeadProtectorHM"), TEXT("Helm"),
					TEXT("Shield"), TEXT("SwordHF")})
				AddModel(Name);
		}
		void Attach(INT Place, const TCHAR* Model, INT bIsMale = 1)
		{
			FLobbyEquip Item;
			Item.BodyPlace = Place;
			Item.ModelName = Model;
			Item.AttachToHero(Hero, TEXT("Human"), bIsMale);
		}
		// Place and model name of every filled equip place.
		FString Worn() const
		{
			// Each entry ends in a blank, the last one too, so the expected texts need it:
			// "6:GloveHML 7:GloveHMR ".
			FString Text;
			for (INT Place = 0; Place < AHero::NumEquipPlaces; Place++)
				if (Hero->GetEquipAttachment(Place))
					Text += FString::Printf(TEXT("%d:%s "), Place, *ModelIn(Place));
			return Text;
		}
	};
}

TEST_F(LobbyEquip, EachBodyPlaceGoesToItsEquipPlaceUnderItsName)
{
	struct FCase
	{
		INT Place;
		const TCHAR* Model;
		const TCHAR* Worn;
		INT Anims;
	};
	// Body places and equip places are numbered differently: 3 fills both 6 and 7, while 4 and 5
	// cross over to 5 and 4. Place 8 goes to 3 for VastStaff and to 2 for Axe. The rows with an
	// empty text attach nothing and so must not set up the animations either.
	const FCase Cases[] = {
		{3, TEXT("Glove"), TEXT("6:GloveHML 7:GloveHMR "), 1},
		{4, TEXT("Boot"), TEXT("5:BootHMR "), 1},
		{5, TEXT("Boot"), TEXT("4:BootHML "), 1},
		{8, TEXT("VastStaff"), TEXT("3:VastStaff "), 1},
		{8, TEXT("Axe"), TEXT("2:Axe "), 1},
		{9, TEXT("HeadProtector"), TEXT("1:HeadProtectorHM "), 1},
		{9, TEXT("Helm"), TEXT("1:Helm "), 1},
		{1, TEXT("Sword"), TEXT(""), 0},
		{0, TEXT("Shield"), TEXT(""), 0},
		{6, TEXT("Shield"), TEXT(""), 0},
		{24, TEXT("Shield"), TEXT(""), 0},
	};
	for (const FCase& Case : Cases)
	{
		// The hero is shared by all rows, so it is stripped first. The events are cleared after
		// that, leaving only what Attach raises to be counted.
		for (INT Place = 0; Place < AHero::NumEquipPlaces; Place++)
			Hero->UnequipAttachment(Place);
		Events.Clear();
		Attach(Case.Place, Case.Model);
		EXPECT_TEXTEQ(Worn(), Case.Worn) << Case.Place << " " << appToUtf8(Case.Model);
		EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), Case.Anims) << Case.Place;
	}
}

TEST_F(LobbyEquip, TheWeaponPlaceNeedsADrawnWeaponAndAGauntletHidesThePlaceFiveItem)
{
	// Without this the sword is not attached at all, as the {1, Sword} row of the table above
	// shows.
	Hero->bArmed = 1;
	Attach(1, TEXT("Sword"));
	EXPECT_TEXTEQ(Worn(), TEXT("0:SwordHM "));
	Attach(1, TEXT("Sword"), 0);
	EXPECT_TEXTEQ(Worn(), TEXT("0:SwordHF ")) << "the old one is emptied first";

	Attach(4, TEXT("Boot"));
	Attach(8, TEXT("DragonGauntlet"));
	EXPECT_TEXTEQ(Worn(), TEXT("0:SwordHF 2:DragonGauntletHM 5:BootHMR "));
	// The hidden item is the one in equip place 5, which came from body place 4. It stays
	// attached, so Worn still lists it.
	EXPECT_TRUE(Hero->GetEquipAttachment(5)->bHidden);
	EXPECT_FALSE(Hero->GetEquipAttachment(2)->bHidden);
}

TEST_F(LobbyEquip, TheBodyPlaceChangesTheMeshWithoutSettingUpTheAnimations)
{
	struct FCase
	{
		const TCHAR* Model;
		INT bIsMale;
		const TCHAR* Mesh;
	};
	// The package follows the sex, and the last two models come from one ending in B. The suffix
	// HM or HF is added to the model name in the spelling it was given.
	const FCase Cases[] = {
		{TEXT("Robe"), 1, TEXT("HumanMalePkg.RobeHM")},
		{TEXT("Robe"), 0, TEXT("HumanFemalePkg.RobeHF")},
		{TEXT("mysticgarb_black"), 1, TEXT("HumanMalePkgB.mysticgarb_blackHM")},
		{TEXT("TriumphusArmor_Black"), 0, TEXT("HumanFemalePkgB.TriumphusArmor_BlackHF")},
	};
	for (const FCase& Case : Cases)
	{
		Log.Lines.Empty();
		Events.Clear();
		Attach(2, Case.Model, Case.bIsMale);
		// These meshes do not exist in the test content, so the failure line in the log is what
		// shows which mesh was asked for.
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Can't find skeletal mesh for %s"), Case.Mesh)))
			<< appToUtf8(Case.Mesh);
		EXPECT_EQ(Events.Count(ZORVANTHA_SetupBasicAnims), 0);
	}
}
