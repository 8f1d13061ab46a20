// The script classes the world loads by name against the content: the heroes' bodies and
// body items in their race's and sex's packages, the model cache's classes with the meshes
// they show, the effects and their bones, and the drop sounds; and the demo's players'
// looks and ground items' effects, made by the game's own code from the ini's model cache.
#include "EngineFixture.h"
#include "ZorScriptClasses.h"
#include "Utf16Printers.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace
{
	class ScriptContentTest : public FEngineTest
	{
	protected:
		void SetUp() override
		{
			FEngineTest::SetUp();
			ZorScriptClasses::Register();
			// The events the equipment raises, which the scripts answer (here doing nothing).
			ZORVANTHA::InitZorvantha();
			// An empty function is enough: the event finds an answer and nothing else happens.
			for (const auto& [Class, Event] : AnsweredEvents())
				Class->AddScriptFunction(Event, [](UObject*, UFunction*, void*) {});
		}

		void TearDown() override
		{
			// The functions were added to the classes themselves, which outlive the test, so they
			// have to be taken off again before the base fixture ends.
			for (const auto& [Class, Event] : AnsweredEvents())
				Class->RemoveScriptFunction(Event);
			FEngineTest::TearDown();
		}

		// SetUp and TearDown both walk this list, so an event added here is also removed again.
		static std::vector<std::pair<UClass*, FName>> AnsweredEvents()
		{
			return {{UModelCache::StaticClass(), ZORVANTHA_ItemCacheProp}, {AAttachment::StaticClass(), ZORVANTHA_Armed},
				{AAttachment::StaticClass(), ZORVANTHA_DisArmed}, {ACharacter::StaticClass(), ZORVANTHA_SetupBasicAnims}};
		}

		template <class T>
		static T* Load(const FString& Path)
		{
			// Missing content and an object of another class both give null, without a warning.
			// The tests use this to check that some names do not exist.
			return Cast<T>(UObject::StaticLoadObject(T::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr));
		}

		static UClass* LoadClass(UClass* Base, const FString& Path)
		{
			// Gives null as well when the class cannot be found.
			return UObject::StaticLoadClass(Base, nullptr, *Path, nullptr, LOAD_NoWarn, nullptr);
		}

		static ULevel* Base()
		{
			return Load<ULevel>(TEXT("Base.MyLevel"));
		}

		// One model line as read from the ini; Height stays 0 when the line has none.
		struct FIniModel
		{
			std::string Name, Class;
			INT Height = 0;
		};

		// Name, Class and Height of every Model= line of the game's ini.
		static std::vector<FIniModel> ModelCacheClasses()
		{
			// A file that cannot be opened gives no entries instead of an error, which the check
			// on the number of entries then catches.
			std::ifstream File(ZOR_GAME_INI);
			std::ostringstream Text;
			Text << File.rdbuf();
			const std::string Ini = Text.str();
			std::vector<FIniModel> Entries;
			// Group 1 is the name, 2 the class and 4 the digits of the optional height:
			// Model=(Name="A",Class="B.C",Height=12) gives A, B.C and 12. Fields in another order
			// are not matched, and such a line would be left out.
			const std::regex Line("Model=\\(Name=\"([^\"]+)\",Class=\"([^\"]+)\"(,Height=([0-9]+))?\\)");
			for (auto It = std::sregex_iterator(Ini.begin(), Ini.end(), Line); It != std::sregex_iterator(); ++It)
				Entries.push_back({(*It)[1].str(), (*It)[2].str(), (*It)[4].matched ? std::stoi((*It)[4].str()) : 0});
			return Entries;
		}

		// GModelCache made of the ini's lines, as the game's engine object makes it.
		void UseIniModelCache()
		{
			UModelCache* Cache = ConstructObject<UModelCache>();
			for (const FIniModel& Line : ModelCacheClasses())
			{
				// Names are converted from UTF-8, as the ini was read in plain bytes.
				FModelObjectCache Entry;
				Entry.Name = appFromUtf8(Line.Name.c_str());
				Entry.Class = appFromUtf8(Line.Class.c_str());
				Entry.Height = Line.Height;
				Cache->Model.AddItem(Entry);
			}
			// Runs once all lines are in, and before the cache becomes the global one that the
			// worn-item code reads.
			Cache->VerifyModelCache(0);
			GModelCache = Cache;
		}

		// Both globals are null when a test starts and get their old values back with the fixture,
		// so a table made by one test does not reach the next.
		TGuardValue<UModelCache*> CacheGuard{GModelCache, nullptr};
		TGuardValue<UItemFxTable*> FxTableGuard{GItemFxTable, nullptr};
	};

	// Joined as race and sex, these give the four hero names, such as "NephilimFemale", and also
	// the names of their packages.
	const TCHAR* const Races[] = {TEXT("Human"), TEXT("Nephilim")};
	const TCHAR* const Sexes[] = {TEXT("Male"), TEXT("Female")};
}

TEST_F(ScriptContentTest, EveryHeroHasAClientControllerAndItsBodiesInItsPackage)
{
	for (const TCHAR* Race : Races)
		for (const TCHAR* Sex : Sexes)
		{
			const FString Class = FString(TEXT("Heroes.")) + Race + Sex;
			SCOPED_TRACE(appToUtf8(*Class));
			UClass* HeroClass = LoadClass(AHero::StaticClass(), Class);
			ASSERT_NE(HeroClass, nullptr);
			// The default object holds the class's settings, so no hero has to be spawned to read
			// them.
			AHero* Hero = (AHero*)HeroClass->GetDefaultObject();
			EXPECT_EQ(Hero->ControllerClass, AClientController::StaticClass());
			// The plain body and the body item, as a hero's look names them.
			const FString Package = FString(Race) + Sex + TEXT("Pkg.");
			// The first letters of race and sex: a female Nephilim gives "NF", and so
			// "NephilimFemalePkg.ChainMailNF".
			const FString Initials = FString::Printf(TEXT("%c%c"), Race[0], Sex[0]);
			for (const FString& Path :
				{Package + *Hero->BodyMeshName, Package + TEXT("ChainMail") + Initials})
			{
				USkeletalMesh* Mesh = Load<USkeletalMesh>(Path);
				ASSERT_NE(Mesh, nullptr) << appToUtf8(*Path);
				// Body and body item must have the same number of bones.
				EXPECT_EQ(Mesh->RefSkeleton.Num(), 7);
				ASSERT_NE(Mesh->DefaultAnim, nullptr);
				EXPECT_NE(Mesh->DefaultAnim->GetAnimSeq(FName(TEXT("Attack"))), nullptr);
				ASSERT_EQ(Mesh->Materials.Num(), 1);
				EXPECT_NE(Mesh->Materials(0), nullptr);
			}
		}
	// The female item is asked for in the male package, where it must be missing.
	EXPECT_EQ(Load<USkeletalMesh>(TEXT("HumanMalePkg.ChainMailHF")), nullptr) << "body items are sexed";
}

TEST_F(ScriptContentTest, TheWorldGameGivesLoginsClientControllers)
{
	UClass* Game = LoadClass(AGameManager::StaticClass(), TEXT("ZorvanthaUI.HumanGame"));
	ASSERT_NE(Game, nullptr);
	EXPECT_EQ(((AGameManager*)Game->GetDefaultObject())->PlayerControllerClass, AClientController::StaticClass());
}

// Each class the model cache names loads; the worn and ground items' models and the guard
// stone show their mesh, counted once, from their spawn on.
TEST_F(ScriptContentTest, TheModelCacheClassesLoadAndTheNewModelsShowTheirMeshes)
{
	ULevel* Level = Base();
	ASSERT_NE(Level, nullptr);
	const auto Entries = ModelCacheClasses();
	// Counted first, because a line the pattern does not match would otherwise just go unchecked.
	ASSERT_EQ(Entries.size(), 19u);
	INT WithMesh = 0;
	for (const auto& [Name, Path, Height] : Entries)
	{
		SCOPED_TRACE(Name + " " + Path);
		UClass* Class = LoadClass(AActor::StaticClass(), appFromUtf8(Path.c_str()));
		ASSERT_NE(Class, nullptr);
		// rfind with position 0 tests whether the path starts with the prefix. For other classes
		// it is enough that they load.
		if (Path.rfind("Items.", 0) != 0 && Path.rfind("GuardStoneFx.", 0) != 0)
			continue;
		// After the filter above only two prefixes are left, so the first letter tells an item
		// from the guard stone.
		EXPECT_TRUE(Class->IsChildOf(Path[0] == 'I' ? AAttachment::StaticClass() : AGuardStone::StaticClass()));
		if (Path == "Items.Sword" || Path == "Items.HairShort")
			continue; // the host gives these theirs
		AActor* Actor = Level->SpawnActor(Class);
		ASSERT_NE(Actor, nullptr);
		USkeletalMesh* Mesh = Cast<USkeletalMesh>(Actor->Mesh);
		ASSERT_NE(Mesh, nullptr);
		// More than one here would mean that the spawn counted the same mesh again.
		EXPECT_EQ(Actor->CountedMeshes.Num(), 1);
		if (AAttachment* Model = Cast<AAttachment>(Actor))
		{
			// Its mesh is "<Class>.<Class>", its slot a bone of a hero's body.
			EXPECT_EQ(FString(Mesh->GetPathName()), FString(Class->GetName()) + TEXT(".") + Class->GetName());
			ASSERT_EQ(Model->Slots.Num(), 1);
			EXPECT_NE(Load<USkeletalMesh>(TEXT("HumanMalePkg.HumanMaleBody"))->MatchRefBone(Model->Slots(0).Bone),
				INDEX_NONE);
			// The skin has to be set before its materials are looked at; an empty list is treated
			// like a missing material and fails the check.
			Model->SetSkin(0);
			EXPECT_NE(Model->SkinMaterials.Num() ? Model->SkinMaterials(0) : nullptr, nullptr);
		}
		else
			EXPECT_EQ(FString(Mesh->GetPathName()), TEXT("GuardStone.TidalWaveGateStone"));
		WithMesh++;
	}
	// Keeps the loop from passing with nothing tested, as it would if the prefixes no longer
	// matched any class.
	EXPECT_EQ(WithMesh, 13);
}

TEST_F(ScriptContentTest, TheEffectsLoadAsTheirFamiliesAndTheWeaponEffectsNameTheirModelsBones)
{
	for (const TCHAR* Path : {TEXT("EnchantFx.Burn"), TEXT("EnchantFx.SpeedScroll")})
		EXPECT_NE(LoadClass(AEnchantType::StaticClass(), Path), nullptr) << appToUtf8(Path);
	for (const TCHAR* Grade : {TEXT("Normal"), TEXT("Magic"), TEXT("Divine"), TEXT("Unique")})
		EXPECT_NE(LoadClass(AEmitter::StaticClass(), FString(TEXT("SpecialFx.ITEM_")) + Grade), nullptr)
			<< appToUtf8(Grade);
	// Each effect is paired with the model that is supposed to carry it.
	const struct
	{
		const TCHAR* Effect;
		const TCHAR* Model;
	} Weapons[] = {{TEXT("DragonGauntlet_BasicDamage10_HM"), TEXT("DragonGauntlet.DragonGauntlet")},
		{TEXT("VastStaff_SSkillDamage11"), TEXT("VastStaff.VastStaff")}};
	for (const auto& Weapon : Weapons)
	{
		UClass* Effect = LoadClass(AEmitter::StaticClass(), FString(TEXT("SpecialFx.")) + Weapon.Effect);
		ASSERT_NE(Effect, nullptr) << appToUtf8(Weapon.Effect);
		USkeletalMesh* Mesh = Load<USkeletalMesh>(Weapon.Model);
		ASSERT_NE(Mesh, nullptr);
		// The effect's default Tag is used as a bone name. The result must be bone 0 of the model;
		// INDEX_NONE would mean there is no such bone.
		EXPECT_EQ(Mesh->MatchRefBone(((AActor*)Effect->GetDefaultObject())->Tag), 0) << appToUtf8(Weapon.Effect);
	}
	EXPECT_EQ(LoadClass(AEnchantType::StaticClass(), TEXT("EnchantFx.HPBurn")), nullptr) << "the mapped name only";
}

TEST_F(ScriptContentTest, TheGroundItemsDropSoundsAreShortWavs)
{
	for (const TCHAR* Suffix : {TEXT("OneHandMagic"), TEXT("OneHandDivine"), TEXT("Staff")})
	{
		SCOPED_TRACE(appToUtf8(Suffix));
		USound* Sound = Load<USound>(FString(TEXT("EffectSound.Item.Drop")) + Suffix);
		ASSERT_NE(Sound, nullptr);
		EXPECT_EQ(Sound->FileType, FName(TEXT("WAV")));
		// Stops here when there is nothing after the 44 header bytes, so the read of the first
		// four bytes below stays inside the data.
		ASSERT_GT(Sound->Data.Num(), 44);
		EXPECT_EQ(std::string((const char*)&Sound->Data(0), 4), "RIFF");
		// 400 bytes of sound lasting 0.05 seconds, which is 8000 bytes per second.
		EXPECT_EQ(Sound->Data.Num(), 44 + 400);
		EXPECT_FLOAT_EQ(Sound->Duration, 0.05f);
	}
	// A drop sound that the content does not have must come back as null.
	EXPECT_EQ(Load<USound>(TEXT("EffectSound.Item.DropArmor")), nullptr);
}

// What the game's worn-item code makes of a demo player's worn set: the body item's mesh of
// the race's and sex's package and every attachment from its model cache line, none failing.
TEST_F(ScriptContentTest, TheDemoPlayersLooksComeFromTheContent)
{
	ULevel* Level = Base();
	ASSERT_NE(Level, nullptr);
	// Has to be done before AttachToPlayer, which finds the attachments' classes through this
	// cache.
	UseIniModelCache();
	const struct
	{
		// The race and sex choose both the hero class and the record's fields, and Body is the
		// mesh the hero must end up with.
		const TCHAR* Race;
		UBOOL bMale;
		const TCHAR* Body;
		UBOOL bGloves; // the own player wears none
	} Players[] = {{TEXT("Human"), 0, TEXT("HumanFemalePkg.ChainMailHF"), 1},
		{TEXT("Nephilim"), 1, TEXT("NephilimMalePkg.ChainMailNM"), 1},
		{TEXT("Human"), 1, TEXT("HumanMalePkg.ChainMailHM"), 0}};
	for (const auto& Player : Players)
	{
		SCOPED_TRACE(appToUtf8(Player.Body));
		UClass* Class = LoadClass(
			AHero::StaticClass(), FString(TEXT("Heroes.")) + Player.Race + (Player.bMale ? TEXT("Male") : TEXT("Female")));
		ASSERT_NE(Class, nullptr);
		AHero* Hero = Cast<AHero>(Level->SpawnActor(Class));
		ASSERT_NE(Hero, nullptr);
		Hero->bArmed = 1;
		APlayerServerInfo* Record = Cast<APlayerServerInfo>(Level->SpawnActor(APlayerServerInfo::StaticClass()));
		ASSERT_NE(Record, nullptr);
		Record->Race = FName(Player.Race);
		Record->bIsMale = Player.bMale;
		// The part after the # is the hair colour in hex: 33, 66 and CC come back as red, green
		// and blue in the last check of the loop.
		Record->Hair = FName(TEXT("Hair01#3366CC"));
		Record->WornItems = ConstructObject<UWornItems>();
		// Places here are those of the worn items, not of the attachments checked below. The helm
		// goes from 1 to 0 and the weapon from 8 to 2, while the one glove item at 3 becomes a
		// left and a right attachment at 6 and 7.
		const struct
		{
			INT Place, Type;
			const TCHAR* Model;
		} Worn[] = {{1, 18, TEXT("IronHelm")}, {2, 15, TEXT("ChainMail")}, {3, 20, TEXT("LeatherGlove")},
			{8, 10, TEXT("DragonGauntlet")}};
		for (const auto& Item : Worn)
		{
			// Without the item at place 3, both glove attachments have to be missing later on.
			if (Item.Place == 3 && !Player.bGloves)
				continue;
			UZorvanthaItem* Added = Record->WornItems->AddItem();
			Added->Place = Item.Place;
			Added->ItemType = Item.Type;
			Added->ModelName = Item.Model;
		}
		// Comes after all items and the record's race, sex and hair are set, since the looks are
		// made from them in this call.
		Record->WornItems->AttachToPlayer(Hero, Record);

		ASSERT_NE(Hero->Mesh, nullptr);
		// The chain mail does not become an attachment; it replaces the mesh of the hero's body.
		EXPECT_EQ(FString(Hero->Mesh->GetPathName()), FString(Player.Body));
		const struct
		{
			INT Place;
			const TCHAR* Class;
		} Places[] = {{0, TEXT("IronHelm")}, {2, TEXT("DragonGauntlet")}, {6, TEXT("LeatherGloveL")},
			{7, TEXT("LeatherGloveR")}};
		for (const auto& Expected : Places)
		{
			// Places 6 and 7 are the gloves. They are checked for being empty, so that a hero
			// without gloves does not get any by mistake.
			if (Expected.Place >= 6 && !Player.bGloves)
			{
				EXPECT_EQ(Hero->GetEquipAttachment(Expected.Place), nullptr);
				continue;
			}
			AAttachment* Attachment = Hero->GetEquipAttachment(Expected.Place);
			ASSERT_NE(Attachment, nullptr) << Expected.Place;
			EXPECT_EQ(FString(Attachment->GetClass()->GetName()), FString(Expected.Class));
			EXPECT_NE(Cast<USkeletalMesh>(Attachment->Mesh), nullptr) << Expected.Place;
		}
		EXPECT_EQ(Hero->HairColor, FColor(0x33, 0x66, 0xCC, 255));
	}
	// Looks at the log of all three players together, so a lookup that failed quietly for one of
	// them is noticed here.
	EXPECT_FALSE(Log.Contains(TEXT("Failed")));
}

// The demo's ground items through the game's effect choice: the two weapons pick the two
// effect classes (the gauntlet without a wearer as _HM), the grade 1 sword none.
TEST_F(ScriptContentTest, TheDemoGroundItemsPickTheWeaponEffects)
{
	ULevel* Level = Base();
	ASSERT_NE(Level, nullptr);
	// The table holds just the two weapon effects, so whatever is picked has to be one of these or
	// nothing.
	GItemFxTable = ConstructObject<UItemFxTable>();
	for (const TCHAR* Effect : {TEXT("DragonGauntlet_BasicDamage10_HM"), TEXT("VastStaff_SSkillDamage11")})
		GItemFxTable->FxTypes.AddItem(
			FItemFxType{FString(Effect), LoadClass(AEmitter::StaticClass(), FString(TEXT("SpecialFx.")) + Effect)});
	// The expected effect names join the model, the value's name and the value: VastStaff,
	// SSkillDamage and 11 give "VastStaff_SSkillDamage11". The sword has no named value and
	// expects no effect.
	const struct
	{
		const TCHAR* Model;
		INT Grade, Type, Value1;
		const TCHAR* Named;
		INT Value;
		const TCHAR* Effect;
	} Items[] = {{TEXT("DragonGauntlet"), 2, 10, 10, TEXT("BasicDamage"), 10, TEXT("DragonGauntlet_BasicDamage10_HM")},
		{TEXT("VastStaff"), 3, 11, 0, TEXT("SSkillDamage"), 11, TEXT("VastStaff_SSkillDamage11")},
		{TEXT("Sword"), 1, 8, 0, nullptr, 0, nullptr}};
	for (const auto& Ground : Items)
	{
		SCOPED_TRACE(appToUtf8(Ground.Model));
		UClass* Class = LoadClass(AAttachment::StaticClass(), FString(TEXT("Items.")) + Ground.Model);
		ASSERT_NE(Class, nullptr);
		AAttachment* Model = Cast<AAttachment>(Level->SpawnActor(Class));
		ASSERT_NE(Model, nullptr);
		UZorvanthaItem* Item = ConstructObject<UZorvanthaItem>();
		// Item and model share one name here, which is also the first part of the effect's name.
		Item->ItemName = Item->ModelName = Ground.Model;
		Item->Grade = (BYTE)Ground.Grade;
		Item->ItemType = Ground.Type;
		Item->ItemValue1 = Ground.Value1;
		// A null name leaves the list empty instead of adding a value without a name.
		if (Ground.Named)
			Item->NamedValues.AddItem(FItemNamedValue{FString(Ground.Named), Ground.Value, FString()});
		// The result must agree with the table, true only for the items that expect an effect; the
		// attached actor is then checked separately.
		EXPECT_EQ(Model->AttachEffect(Item), Ground.Effect != nullptr);
		AActor* Effect = Model->GetAttachedEffect();
		if (!Ground.Effect)
		{
			// It is not enough that the call returned false; no effect may be left on the model
			// either.
			EXPECT_EQ(Effect, nullptr);
			continue;
		}
		ASSERT_NE(Effect, nullptr);
		EXPECT_EQ(FString(Effect->GetClass()->GetName()), FString(Ground.Effect));
	}
}
