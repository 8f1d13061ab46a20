/*
 * These tests check what the module registers when it is loaded and initialised: its classes, its
 * package name, its native functions and its event names. Two tables state the expected classes
 * and natives, and the tests compare them with the running object system and with the exported
 * symbols. The event name tests do without the object system fixture and call InitZorvantha
 * themselves, and one of them runs in a process of its own because it needs the state before that
 * call.
 */
#include "ObjectSystemFixture.h"
#include "ScopedGlobals.h"
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

// Comes from the library that exports a competing GPackage. C linkage keeps the symbol name plain.
extern "C" const char16_t* ZorPackageDecoyName();

namespace
{
	class RegistrationTest : public FObjectSystemTest
	{
	protected:
		// Looks the class up inside the Zorvantha package only, so a class of the same name
		// elsewhere does not count. The result is null when the package or the class does not
		// exist.
		static UClass* FindClass(const TCHAR* Name)
		{
			UPackage* Package = FindObject<UPackage>(nullptr, TEXT("Zorvantha"));
			return Package ? FindObject<UClass>(Package, Name) : nullptr;
		}
	};

	struct FClassRow
	{
		const TCHAR* Name;
		const TCHAR* Base;
		DWORD Flags; // of CLASS_Config and CLASS_Transient
	};

	constexpr DWORD C = CLASS_Config;
	constexpr DWORD CT = CLASS_Config | CLASS_Transient;

	// The table is compared in both directions: each row must exist as a class, and each native
	// class of the package must have a row. A new class therefore needs a new row and a higher
	// expected count.
	const FClassRow Classes[] = {
		{TEXT("ZorvanthaEngine"), TEXT("GameEngine"), CT},
		{TEXT("ModelCache"), TEXT("Object"), C},
		{TEXT("ZorvanthaOption"), TEXT("ClientOption"), 0},
		{TEXT("EnchantInfo"), TEXT("Object"), 0},
		{TEXT("EnchantIcon"), TEXT("Object"), 0},
		{TEXT("EnchantIconTable"), TEXT("Object"), 0},
		{TEXT("EnchantTable"), TEXT("Object"), 0},
		{TEXT("Crypter"), TEXT("Object"), 0},
		{TEXT("AnimAction"), TEXT("Object"), 0},
		{TEXT("EnchantType"), TEXT("Actor"), 0},
		{TEXT("BuddyManager"), TEXT("Object"), 0},
		{TEXT("ClanManager"), TEXT("Object"), 0},
		{TEXT("ZorNetInterface"), TEXT("ClientNetInterface"), CT},
		{TEXT("ZorvanthaGameInfo"), TEXT("GameInfo"), C},
		{TEXT("GameManager"), TEXT("ZorvanthaGameInfo"), C},
		{TEXT("ServerInfo"), TEXT("Info"), 0},
		{TEXT("ModelServerInfo"), TEXT("ServerInfo"), 0},
		{TEXT("PlayerServerInfo"), TEXT("ServerInfo"), 0},
		{TEXT("NpcServerInfo"), TEXT("ModelServerInfo"), 0},
		{TEXT("MonsterServerInfo"), TEXT("ModelServerInfo"), 0},
		{TEXT("PetServerInfo"), TEXT("ModelServerInfo"), 0},
		{TEXT("GuardStoneServerInfo"), TEXT("ModelServerInfo"), 0},
		{TEXT("MatchStoneServerInfo"), TEXT("ModelServerInfo"), 0},
		{TEXT("ZoneServerInfo"), TEXT("Info"), 0},
		{TEXT("Character"), TEXT("Pawn"), C},
		{TEXT("Hero"), TEXT("Character"), C},
		{TEXT("Creature"), TEXT("Character"), C},
		{TEXT("Guardian"), TEXT("Character"), C},
		{TEXT("GuardStone"), TEXT("Creature"), C},
		{TEXT("MatchStone"), TEXT("Creature"), C},
		{TEXT("FadePawn"), TEXT("Pawn"), C},
		{TEXT("Pet"), TEXT("Actor"), 0},
		{TEXT("Attachment"), TEXT("Actor"), 0},
		{TEXT("Hair"), TEXT("Attachment"), 0},
		{TEXT("ClientController"), TEXT("PlayerController"), C},
		{TEXT("ServerController"), TEXT("AIController"), 0},
		{TEXT("PetController"), TEXT("AIController"), 0},
		{TEXT("ClientCommandProcessor"), TEXT("Actor"), 0},
		{TEXT("Environment"), TEXT("Actor"), C},
		{TEXT("MusicPlayer"), TEXT("Actor"), 0},
		{TEXT("MoviePlayer"), TEXT("Actor"), 0},
		{TEXT("MagicSplash"), TEXT("Actor"), 0},
		{TEXT("AfterImageEffect"), TEXT("Actor"), 0},
		{TEXT("AnimNotify_AfterImage"), TEXT("AnimNotify"), 0},
		{TEXT("MotionEffect"), TEXT("Object"), 0},
		{TEXT("MotionEffect_AfterImage"), TEXT("MotionEffect"), 0},
		{TEXT("MotionTrace"), TEXT("Object"), 0},
		{TEXT("ItemFxTable"), TEXT("Object"), 0},
		{TEXT("ZorvanthaItem"), TEXT("Object"), 0},
		{TEXT("ZorvanthaItemList"), TEXT("Object"), 0},
		{TEXT("ZorvanthaInventory"), TEXT("ZorvanthaItemList"), 0},
		{TEXT("WornItems"), TEXT("ZorvanthaItemList"), 0},
		{TEXT("ShopItems"), TEXT("ZorvanthaItemList"), 0},
		{TEXT("BoothItems"), TEXT("ZorvanthaInventory"), 0},
		{TEXT("ExchangeItems"), TEXT("ZorvanthaInventory"), 0},
		{TEXT("StashItems"), TEXT("ZorvanthaInventory"), 0},
		{TEXT("PetInventory"), TEXT("ZorvanthaInventory"), 0},
		{TEXT("Bank"), TEXT("Object"), 0},
		{TEXT("Skill"), TEXT("Object"), 0},
		{TEXT("SecondSkill"), TEXT("Skill"), 0},
		{TEXT("SkillBook"), TEXT("Object"), 0},
		{TEXT("SecondSkillBook"), TEXT("Object"), 0},
		{TEXT("PartyManager"), TEXT("Object"), 0},
	};

	struct FNativeRow
	{
		const char* Class;
		// Unused places are null, and the reader stops at the first one. The longest row holds 19
		// names, so there is room for one more before the array has to grow.
		const char* Natives[20];
	};

	// The rows add up to 55 names, which the test checks as a total. Adding or removing a native
	// means changing that number too.
	const FNativeRow Natives[] = {
		{"AMoviePlayer", {"execStopMovie", "execPlayMovie"}},
		{"UZorvanthaItemList", {"execClear"}},
		{"AGameManager", {"execRemoveEnchantFromController", "execAddEnchantToController"}},
		{"AEnvironment", {"execBlendEnvironment"}},
		{"UCrypter", {"execDecode"}},
		{"AClientCommandProcessor", {"execRunCommand"}},
		{"AAttachment", {"execGetAttachmentSlotCount", "execSetSkin", "execAttachToSlot"}},
		{"ACreature", {"execCopySkinMaterialsToSkins"}},
		{"ACharacter",
			{"execAnimationInfo", "execHideAfterImage", "execShowAfterImage", "execCheckHitFromAttachment",
				"execCheckHitFromBone", "execChangeMesh", "execGetPlayAnimAction", "execPlayAnimAction",
				"execSetupAnimNotifies"}},
		{"AGuardStone", {"execLoadModel", "execSetSkin"}},
		{"AGuardian", {"execLoadModel"}},
		{"APet", {"execLoadModel"}},
		{"AClientController",
			{"execOnSerialize", "execUnTransformation", "execTransformation", "execModInt64", "execDivInt64",
				"execMulInt64", "execSubInt64", "execAddInt64", "execCmpInt64", "execLostChild_Check",
				"execSortPortals", "execSelectActor", "execTimeStamp", "execIsFullscreen", "execFindActor",
				"execCloseBankMenu", "execCloseShopMenu", "execGetItemRepairPriceString",
				"execGetItemSellPriceString"}},
		{"AHero", {"execAttachHair", "execUnequipAttachment", "execEquipAttachmentName"}},
		{"UPartyManager", {"execGetNumberOfPlayers"}},
		{"UModelCache", {"execBindCacheProperty", "execGetClassName"}},
		{"UEnchantTable", {"execFind", "execLoad"}},
		{"UEnchantIconTable", {"execFind", "execLoad"}},
		{"UBank", {"execCloseStash"}},
	};
}

TEST_F(RegistrationTest, TheSixtyThreeClassesWithTheirBasesAndFlags)
{
	std::set<std::string> Expected;
	for (const FClassRow& Row : Classes)
	{
		Expected.insert(appToUtf8(Row.Name));
		UClass* Class = FindClass(Row.Name);
		ASSERT_NE(Class, nullptr) << appToUtf8(Row.Name);
		ASSERT_NE(Class->GetSuperClass(), nullptr);
		EXPECT_TEXTEQ(Class->GetSuperClass()->GetName(), Row.Base) << appToUtf8(Row.Name);
		// Only these two flags are compared, and the others are masked out. A row with 0 thus
		// demands that neither is set.
		EXPECT_EQ(Class->ClassFlags & (CLASS_Config | CLASS_Transient), Row.Flags) << appToUtf8(Row.Name);
		EXPECT_EQ(Class->ClassConfigName, NAME_System);
		EXPECT_TRUE(Class->ClassFlags & CLASS_Native);
	}
	// A set drops duplicates, so a size of 63 also proves that no class is listed twice.
	EXPECT_EQ(Expected.size(), 63u);

	// No other native class in the package.
	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("Zorvantha"));
	ASSERT_NE(Package, nullptr);
	std::set<std::string> Found;
	// Walks over all objects and keeps the classes that lie directly in this package. Comparing
	// the sets catches classes that are registered but not in the table, which the loop above
	// cannot see.
	for (UObject* Object : UObject::GObjObjects)
		if (UClass* Class = Cast<UClass>(Object); Class && Class->GetOuter() == Package)
			Found.insert(appToUtf8(Class->GetName()));
	EXPECT_EQ(Found, Expected);
}

TEST_F(RegistrationTest, ThePackageNameIsTheModulesOwnEvenWhenAnotherLibraryExportsOne)
{
	// The test program loads a library exporting a GPackage of its own before the module.
	ASSERT_EQ(std::u16string(ZorPackageDecoyName()), u"Decoy");
	// The default search takes the first library in load order that exports the symbol, which is
	// the decoy. This confirms the clash is real before the module's own name is tested.
	const char16_t* First = (const char16_t*)dlsym(RTLD_DEFAULT, "GPackage");
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(std::u16string(First), u"Decoy");

	Dl_info Info;
	// The module's file is found through the address of one of its functions, so no path has to be
	// written down here.
	ASSERT_NE(dladdr((void*)&ZORVANTHA::InitZorvantha, &Info), 0);
	// RTLD_NOLOAD loads nothing: it returns a handle if the library is already in the process and
	// null otherwise. The handle is closed again below, which leaves the module loaded because the
	// process still holds it.
	void* Module = dlopen(Info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
	ASSERT_NE(Module, nullptr);
	// A search through the handle starts in the module itself, so it finds the module's own
	// GPackage and not the decoy's.
	const char16_t* Own = (const char16_t*)dlsym(Module, "GPackage");
	dlclose(Module);
	ASSERT_NE(Own, nullptr);
	EXPECT_EQ(std::u16string(Own), u"Zorvantha");
	EXPECT_TEXTEQ(UModelCache::StaticClass()->GetOuter()->GetName(), TEXT("Zorvantha"));
}

TEST_F(RegistrationTest, TheFiftyFiveNativesByExportNameWithoutANumber)
{
	INT Count = 0;
	TArray<Native> Seen;
	for (const FNativeRow& Row : Natives)
		for (const char* NativeName : Row.Natives)
		{
			if (!NativeName)
				break;
			Count++;
			// The export name is "int", the class and the function joined together, for example
			// "intUBankexecCloseStash".
			const std::string Export = std::string("int") + Row.Class + NativeName;
			EXPECT_NE(dlsym(RTLD_DEFAULT, Export.c_str()), nullptr) << Export;
			const Native Found = appFindNative(*appFromUtf8(Export.c_str()));
			ASSERT_NE(Found, nullptr) << Export;
			// Every native must have a function of its own. Two names that lead to the same
			// address would fail here.
			EXPECT_FALSE(Seen.ContainsItem(Found)) << Export;
			Seen.AddItem(Found);
			// These natives are bound by name, so none of them may occupy a slot in the table of
			// numbered natives.
			for (INT i = 0; i < EX_MaxNatives; i++)
				ASSERT_FALSE(GNatives[i] == Found) << Export << " took number " << i;
		}
	EXPECT_EQ(Count, 55);
}

TEST_F(RegistrationTest, AnUnbuiltNativeRaisesTheErrorThatNamesIt)
{
	UPartyManager* Party = ConstructObject<UPartyManager>();
	// The fatal type is caught first, so the second handler is reached only by an ordinary error.
	// Its text must contain the class and function name, which tells a maintainer what was called.
	try
	{
		appCallNative(Party, TEXT("execGetNumberOfPlayers"), {});
		FAIL() << "no error";
	}
	catch (const FFatalError&)
	{
		FAIL() << "a fatal error";
	}
	catch (const FError& Error)
	{
		EXPECT_NE(FString(Error.GetMessage()).InStr(TEXT("UPartyManager::execGetNumberOfPlayers")), INDEX_NONE)
			<< appToUtf8(Error.GetMessage());
	}
	// A built one runs.
	AClientController* Controller = ConstructObject<AClientController>();
	// The 64-bit numbers travel as strings in both directions, so the sum of "2" and "3" is
	// expected as the text "5".
	const FNativeCallResult Sum = appCallNative(Controller, TEXT("execAddInt64"), {TEXT("2"), TEXT("3")}, CPT_String);
	EXPECT_TEXTEQ(*Sum.Result.String, TEXT("5"));
}

namespace
{
	// In the process this runs in nothing has given the names their values yet.
	int CheckNamesOfAFreshProcess()
	{
		INT Failures = 0;
		// Prints each failure to stderr and counts it without stopping, so one run of the child
		// process reports all wrong names.
		auto Fail = [&](const char* What, INT i) {
			std::fprintf(stderr, "%s: %s\n", What, appToUtf8(ZORVANTHA::GetEventText(i)).c_str());
			Failures++;
		};
		for (INT i = 0; i < ZORVANTHA::GetEventNameCount(); i++)
		{
			if (*ZORVANTHA::GetEventName(i) != NAME_None)
				Fail("set at load", i);
			// FNAME_Find looks a name up without adding it. A plain construction would put the
			// text into the table and spoil the state that is being checked.
			if (FName(ZORVANTHA::GetEventText(i), FNAME_Find) != NAME_None)
				Fail("in the name table at load", i);
		}
		ZORVANTHA::InitZorvantha();
		for (INT i = 0; i < ZORVANTHA::GetEventNameCount(); i++)
		{
			const FName Name = *ZORVANTHA::GetEventName(i);
			if (appStrcmp(FName::SafeString(Name.GetIndex()), ZORVANTHA::GetEventText(i)) != 0)
				Fail("wrong text", i);
			if (!FName::IsHardcoded(Name.GetIndex()))
				Fail("not hard-coded", i);
		}
		// The count is checked as well, because with an empty list both loops would pass without
		// having tested anything.
		return Failures == 0 && ZORVANTHA::GetEventNameCount() == 137 ? 0 : 1;
	}
}

TEST(EventNames, AreNoneAndUnknownAtLoadAndTheirTextsAfterInit)
{
	// In this style the child process runs the test program anew up to this test. A plain fork
	// would inherit names that earlier tests had already initialised.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(std::exit(CheckNamesOfAFreshProcess()), ::testing::ExitedWithCode(0), "");
}

TEST(EventNames, InOrderWithTheirGlobals)
{
	ZORVANTHA::InitZorvantha();
	ASSERT_EQ(ZORVANTHA::GetEventNameCount(), 137);
	EXPECT_TEXTEQ(ZORVANTHA::GetEventText(0), TEXT("Destroy"));
	EXPECT_TEXTEQ(ZORVANTHA::GetEventText(136), TEXT("ItemCacheProp"));
	EXPECT_EQ(ZORVANTHA::GetEventName(0), &ZORVANTHA_Destroy);
	EXPECT_TEXTEQ(*ZORVANTHA_NetRecv_Die, TEXT("NetRecv_Die"));
	EXPECT_TEXTEQ(*ZORVANTHA_NetRecv_PetAutoPotion_UpdateHPSetting, TEXT("NetRecv_PetAutoPotion_UpdateHPSetting"));
	// With 137 names the valid positions are 0 to 136. The first position past the end and a
	// negative one both give null.
	EXPECT_EQ(ZORVANTHA::GetEventName(137), nullptr);
	EXPECT_EQ(ZORVANTHA::GetEventText(-1), nullptr);
}

TEST(EventNames, TestActionFollowsTheCommandLine)
{
	FScopedCmdLine KeepCmdLine;
	// The guard sets 5, which no case expects, and restores the former value at the end. The first
	// case therefore passes only if InitZorvantha really writes the variable.
	TGuardValue<INT> KeepTestAction(GTestAction, 5);
	struct FCase
	{
		const TCHAR* CmdLine;
		INT Expected;
	};
	// The switch needs a leading "-" or "/", ignores case and must match as a whole word:
	// "-ActionEditor" and the bare "ActionEdit" both give 0. The zero cases follow cases that gave
	// 1, so the value must also be reset.
	const FCase Cases[] = {
		{TEXT("Base -ActionEdit"), 1},
		{TEXT("/actionedit -log"), 1},
		{TEXT("-ActionEditor"), 0},
		{TEXT("ActionEdit"), 0},
		{TEXT(""), 0},
	};
	for (const FCase& Case : Cases)
	{
		appSetCmdLine(Case.CmdLine);
		ZORVANTHA::InitZorvantha();
		EXPECT_EQ(GTestAction, Case.Expected) << appToUtf8(Case.CmdLine);
	}
}
