/*
 * Sends the own player's full record (3003) to CBSNotiPlrInfo and checks the record, pet and pet
 * bag it builds, and how the next record frees the ones before. The new record waits on the
 * interface as PlayerInfo and PetInfo; the controller keeps its old one until the world starts. A
 * final test covers the skill assignment (3505), which goes to the record the controller holds.
 */
#include "Handlers/OwnPlayerFixture.h"
#include "Support/PlayerRecords.h"

using namespace ZorTest;

namespace
{
	class OwnPlayerRecord : public FOwnPlayerTest
	{
	protected:
		// The own record, optionally a pet, a pet bag of Items items and the two values.
		static FMessageBuilder Body(bool bPet, int32_t Items = 1, const FPlayerRecord& Record = FPlayerRecord())
		{
			// The order is the one the handler reads in: player, pet flag, the pet's values if the
			// flag is set, bag, and two closing numbers. The bag follows with or without a pet.
			FMessageBuilder B(3003);
			AppendFullPlayer(B, Record);
			B.Bool(bPet);
			if (bPet)
				B.Str("puppy_brown")
					.Str("t1")
					.Int(1)
					.Int(2)
					.Int(3)
					.Bool(true)
					.Int(4)
					.Int(5)
					.Int(6)
					.Int(7)
					.Str("t2")
					.Int(8)
					.Int(9)
					.Int(10)
					.Int(11)
					.Int(12);
			B.Int(21);
			AppendBag(B, 22, Items, FItemRecord());
			B.Int(81).Int(91);
			return B;
		}
		void PlayerInfo(const FMessageBuilder& B, INT OccupantId = 0)
		{
			Handle(&UZorNetInterface::CBSNotiPlrInfo, B, OccupantId);
		}
	};
}

TEST_F(OwnPlayerRecord, ARecordItsPetAndThePetBagComeInTheDriversLevel)
{
	PlayerInfo(Body(true, 2), 1234);
	APlayerServerInfo* Record = Interface->PlayerInfo;
	ASSERT_NE(Record, nullptr);
	EXPECT_EQ(Record->XLevel, Level);
	EXPECT_TEXTEQ(*Record->PlayerName.ToString(), TEXT("Aria"));
	EXPECT_EQ(Record->PlayLevel, 42);
	EXPECT_EQ(Record->ServerId, 1234) << "the occupant id the caller gives";
	APetServerInfo* Pet = Cast<APetServerInfo>(Interface->PetInfo);
	ASSERT_NE(Pet, nullptr);
	EXPECT_TEXTEQ(*Pet->PetModel, TEXT("Puppy"));
	// The pet's numbers run from 1 to 12 in the body, so index 11 holding 12 shows that none was
	// skipped or read twice.
	EXPECT_EQ(Pet->PetValue(11), 12);
	ASSERT_NE(Record->PetInventory, nullptr);
	// 21 stands in front of the bag and 22 is the bag's own leading value.
	EXPECT_EQ(Record->PetInventory->PetValue1, 21);
	EXPECT_EQ(Record->PetInventory->PetValue2, 22);
	EXPECT_EQ(Record->PetInventory->Items.Num(), 2);
	EXPECT_EQ(Record->InfoValue8, 81);
	EXPECT_EQ(Record->InfoValue9, 91);
	EXPECT_EQ(Controller->PSI, OwnRecord) << "the controller gets the record when the world starts";
}

TEST_F(OwnPlayerRecord, WithoutAPetTheBagFollowsTheFlag)
{
	PlayerInfo(Body(false, 0));
	ASSERT_NE(Interface->PlayerInfo, nullptr);
	// The bag is still read from its right place: 22 and 91 come out although the pet's values are
	// left out.
	EXPECT_EQ(Interface->PetInfo, nullptr);
	EXPECT_EQ(Interface->PlayerInfo->ServerId, 0);
	EXPECT_EQ(Interface->PlayerInfo->PetInventory->PetValue2, 22);
	EXPECT_EQ(Interface->PlayerInfo->InfoValue9, 91);
}

TEST_F(OwnPlayerRecord, AShortBodyReadsPastTheEndValues)
{
	// All four cuts fall before the pet flag, so the flag and everything behind it are read past
	// the end.
	for (INT Cut : {0, 1, 40, 200})
	{
		auto Data = Body(true).MakeCut(Cut);
		Interface->CBSNotiPlrInfo(Data.get(), 0);
		ASSERT_NE(Interface->PlayerInfo, nullptr);
		EXPECT_EQ(Interface->PlayerInfo->InfoValue8, 2147483647) << Cut;
		EXPECT_EQ(Interface->PetInfo, nullptr) << "the flag reads false past the end";
	}
	Interface->CBSNotiPlrInfo(nullptr, 0);
	EXPECT_NE(Interface->PlayerInfo, nullptr);
}

TEST_F(OwnPlayerRecord, WithoutTheDriversLevelNoRecordIsMade)
{
	// Two ways to have no level: a driver without one, and no driver. A record cannot be spawned
	// in either case.
	Driver->Level = nullptr;
	PlayerInfo(Body(true));
	EXPECT_EQ(Interface->PlayerInfo, nullptr);
	EXPECT_EQ(Interface->PetInfo, nullptr);
	Interface->Driver = nullptr;
	PlayerInfo(Body(true));
	EXPECT_EQ(Interface->PlayerInfo, nullptr);
}

// A record the next 3003 replaces would stay a level actor for good, with its bags.
TEST_F(OwnPlayerRecord, TheNextRecordFreesTheOldOwnAndPetRecords)
{
	PlayerInfo(Body(true));
	// Handles and not plain pointers, because a handle can still be asked about an object once it
	// is freed.
	const FObjectHandle OldRecord(Interface->PlayerInfo), OldPet(Interface->PetInfo);
	const FObjectHandle OldBag(Interface->PlayerInfo->PetInventory);
	// Binds both by hand, as the world's start would, so that the test can see the controller let
	// go of them.
	Controller->PSI = Interface->PlayerInfo;
	Controller->PetInfo = Cast<APetServerInfo>(Interface->PetInfo);

	PlayerInfo(Body(false));
	EXPECT_FALSE(OldRecord.IsValid());
	EXPECT_FALSE(OldPet.IsValid());
	EXPECT_FALSE(OldBag.IsValid()) << "the pet bag goes with its record";
	EXPECT_EQ(Controller->PSI, nullptr) << "the controller lets go until the world binds the new one";
	EXPECT_EQ(Controller->PetInfo, nullptr);
	ASSERT_NE(Interface->PlayerInfo, nullptr);
	EXPECT_TRUE(FObjectHandle(Interface->PlayerInfo).IsValid());
	EXPECT_EQ(Interface->PetInfo, nullptr);
	// Only what an earlier 3003 made is freed; the fixture's own record is not among that.
	EXPECT_TRUE(FObjectHandle(OwnRecord).IsValid()) << "a record made elsewhere stays";
}

TEST_F(OwnPlayerRecord, ARecordFreedMeanwhileIsNotTouchedAgain)
{
	PlayerInfo(Body(true));
	// The interface still holds this address after the object is gone, so the next message has to
	// notice that before it frees the old record.
	APlayerServerInfo* Old = Interface->PlayerInfo;
	const FObjectHandle OldRecord(Old);
	// As a tile's teardown frees its actors.
	Level->DestroyActor(Old);
	// The level has to drop the destroyed actor before the object itself is unloaded.
	Level->ForgetDestroyed(Old);
	UObject::ZOR_UnloadObject(Old);
	ASSERT_FALSE(OldRecord.IsValid());
	PlayerInfo(Body(false));
	EXPECT_NE(Interface->PlayerInfo, nullptr);
}

TEST_F(OwnPlayerRecord, TheSkillAssignmentGoesToTheOwnController)
{
	const FMessageBuilder B = FMessageBuilder(3505).Byte(1).Str("Slash").Int(3).Int(4);
	// The occupant id 99 belongs to no record here, and the assignment still lands on the own one.
	Handle(&UZorNetInterface::CBSNotiSkillAssign, B, 99);
	// The byte 1 in the body is the index the name is stored under.
	EXPECT_TEXTEQ(*OwnRecord->AssignedSkillNames[1], TEXT("Slash"));
	EXPECT_EQ(OwnRecord->Diff46Values[3], 4);
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_AssignSkill), 1);
	// The same body is sent again without a controller, and the count must stay at 1.
	Interface->SetController(nullptr);
	Handle(&UZorNetInterface::CBSNotiSkillAssign, B);
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_AssignSkill), 1) << "no controller, nothing read";
}
