// The game-time and music bodies: whole, cut, ignored, and counts the body cannot hold.
#include "World/GameManagerFixture.h"
#include "Support/MessageBuilder.h"
#include "Utf16Printers.h"

#include <limits>

using ZorTest::FMessageBuilder;

namespace
{
	class GameManagerBodies : public FGameManagerTest
	{
	protected:
		UAudioSubsystem* Audio = nullptr;

		void SetUp() override
		{
			FGameManagerTest::SetUp();
			Audio = ConstructObject<UAudioSubsystem>();
			Engine->Audio = Audio;
			Manager->Environment = Environments[0];
			Environments[0]->InitEnvironment(12);
			// Reset comes last, so lines written during the set-up do not count in a test's log.
			Log.Reset();
		}
		void TearDown() override
		{
			// Cleared before the base class tears down, while Engine can still be written to.
			Engine->Audio = nullptr;
			FGameManagerTest::TearDown();
		}
		// Runs Reader over Body (behind its id, cut to Cut field bytes unless Cut is
		// negative); the reader's cursor afterwards.
		INT Read(const FMessageBuilder& Body, INT Cut, void (AGameManager::*Reader)(InPMsg*))
		{
			// Data owns the bytes and must outlive Msg, which gets only the raw pointer.
			std::unique_ptr<AppData> Data = Cut < 0 ? Body.Make() : Body.MakeCut(Cut);
			InPMsg Msg(Data.get());
			AGameManager* Target = Manager;
			(Target->*Reader)(&Msg);
			return Msg.Cursor;
		}
		INT LenzFlare() const
		{
			const FRecordedEvent* Event = Events.FindLast(ZORVANTHA_SpawnLenzFlare);
			// -1 means that no event came, or one without parameters, which keeps it apart from
			// the times the tests send.
			return Event && Event->Params.Num() ? Event->Params(0).Value.Int : -1;
		}
		static FMessageBuilder Songs(std::initializer_list<const char*> Day, std::initializer_list<const char*> Night)
		{
			// The body holds the day count and the day songs, then the night count and the night
			// songs. The reader depends on this order, as nothing else marks where one list ends.
			FMessageBuilder Body(22001);
			Body.Int((int32_t)Day.size());
			for (const char* Song : Day)
				Body.Str(Song);
			Body.Int((int32_t)Night.size());
			for (const char* Song : Night)
				Body.Str(Song);
			return Body;
		}
	};
}

TEST_F(GameManagerBodies, AGameTimeBlendsOverTwentySecondsAndRaisesTheLensFlare)
{
	// A value other than 20 is set first, so the 20 below can only come from the reader. The
	// cursor of 4 is the one 32-bit time it consumed.
	Environments[0]->BlendTime = 3.f;
	EXPECT_EQ(Read(FMessageBuilder(3450).Int(365), -1, &AGameManager::SerializeFromTime), 4);
	EXPECT_EQ(Environments[0]->GameTime, 365);
	EXPECT_EQ(Environments[0]->BlendTime, 20.f);
	EXPECT_EQ(LenzFlare(), 365);
}

TEST_F(GameManagerBodies, ACutGameTimeReadsAsThePastTheEndValue)
{
	// With 0 or 3 of the 4 bytes left the time cannot be read whole; no part of it is used, and
	// the largest INT reaches both the environment and the event.
	for (INT Cut : {0, 3})
	{
		Events.Clear();
		Read(FMessageBuilder(3450).Int(365), Cut, &AGameManager::SerializeFromTime);
		EXPECT_EQ(Environments[0]->GameTime, std::numeric_limits<INT>::max()) << Cut;
		EXPECT_EQ(LenzFlare(), std::numeric_limits<INT>::max()) << Cut;
	}
}

TEST_F(GameManagerBodies, IgnoredGameTimesAreStillConsumed)
{
	Manager->bNoTimeUpdate = 1;
	Environments[0]->BlendTime = 3.f;
	// The cursor still moves by 4 although nothing changes, so whatever reads on from the message
	// starts at the right place.
	EXPECT_EQ(Read(FMessageBuilder(3450).Int(365), -1, &AGameManager::SerializeFromTime), 4);
	EXPECT_EQ(Environments[0]->GameTime, 12);
	EXPECT_EQ(Environments[0]->BlendTime, 3.f);
	EXPECT_EQ(Events.Count(ZORVANTHA_SpawnLenzFlare), 0);

	Manager->bNoTimeUpdate = 0;
	Manager->Environment = nullptr;
	EXPECT_EQ(Read(FMessageBuilder(3450).Int(365), -1, &AGameManager::SerializeFromTime), 4);
	EXPECT_EQ(Environments[0]->GameTime, 12);
	EXPECT_EQ(Events.Count(ZORVANTHA_SpawnLenzFlare), 0);
}

TEST_F(GameManagerBodies, AGameTimeWithoutTheOwnControllerSetsTheTimeAndIsARefusal)
{
	Manager->PlayerOwner = nullptr;
	EXPECT_NO_THROW(Read(FMessageBuilder(3450).Int(40), -1, &AGameManager::SerializeFromTime));
	// The time is already set when the missing controller is refused; only the lens flare event is
	// lost.
	EXPECT_EQ(Environments[0]->GameTime, 40);
	EXPECT_TRUE(Log.Contains(TEXT("Assertion failed: PlayerOwner (refused)")));
	EXPECT_EQ(Events.Count(ZORVANTHA_SpawnLenzFlare), 0);
}

TEST_F(GameManagerBodies, MusicListsAreReplacedLoggedAndTheHoursSongStarts)
{
	// Old entries are put in first, so a reader that appended to the lists instead of replacing
	// them would fail the comparisons.
	Music->UpdateMusic({TEXT("Old")}, {TEXT("Older")});
	const FMessageBuilder Body = Songs({"Meadow"}, {"Owl", "Frost"});
	EXPECT_EQ(Read(Body, -1, &AGameManager::SerializeFromBGMInfo), Body.FieldOffset());
	EXPECT_EQ(Joined(Music->DayMusic), Joined(TArray<FString>{TEXT("Meadow")}));
	EXPECT_EQ(Joined(Music->NightMusic), Joined(TArray<FString>{TEXT("Owl"), TEXT("Frost")}));
	EXPECT_EQ(Joined(TakeLog()),
		Joined(TArray<FString>{TEXT("Music Meadow Registered into DayMusic."),
			TEXT("Music Owl Registered into NightMusic"), TEXT("Music Frost Registered into NightMusic")}));
	EXPECT_EQ(Music->CurrentSong, TEXT("Meadow.ogg")) << "hour 12 is a day hour";
}

TEST_F(GameManagerBodies, WithoutEnvironmentNoSongIsChosenAndWithoutPlayerNothingIsRead)
{
	Manager->Environment = nullptr;
	Read(Songs({"Meadow"}, {}), -1, &AGameManager::SerializeFromBGMInfo);
	EXPECT_EQ(Music->DayMusic.Num(), 1);
	EXPECT_TRUE(Music->CurrentSong.IsEmpty());

	Manager->MusicPlayer = nullptr;
	// A cursor of 0 shows that not even the day count was taken from the body.
	EXPECT_EQ(Read(Songs({"Meadow"}, {}), -1, &AGameManager::SerializeFromBGMInfo), 0);
}

TEST_F(GameManagerBodies, CutAndOverstatedMusicBodiesKeepWhatTheyHold)
{
	struct FCase
	{
		const char* What;
		FMessageBuilder Body;
		INT Cut;
		INT Day;
		INT Night;
	};
	// "Meadow" takes 11 bytes and "Sunrise" 12, five more than their letters. With the count's 4
	// bytes the day list ends at 27, a cut at 8 falls inside the first song, and one byte less
	// than the whole spoils the only night song.
	const FMessageBuilder Whole = Songs({"Meadow", "Sunrise"}, {"Owl"});
	const FCase Cases[] = {
		{"empty", Whole, 0, 0, 0},
		{"in the day count", Whole, 2, 0, 0},
		{"inside the first song", Whole, 8, 0, 0},
		{"a song cut short", FMessageBuilder(22001).Int(2).Str("Meadow").Int(50).Bytes("ab"), -1, 1, 0},
		{"after the day list", Whole, 4 + 11 + 12, 2, 0},
		{"inside the night list", Whole, Whole.FieldOffset() - 1, 2, 0},
		{"no songs", Songs({}, {}), -1, 0, 0},
		{"negative counts", FMessageBuilder(22001).Int(-5).Int(-1), -1, 0, 0},
		{"huge counts", FMessageBuilder(22001).Int(0x7FFFFFFF).Str("Meadow").Int(0x7FFFFFFF), -1, 1, 0},
		{"a count past the songs", FMessageBuilder(22001).Int(1000000).Str("A").Str("B"), -1, 2, 0},
		// A song whose count does not fit moves nothing: the list ends there.
		{"a count that does not fit", FMessageBuilder(22001).Int(3).Str("A").Bytes(std::string("\x05\x00", 2)), -1, 1,
			0},
	};
	for (const FCase& Case : Cases)
	{
		// Filled anew for each case, so an expected count of 0 also proves that the old songs are
		// gone.
		Music->UpdateMusic({TEXT("Old")}, {TEXT("Older")});
		EXPECT_NO_THROW(Read(Case.Body, Case.Cut, &AGameManager::SerializeFromBGMInfo)) << Case.What;
		EXPECT_EQ(Music->DayMusic.Num(), Case.Day) << Case.What;
		EXPECT_EQ(Music->NightMusic.Num(), Case.Night) << Case.What;
		// No more room than the body's bytes could hold in songs.
		const INT Bytes = Case.Cut < 0 ? (INT)Case.Body.GetBody().size() - 2 : Case.Cut;
		// A song needs at least 4 bytes, so the space reserved is bound by the body and not by the
		// count it claims. The "huge counts" body has 4 + 11 + 4 = 19 bytes, so there may be room
		// for 4 songs at most, not for 0x7FFFFFFF.
		EXPECT_LE(Music->DayMusic.Num() + Music->DayMusic.GetSlack(), Bytes / 4) << Case.What;
		EXPECT_LE(Music->NightMusic.Num() + Music->NightMusic.GetSlack(), Bytes / 4) << Case.What;
	}
}
