/*
 * Checks what destroying a server record does to GServerInfoMap. An entry goes only while it still
 * points to the destroyed record, so replaced or unlisted records leave the other entries alone.
 */
#include "Support/WorldFixture.h"

namespace
{
	class ServerInfo : public FWorldTest
	{
	protected:
		// Destroys a record as the level and its owner do.
		void DestroyRecord(AServerInfo* Record)
		{
			Level->DestroyActor(Record);
			Record->ConditionalDestroy();
		}
	};
}

TEST_F(ServerInfo, ANewerRecordOfTheSameIdKeepsItsEntry)
{
	auto* First = Spawn<AModelServerInfo>();
	auto* Second = Spawn<APlayerServerInfo>();
	First->ServerId = Second->ServerId = 31;
	GServerInfoMap.Set(31, First);
	GServerInfoMap.Set(31, Second);
	EXPECT_EQ(GServerInfoMap.Num(), 1);
	// First still carries id 31, but the entry now points to Second. Removal by id alone would
	// lose the live record.
	DestroyRecord(First);
	EXPECT_EQ(GServerInfoMap.FindRef(31), Second);
	DestroyRecord(Second);
	EXPECT_EQ(GServerInfoMap.Find(31), nullptr);
	EXPECT_EQ(GServerInfoMap.Num(), 0);
}

TEST_F(ServerInfo, DestroyingTheOnlyRecordEmptiesTheMap)
{
	auto* Record = Spawn<AModelServerInfo>();
	Record->ServerId = 8;
	GServerInfoMap.Set(8, Record);
	auto* Other = Spawn<AModelServerInfo>();
	Other->ServerId = 9;
	DestroyRecord(Record);
	EXPECT_EQ(GServerInfoMap.Num(), 0);
	DestroyRecord(Other);
	EXPECT_EQ(GServerInfoMap.Num(), 0);
}

TEST_F(ServerInfo, TheOwnRecordIsNotInTheMap)
{
	OwnRecord->ServerId = 1234;
	auto* Near = Spawn<APlayerServerInfo>();
	Near->ServerId = 77;
	GServerInfoMap.Set(77, Near);
	EXPECT_EQ(GServerInfoMap.Find(1234), nullptr);
	// Its id was never entered, so the entry for 77 must survive.
	DestroyRecord(OwnRecord);
	EXPECT_EQ(GServerInfoMap.FindRef(77), Near);
}
