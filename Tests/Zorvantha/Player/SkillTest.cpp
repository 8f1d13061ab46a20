/*
 * Feeds hand-built byte messages to skill objects and checks which field each value lands in. A
 * test fills an FMessageBuilder, Reader turns it into an InPMsg, and the object's serialize method
 * consumes it in a fixed order, so the builder calls spell out the wire layout. HasMore being
 * false at the end of a full message proves that nothing was left unread. Messages that stop early
 * pin down the fallback values, and the last test covers the reset of a whole skill book.
 */
#include "ObjectSystemFixture.h"
#include "Support/MessageBuilder.h"
#include "Utf16Printers.h"

using namespace ZorTest;

namespace
{
	class Skill : public FObjectSystemTest
	{
	protected:
		// The reader gets a raw pointer into the buffer that Data owns. A second call frees the
		// earlier buffer, so the old reader must be replaced at once, as Msg = Reader(Cut) does.
		InPMsg Reader(const FMessageBuilder& B)
		{
			Data = B.Make();
			return InPMsg(Data.get());
		}
		std::unique_ptr<AppData> Data;
	};
}

TEST_F(Skill, ClientInformation)
{
	FMessageBuilder B;
	B.Str("Fire Ball").Str("burns").Bool(true).Int(12);
	// A count of 2, then a code byte and an integer for each entry. The named entries follow with
	// their own count, and each is a text and an integer with no code; theirs is expected to read
	// 10.
	B.Byte(2).Byte(1).Int(10).Byte(2).Int(20);
	B.Byte(1).Str("Range").Int(30);
	InPMsg Msg = Reader(B);
	auto* S = ConstructObject<USkill>();
	// Four entries are there beforehand to show that reading replaces the list: 3 remain, not 7.
	S->SkillOptions.AddZeroed(4);
	S->SerializeClientInfoFrom(&Msg);
	EXPECT_TEXTEQ(S->LocalizedName, TEXT("Fire Ball"));
	EXPECT_TEXTEQ(S->SkillText2, TEXT("burns"));
	EXPECT_EQ(S->bLearned, 1u);
	EXPECT_EQ(S->SharedValue, 12);
	EXPECT_EQ(S->OptionCount, 3);
	ASSERT_EQ(S->SkillOptions.Num(), 3);
	EXPECT_EQ(S->SkillOptions(0).Code, 1);
	EXPECT_EQ(S->SkillOptions(1).Value, 20);
	EXPECT_EQ(S->SkillOptions(2).Code, 10);
	EXPECT_TEXTEQ(S->SkillOptions(2).Name, TEXT("Range"));
	EXPECT_EQ(S->SkillOptions(2).Value, 30);
	EXPECT_FALSE(Msg.HasMore());
}

TEST_F(Skill, ClientInformationCounts)
{
	// A named count of 200 is negative: no entries, but the count byte is added.
	FMessageBuilder B;
	B.Str("").Str("").Bool(false).Int(0).Byte(0).Byte(200).Str("Never").Int(1);
	InPMsg Msg = Reader(B);
	auto* S = ConstructObject<USkill>();
	S->SerializeClientInfoFrom(&Msg);
	EXPECT_EQ(S->SkillOptions.Num(), 0);
	EXPECT_EQ(S->OptionCount, 200);

	// Counts past the end make no entries.
	FMessageBuilder Cut;
	Cut.Str("a").Str("b").Bool(true).Int(1);
	Msg = Reader(Cut);
	S->SerializeClientInfoFrom(&Msg);
	EXPECT_EQ(S->SkillOptions.Num(), 0);
	// Each count missing from the message reads as 127, so the sum is 254, which still fits a
	// byte.
	EXPECT_EQ(S->OptionCount, (BYTE)(127 + 127));
}

TEST_F(Skill, CoreStateNotLearned)
{
	FMessageBuilder B;
	// With the learned flag false no skill point is sent, so the next bool is already bCoreFlag.
	// Of the integers after the float, 7 and 9 end up in float fields.
	B.Byte(4).Int(5).Bool(false).Bool(true).Float(1.5f).Int(-3).Int(7).Int(8).Int(9).Int(10);
	InPMsg Msg = Reader(B);
	auto* S = ConstructObject<USkill>();
	S->SkillPoint = 6;
	S->SerializeCoreFrom(&Msg);
	EXPECT_EQ(S->CoreByte, 4);
	EXPECT_EQ(S->CoreValue1, 5);
	EXPECT_EQ(S->bLearned, 0u);
	EXPECT_EQ(S->SkillPoint, 0);
	EXPECT_EQ(S->bCoreFlag, 1u) << "the flag follows the learned flag at once";
	EXPECT_EQ(S->CoreFloat1, 1.5f);
	EXPECT_EQ(S->CoreValue2, -3);
	EXPECT_EQ(S->CoreFloat2, 7.f);
	EXPECT_EQ(S->CoreFloat4, 9.f);
	EXPECT_EQ(S->SharedValue, 10);
	EXPECT_FALSE(Msg.HasMore());
}

TEST_F(Skill, CoreStateLearned)
{
	FMessageBuilder B;
	// With the learned flag true an integer, 33, sits between the two bools and becomes the skill
	// point.
	B.Byte(1).Int(2).Bool(true).Bool(true).Int(33).Bool(false).Float(0.f).Int(0).Int(0).Int(0).Int(0).Int(44);
	InPMsg Msg = Reader(B);
	auto* S = ConstructObject<USkill>();
	S->SerializeCoreFrom(&Msg);
	EXPECT_EQ(S->bLearned, 1u);
	EXPECT_EQ(S->SkillPoint, 33);
	EXPECT_EQ(S->bCoreFlag, 0u);
	EXPECT_EQ(S->SharedValue, 44);

	// Cut after the learned flag: the point stays, everything after falls back.
	FMessageBuilder Cut;
	Cut.Byte(1).Int(2);
	Msg = Reader(Cut);
	S->SerializeCoreFrom(&Msg);
	EXPECT_EQ(S->bLearned, 0u);
	EXPECT_EQ(S->SkillPoint, 0);
	EXPECT_EQ(S->SharedValue, INT_MAX);
}

TEST_F(Skill, SecondSkillCoreState)
{
	FMessageBuilder B;
	B.Str("Forge").Str("makes").Int(0).Int(3).Int(4).Int(5);
	InPMsg Msg = Reader(B);
	auto* S = ConstructObject<USecondSkill>();
	S->bEnabled = 1;
	S->SerializeCoreFrom(&Msg);
	EXPECT_TEXTEQ(S->LocalizedName, TEXT("Forge"));
	EXPECT_EQ(S->SecondValue, 3.f);
	EXPECT_EQ(S->SharedValue, 4);
	EXPECT_EQ(S->SecondValue2, 5);
	EXPECT_EQ(S->bEnabled, 1u) << "a zero value clears nothing";
	EXPECT_EQ(S->bSecondFlag, 0u);

	FMessageBuilder On;
	// Any flag already set on the first object would hide the effect, so a new one is used: the
	// single value 2 must set all three flags.
	On.Str("").Str("").Int(2).Int(0).Int(0).Int(0);
	Msg = Reader(On);
	auto* T = ConstructObject<USecondSkill>();
	T->SerializeCoreFrom(&Msg);
	EXPECT_EQ(T->bSecondFlag, 1u);
	EXPECT_EQ(T->bEnabled, 1u);
	EXPECT_EQ(T->bCoreFlag, 1u);
}

TEST_F(Skill, ClearSkillsResetsTheCoreState)
{
	auto* Book = ConstructObject<USkillBook>();
	auto* S = ConstructObject<USkill>();
	S->SkillName = TEXT("Slash");
	S->LocalizedName = TEXT("Slash!");
	S->bLearned = S->bEnabled = S->bCoreFlag = 1;
	S->SkillPoint = 9;
	S->CoreValue2 = 4;
	S->SharedValue = 3;
	S->SkillOptions.AddZeroed();
	// The null entry comes first, so both ClearSkills and FindSkill have to step over it to reach
	// S.
	Book->Skills.AddItem(nullptr);
	Book->Skills.AddItem(S);
	Book->ClearSkills();
	EXPECT_EQ(S->bLearned, 0u);
	EXPECT_EQ(S->bEnabled, 0u);
	EXPECT_EQ(S->bCoreFlag, 0u);
	EXPECT_EQ(S->SkillPoint, 0);
	EXPECT_EQ(S->SharedValue, 0);
	// This field resets to -1, unlike the zeros above. The names and options are not part of the
	// reset.
	EXPECT_EQ(S->CoreValue2, -1);
	EXPECT_TEXTEQ(S->LocalizedName, TEXT("Slash!"));
	EXPECT_EQ(S->SkillOptions.Num(), 1);
	// The lookup ignores case: SLASH finds the skill named Slash.
	EXPECT_EQ(Book->FindSkill(TEXT("SLASH")), S);
	EXPECT_EQ(Book->FindSkill(TEXT("Stab")), nullptr);
}
