/*
 * Reads skill messages and checks when a changed skill point puts a line on the HUD. The fixture
 * writes its own ini and localisation files into a test folder and makes them the current
 * configuration, so the text does not depend on an installed game.
 */
#include "ScopedGlobals.h"
#include "Support/MessageBuilder.h"
#include "Support/WorldFixture.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

using namespace ZorTest;

namespace
{
	// The game's localisation file holds the skill-point format.
	class SkillPointMessage : public FWorldTest
	{
	protected:
		// The order of these members matters. BaseDir needs Folder to exist, and since members are
		// destroyed in reverse, KeepConfig puts the old GConfig back before Config goes away.
		FTestFolder Folder;
		FScopedBaseDir BaseDir{Folder.Text("System/")};
		FConfigCacheIni Config;
		TGuardValue<FConfigCache*> KeepConfig{GConfig};

		void SetUp() override
		{
			FWorldTest::SetUp();
			Folder.Write("System/Zor.ini", "[Engine.Engine]\r\nLanguage=int\r\n");
			Folder.Write("System/Zorvantha.int", "[Information]\r\nSkillPointChanged=%s grew (100%%) %d\r\n");
			Config.Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
			GConfig = &Config;
		}

		void ReadCore(USkill* Skill, INT Point)
		{
			FMessageBuilder B;
			B.Byte(0).Int(0).Bool(true).Bool(false).Int(Point).Bool(false);
			B.Float(0.f).Int(0).Int(0).Int(0).Int(0).Int(0);
			auto Data = B.Make();
			InPMsg Msg(Data.get());
			Skill->SerializeCoreFrom(&Msg);
		}
	};
}

TEST_F(SkillPointMessage, AChangedPointShowsOneLine)
{
	auto* Skill = ConstructObject<USkill>();
	Skill->LocalizedName = TEXT("Fire Ball");
	Skill->SkillPoint = 3;
	ReadCore(Skill, 3);
	EXPECT_EQ(Events.Count(FName(TEXT("AddMessage"))), 0) << "the same point shows nothing";
	ReadCore(Skill, 4);
	EXPECT_EQ(Skill->SkillPoint, 4);
	ASSERT_EQ(Events.Count(FName(TEXT("AddMessage"))), 1);
	const FRecordedEvent* Line = Events.FindLast(FName(TEXT("AddMessage")));
	EXPECT_EQ(Line->Object.Get(), HUD);
	EXPECT_EQ(Line->Find(FName(TEXT("Type")))->Int, 2);
	// The name replaces %s and %% becomes a single percent sign, while %d stays as it is.
	EXPECT_TEXTEQ(Line->Find(FName(TEXT("Text")))->String, TEXT("Fire Ball grew (100%) %d"))
		<< "the format from the file fills its first text only";
	EXPECT_EQ((DWORD)Line->Find(FName(TEXT("Color")))->Int, 0xFFFFFFFFu);
}

TEST_F(SkillPointMessage, WithoutAHUDThePointIsStoredSilently)
{
	auto* Skill = ConstructObject<USkill>();
	// Takes away one link after another on the way to the HUD: the HUD itself, the controller,
	// then the net interface. Each time the point must still be stored, without a crash or an
	// event.
	Controller->myHUD = nullptr;
	ReadCore(Skill, 9);
	EXPECT_EQ(Skill->SkillPoint, 9);
	Interface->SetController(nullptr);
	ReadCore(Skill, 10);
	GNetInterface = nullptr;
	ReadCore(Skill, 11);
	EXPECT_EQ(Skill->SkillPoint, 11);
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}
