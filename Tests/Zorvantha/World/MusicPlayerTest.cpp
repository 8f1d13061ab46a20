// The music player: the hour's list, a song started once, music switched off, both lists
// emptied, failed starts, names that must not reach the audio device; the movie player.
#include "ScopedGlobals.h"
#include "Support/WorldFixture.h"

namespace
{
	// Draws in a fixed order.
	class FFixedDraws : public FRandomSource
	{
	public:
		// Consumed from the front. Once it is empty, draws come out as 0, so a test that queues
		// nothing gets the first song of the hour's list.
		TArray<INT> Draws;
		INT Next() override
		{
			const INT Draw = Draws.Num() ? Draws(0) : 0;
			if (Draws.Num())
				Draws.Remove(0);
			return Draw;
		}
	};

	// Options that know the key ListenMusic when Listen is set.
	class UMusicOption : public UClientOption
	{
		DECLARE_CLASS(UMusicOption, UClientOption, 0, ZorvanthaTests)

	public:
		UMusicOption() = default;
		// Negative means the key is unknown: GetOption then leaves Value as the caller set it, and
		// the player falls back to its own default.
		INT Listen = -1;
		void GetOption(const TCHAR* Name, INT& Value) override
		{
			if (Listen >= 0 && appStricmp(Name, TEXT("ListenMusic")) == 0)
				Value = Listen;
		}
	};
	IMPLEMENT_CLASS(UMusicOption)

	class MusicPlayer : public FWorldTest
	{
	protected:
		UGameEngine* Engine = nullptr;
		UAudioSubsystem* Audio = nullptr;
		UMusicOption* Option = nullptr;
		AMusicPlayer* Player = nullptr;
		FFixedDraws Draws;

		void SetUp() override
		{
			FWorldTest::SetUp();
			Engine = ConstructObject<UGameEngine>();
			Level->Engine = Engine;
			Audio = ConstructObject<UAudioSubsystem>();
			Engine->Audio = Audio;
			Option = ConstructObject<UMusicOption>();
			Engine->ClientOption = Option;
			Player = Spawn<AMusicPlayer>();
			// Two day songs and three night songs: the different lengths make a draw land
			// differently in each list, which the hour cases rely on.
			Player->UpdateMusic({TEXT("Sunrise"), TEXT("Meadow")}, {TEXT("Owl"), TEXT("Frost"), TEXT("Embers")});
		}
		// The engine lets go of the audio and option objects before they are destroyed, so it
		// holds no pointer to a freed object during the base teardown.
		void TearDown() override
		{
			Engine->Audio = nullptr;
			Engine->ClientOption = nullptr;
			DestroyObject(Audio);
			DestroyObject(Option);
			GGameEngine = nullptr;
			FWorldTest::TearDown();
		}
		// Hands over the calls recorded since the last take and empties the record, so each
		// expectation sees only what its own steps caused.
		TArray<FString> TakeCalls()
		{
			TArray<FString> Calls = Audio->Calls;
			Audio->Calls.Empty();
			return Calls;
		}

	private:
		TGuardValue<INT> HandleGuard{GMusicHandle, 0};
		// Declared after Draws, so it is destroyed first: the random source is uninstalled while
		// the object it points at still exists.
		TScopedInstall<FRandomSource> DrawGuard{appSetRandomSource, &Draws};
	};
}

TEST_F(MusicPlayer, EachHourTakesItsOwnListAndNeverTheOther)
{
	// Hours 6 to 20 use the day list, 0 to 5 and 21 to 23 the night list, and 24 and -1 neither.
	// The draw is taken modulo the list's length: at hour 5, draw 5 of three songs gives 5 % 3 =
	// 2, Embers; at hour 20, draw 2 of two songs gives 0, Sunrise.
	struct FCase
	{
		INT Hour;
		INT Draw;
		const TCHAR* Started; // null: nothing starts
	} Cases[] = {
		{0, 0, TEXT("Owl.ogg")},
		{5, 5, TEXT("Embers.ogg")},
		{6, 1, TEXT("Meadow.ogg")},
		{20, 2, TEXT("Sunrise.ogg")},
		{21, 4, TEXT("Frost.ogg")},
		{23, 3, TEXT("Owl.ogg")},
		{24, 0, nullptr},
		{-1, 0, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// Both must be reset for each case: a song equal to the current one would not start again,
		// and a handle left from the case before would put a StopMusic in front of the expected
		// call.
		Player->CurrentSong.Empty();
		GMusicHandle = 0;
		Draws.Draws = {Case.Draw};
		Player->PlayMusic(Case.Hour);
		const TArray<FString> Calls = TakeCalls();
		if (!Case.Started)
		{
			EXPECT_EQ(Calls.Num(), 0) << Case.Hour;
			continue;
		}
		EXPECT_EQ(Calls, (TArray<FString>{FString::Printf(TEXT("PlayMusic %s 2.000000"), Case.Started)})) << Case.Hour;
		EXPECT_EQ(Player->CurrentSong, Case.Started);
		EXPECT_NE(GMusicHandle, 0);
	}

	// A night hour with no night songs does not borrow the day's; the song goes on.
	Player->UpdateMusic({TEXT("Sunrise")}, {});
	Player->PlayMusic(3);
	EXPECT_EQ(TakeCalls().Num(), 0);
	Player->UpdateMusic({}, {TEXT("Owl")});
	// The mirror case: hour 12 belongs to the day list, which is now empty while the night list
	// has a song.
	Player->PlayMusic(12);
	EXPECT_EQ(TakeCalls().Num(), 0);
}

TEST_F(MusicPlayer, TheSameSongTwiceStartsOnceAndAnotherFadesTheFirstOut)
{
	Player->PlayMusic(8);
	Player->PlayMusic(8);
	// Puts the current name in capitals by hand. The next draw is again 0, Sunrise.ogg, so a
	// comparison that minded case would start it a second time.
	Player->CurrentSong = TEXT("SUNRISE.OGG");
	Player->PlayMusic(9);
	EXPECT_EQ(TakeCalls(), (TArray<FString>{TEXT("PlayMusic Sunrise.ogg 2.000000")})) << "case does not matter";

	Draws.Draws = {1};
	Player->PlayMusic(10);
	// The stop names handle 1, given by the first start, and comes before the new start. The new
	// start then stores handle 2.
	EXPECT_EQ(TakeCalls(), (TArray<FString>{TEXT("StopMusic 1 2.000000"), TEXT("PlayMusic Meadow.ogg 2.000000")}));
	EXPECT_EQ(GMusicHandle, 2);
}

TEST_F(MusicPlayer, WithListenMusicOffTheOldSongFadesAndNothingStarts)
{
	Player->PlayMusic(8);
	TakeCalls();
	Option->Listen = 0;
	Draws.Draws = {1};
	Player->PlayMusic(9);
	EXPECT_EQ(TakeCalls(), (TArray<FString>{TEXT("StopMusic 1 2.000000")}));
	// Song and handle stay as they were although the fade was asked for. Because the name is still
	// Sunrise, drawing Meadow after the option is switched on again counts as a change and starts.
	EXPECT_EQ(Player->CurrentSong, TEXT("Sunrise.ogg"));
	EXPECT_EQ(GMusicHandle, 1);

	Option->Listen = 1;
	Draws.Draws = {1};
	Player->PlayMusic(9);
	EXPECT_EQ(TakeCalls().Last(), TEXT("PlayMusic Meadow.ogg 2.000000"));
}

TEST_F(MusicPlayer, BothListsEmptyFadeOutWhatWasStarted)
{
	Player->UpdateMusic({}, {});
	Player->PlayMusic(8);
	EXPECT_EQ(TakeCalls().Num(), 0) << "nothing was started";

	// Set by hand, since with both lists empty no song can start and give a handle. Any handle
	// other than 0 is enough to bring the stop.
	GMusicHandle = 4;
	Player->PlayMusic(8);
	EXPECT_EQ(TakeCalls(), (TArray<FString>{TEXT("StopMusic 4 2.000000")}));
	EXPECT_EQ(GMusicHandle, 4) << "a stop changes neither handle nor song";
}

TEST_F(MusicPlayer, AFailedStartKeepsTheSongNameAndStopsNothingLater)
{
	Player->PlayMusic(8);
	// The next start answers 0, which is stored as the handle, while the song name stays Sunrise.
	// The second try at Meadow is therefore still a change of song, and with handle 0 it sends no
	// StopMusic first.
	Audio->MusicAnswers = {0};
	Draws.Draws = {1};
	Player->PlayMusic(9);
	EXPECT_EQ(GMusicHandle, 0);
	EXPECT_EQ(Player->CurrentSong, TEXT("Sunrise.ogg"));
	TakeCalls();
	Draws.Draws = {1};
	Player->PlayMusic(9);
	EXPECT_EQ(TakeCalls(), (TArray<FString>{TEXT("PlayMusic Meadow.ogg 2.000000")})) << "no handle to stop";
}

TEST_F(MusicPlayer, WithoutAudioNothingPlaysOrStops)
{
	Engine->Audio = nullptr;
	// A handle that would bring a StopMusic if there were audio, so the empty call list covers
	// stopping as well as starting.
	GMusicHandle = 3;
	Player->PlayMusic(8);
	Player->StopMusic();
	Engine->Audio = Audio;
	EXPECT_EQ(TakeCalls().Num(), 0);
	EXPECT_EQ(Player->CurrentSong, TEXT(""));
}

TEST_F(MusicPlayer, SongNamesThatReachOutsideTheMusicFolderAreNotStarted)
{
	// Letters, digits, a hyphen, an underscore and a single dot pass. Slashes of either kind, a
	// colon, two dots in a row and control characters are refused.
	struct FCase
	{
		const TCHAR* Song;
		UBOOL bStarts;
	} Cases[] = {
		{TEXT("Field-2_b"), 1},
		{TEXT("Field.Night"), 1},
		{TEXT("../Secret"), 0},
		{TEXT("Music/Field"), 0},
		{TEXT("Music\\Field"), 0},
		{TEXT("C:Field"), 0},
		{TEXT("Field..x"), 0},
		{TEXT("Field\x01"), 0},
		{TEXT("Field\t"), 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ZOR_IsPlainSongName(Case.Song), Case.bStarts) << appToUtf8(Case.Song);
		Player->UpdateMusic({Case.Song}, {});
		Player->CurrentSong.Empty();
		Player->PlayMusic(12);
		const TArray<FString> Calls = TakeCalls();
		// Looks at the last call only, because a song started by an earlier case leaves a handle
		// whose StopMusic may come first. InStr must be 0, so the call has to begin with
		// PlayMusic.
		EXPECT_EQ(Calls.Num() > 0 && Calls.Last().InStr(TEXT("PlayMusic")) == 0, Case.bStarts) << appToUtf8(Case.Song);
	}
}

TEST_F(MusicPlayer, UpdateMusicReplacesBothListsAndTheMovieNativesDoNothing)
{
	Player->UpdateMusic({TEXT("A")}, {});
	EXPECT_EQ(Player->DayMusic, (TArray<FString>{TEXT("A")}));
	EXPECT_EQ(Player->NightMusic.Num(), 0);

	AMoviePlayer* Movie = Spawn<AMoviePlayer>();
	// Called by name with no parameters, as a script would reach them; neither may touch the audio
	// device.
	appCallNative(Movie, TEXT("PlayMovie"), {});
	appCallNative(Movie, TEXT("StopMovie"), {});
	EXPECT_EQ(TakeCalls().Num(), 0);
}
