/*
 * Sends 3502 bodies, the changes of a player nearby, to CBSNotiPExDiff and checks that they reach
 * that player's record, hero and controller and not the own ones. The occupant id passed with the
 * body selects the record, which AddNearPlayer has filed in GServerInfoMap. The codes are laid out
 * as in 3501, but fewer of them are taken, and 32 and 33 put a worn item on and take it off by
 * slot.
 */
#include "Handlers/OwnPlayerFixture.h"

using namespace ZorTest;

namespace
{
	constexpr INT NEAR_ID = 20;

	class NearPlayerDiff : public FOwnPlayerTest
	{
	protected:
		AClientController* Near = nullptr;
		AHero* NearPawn = nullptr;
		APlayerServerInfo* Record = nullptr;

		void SetUp() override
		{
			FOwnPlayerTest::SetUp();
			Record = AddNearPlayer(NEAR_ID, &Near, &NearPawn);
			Record->WornItems = ConstructObject<UWornItems>();
		}
		// The id defaults to the near player; a test passes another one to play an unknown sender.
		void Diff(const FMessageBuilder& Body, INT Id = NEAR_ID)
		{
			Handle(&UZorNetInterface::CBSNotiPExDiff, Body, Id);
		}
		static FMessageBuilder Code(BYTE Code)
		{
			FMessageBuilder B(3502);
			B.Byte(Code);
			return B;
		}
		static FMessageBuilder PutOn(BYTE Slot, const char* Name)
		{
			// The slot comes first, then three texts, of which the first ends up as ItemName and
			// the third as ModelName.
			return Code(32).Byte(Slot).Str(Name).Str("Display").Str("Model").Int(1).Byte(2).Int(3).Bool(false);
		}
	};
}

TEST_F(NearPlayerDiff, TheSharedCodesChangeTheSendersRecordAndRaiseOnItsController)
{
	// For the own player an empty clan name would clear this list; here it has to survive.
	Record->WarClansA.AddItem(TEXT("X"));
	Diff(Code(2).Str(""));
	Diff(Code(3).Str("Elder"));
	Diff(Code(19).Int(100));
	Diff(Code(21));
	Diff(Code(27).Int(5));
	Diff(Code(54).Str("i").Str("RedRabbit").Str("Bee"));
	Diff(Code(58).Int(3));
	Diff(Code(61).Bool(false));
	EXPECT_TRUE(Record->ClanName.IsEmpty());
	EXPECT_EQ(Record->WarClansA.Num(), 1) << "a near player's wars stay";
	EXPECT_TEXTEQ(*Record->ClanTitle, TEXT("Elder"));
	EXPECT_EQ(Record->Alignment, 100);
	EXPECT_TRUE(Record->bArm);
	EXPECT_TEXTEQ(*Record->MatchTeam, TEXT("RedRabbit"));
	EXPECT_TEXTEQ(*EventLine(),
		TEXT("NetRecv_PlayerModeChange(\"Arm\") PlayModeChanged() UpdateMatchInfo() OnUpdatePkPts(3) "
			 "OnUpdateCanPVP(0)"));
	// EventLine leaves out who raised an event, so the object is checked on its own: it has to be
	// the sender's controller.
	for (const FRecordedEvent& Event : Events.GetEvents())
		EXPECT_EQ(Event.Object.Get(), Near);
	EXPECT_TRUE(OwnRecord->ClanTitle.IsEmpty());
}

TEST_F(NearPlayerDiff, HairGoesOnTheSendersHero)
{
	Diff(Code(7).Str("Hair05#0000FF"));
	EXPECT_TEXTEQ(*Record->Hair.ToString(), TEXT("Hair05#0000FF"));
	EXPECT_EQ(NearPawn->HairColor, FColor(0, 0, 255, 255));
	EXPECT_NE(OwnPawn->HairColor, FColor(0, 0, 255, 255));
}

TEST_F(NearPlayerDiff, OwnOnlyCodesAndUnknownSendersAreDropped)
{
	// CBSNotiPDiff acts on these codes for the own player, but from a near player they must change
	// nothing.
	for (BYTE C : {10, 17, 20, 45, 46, 51, 63})
		Diff(Code(C).Int(1).Int(2).Int(3));
	EXPECT_EQ(Record->PlayLevel, 0);
	EXPECT_EQ(Record->HP, 0);
	// Neither 999 nor 0 is filed in the map. Below, the sender is known but its record has no
	// owner, which drops the message as well.
	Diff(Code(21), 999);
	Diff(Code(21), 0);
	Record->Owner = nullptr;
	Diff(Code(21));
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	EXPECT_FALSE(Record->bArm);
	EXPECT_FALSE(OwnRecord->bArm);
}

TEST_F(NearPlayerDiff, AWornItemComesAndGoesBySlot)
{
	Diff(PutOn(4, "Cap"));
	ASSERT_EQ(Record->WornItems->Items.Num(), 1);
	UZorvanthaItem* Cap = Record->WornItems->FindItem(4);
	ASSERT_NE(Cap, nullptr);
	EXPECT_TEXTEQ(*Cap->ItemName, TEXT("Cap"));
	EXPECT_TEXTEQ(*Cap->ModelName, TEXT("Model"));
	// Kept for the end of the test, where taking the item off must raise the animation event at
	// least once more.
	const INT Anims = Events.Count(ZORVANTHA_SetupBasicAnims);
	EXPECT_GE(Anims, 1) << "a slot other than 2 renews the basic animations";
	Diff(Code(33).Byte(9));
	EXPECT_EQ(Record->WornItems->Items.Num(), 1) << "an empty slot takes nothing off";
	Diff(Code(33).Byte(4));
	EXPECT_EQ(Record->WornItems->FindItem(4), nullptr);
	EXPECT_GT(Events.Count(ZORVANTHA_SetupBasicAnims), Anims);
}

// Slots past the worn set come from the servers: the message goes.
TEST_F(NearPlayerDiff, ASlotOutsideTheWornSetDropsTheMessage)
{
	for (BYTE Slot : {25, 200, 255})
		Diff(PutOn(Slot, "Cap"));
	EXPECT_EQ(Record->WornItems->Items.Num(), 0);
	// Puts a real item on first, so that a take-off with a wrong slot has something to lose.
	Diff(PutOn(3, "Cap"));
	for (BYTE Slot : {25, 255})
		Diff(Code(33).Byte(Slot));
	EXPECT_EQ(Record->WornItems->Items.Num(), 1);
	// The pointer is kept to look at the set after two messages that find the record without one.
	UWornItems* Worn = Record->WornItems;
	Record->WornItems = nullptr;
	Diff(PutOn(5, "Cap"));
	Diff(Code(33).Byte(3));
	Record->WornItems = Worn;
	EXPECT_EQ(Worn->Items.Num(), 1) << "a record without a worn set is left alone";
}
