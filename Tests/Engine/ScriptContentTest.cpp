// The script classes the world loads by name against the content: the heroes' bodies and
// body items in their race's and sex's packages, the model cache's classes with the meshes
// they show, the effects and their bones, and the drop sounds.
#include "EngineFixture.h"
#include "ZorScriptClasses.h"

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
		}

		template <class T>
		static T* Load(const FString& Path)
		{
			return Cast<T>(UObject::StaticLoadObject(T::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr));
		}

		static UClass* LoadClass(UClass* Base, const FString& Path)
		{
			return UObject::StaticLoadClass(Base, nullptr, *Path, nullptr, LOAD_NoWarn, nullptr);
		}

		static ULevel* Base()
		{
			return Load<ULevel>(TEXT("Base.MyLevel"));
		}

		// Class="..." of every Model= line of the game's ini, by model name.
		static std::vector<std::pair<std::string, std::string>> ModelCacheClasses()
		{
			std::ifstream File(ZOR_GAME_INI);
			std::ostringstream Text;
			Text << File.rdbuf();
			const std::string Ini = Text.str();
			std::vector<std::pair<std::string, std::string>> Entries;
			const std::regex Line("Model=\\(Name=\"([^\"]+)\",Class=\"([^\"]+)\"");
			for (auto It = std::sregex_iterator(Ini.begin(), Ini.end(), Line); It != std::sregex_iterator(); ++It)
				Entries.emplace_back((*It)[1].str(), (*It)[2].str());
			return Entries;
		}
	};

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
			AHero* Hero = (AHero*)HeroClass->GetDefaultObject();
			EXPECT_EQ(Hero->ControllerClass, AClientController::StaticClass());
			// The plain body and the body item, as a hero's look names them.
			const FString Package = FString(Race) + Sex + TEXT("Pkg.");
			const FString Initials = FString::Printf(TEXT("%c%c"), Race[0], Sex[0]);
			for (const FString& Path :
				{Package + *Hero->BodyMeshName, Package + TEXT("ChainMail") + Initials})
			{
				USkeletalMesh* Mesh = Load<USkeletalMesh>(Path);
				ASSERT_NE(Mesh, nullptr) << appToUtf8(*Path);
				EXPECT_EQ(Mesh->RefSkeleton.Num(), 7);
				ASSERT_NE(Mesh->DefaultAnim, nullptr);
				EXPECT_NE(Mesh->DefaultAnim->GetAnimSeq(FName(TEXT("Attack"))), nullptr);
				ASSERT_EQ(Mesh->Materials.Num(), 1);
				EXPECT_NE(Mesh->Materials(0), nullptr);
			}
		}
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
	ASSERT_EQ(Entries.size(), 19u);
	INT WithMesh = 0;
	for (const auto& [Name, Path] : Entries)
	{
		SCOPED_TRACE(Name + " " + Path);
		UClass* Class = LoadClass(AActor::StaticClass(), appFromUtf8(Path.c_str()));
		ASSERT_NE(Class, nullptr);
		if (Path.rfind("Items.", 0) != 0 && Path.rfind("GuardStoneFx.", 0) != 0)
			continue;
		EXPECT_TRUE(Class->IsChildOf(Path[0] == 'I' ? AAttachment::StaticClass() : AGuardStone::StaticClass()));
		if (Path == "Items.Sword" || Path == "Items.HairShort")
			continue; // the host gives these theirs
		AActor* Actor = Level->SpawnActor(Class);
		ASSERT_NE(Actor, nullptr);
		USkeletalMesh* Mesh = Cast<USkeletalMesh>(Actor->Mesh);
		ASSERT_NE(Mesh, nullptr);
		EXPECT_EQ(Actor->CountedMeshes.Num(), 1);
		if (AAttachment* Model = Cast<AAttachment>(Actor))
		{
			// Its mesh is "<Class>.<Class>", its slot a bone of a hero's body.
			EXPECT_EQ(FString(Mesh->GetPathName()), FString(Class->GetName()) + TEXT(".") + Class->GetName());
			ASSERT_EQ(Model->Slots.Num(), 1);
			EXPECT_NE(Load<USkeletalMesh>(TEXT("HumanMalePkg.HumanMaleBody"))->MatchRefBone(Model->Slots(0).Bone),
				INDEX_NONE);
			Model->SetSkin(0);
			EXPECT_NE(Model->SkinMaterials.Num() ? Model->SkinMaterials(0) : nullptr, nullptr);
		}
		else
			EXPECT_EQ(FString(Mesh->GetPathName()), TEXT("GuardStone.TidalWaveGateStone"));
		WithMesh++;
	}
	EXPECT_EQ(WithMesh, 13);
}

TEST_F(ScriptContentTest, TheEffectsLoadAsTheirFamiliesAndTheWeaponEffectsNameTheirModelsBones)
{
	for (const TCHAR* Path : {TEXT("EnchantFx.Burn"), TEXT("EnchantFx.SpeedScroll")})
		EXPECT_NE(LoadClass(AEnchantType::StaticClass(), Path), nullptr) << appToUtf8(Path);
	for (const TCHAR* Grade : {TEXT("Normal"), TEXT("Magic"), TEXT("Divine"), TEXT("Unique")})
		EXPECT_NE(LoadClass(AEmitter::StaticClass(), FString(TEXT("SpecialFx.ITEM_")) + Grade), nullptr)
			<< appToUtf8(Grade);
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
		ASSERT_GT(Sound->Data.Num(), 44);
		EXPECT_EQ(std::string((const char*)&Sound->Data(0), 4), "RIFF");
		EXPECT_EQ(Sound->Data.Num(), 44 + 400);
		EXPECT_FLOAT_EQ(Sound->Duration, 0.05f);
	}
	EXPECT_EQ(Load<USound>(TEXT("EffectSound.Item.DropArmor")), nullptr);
}
