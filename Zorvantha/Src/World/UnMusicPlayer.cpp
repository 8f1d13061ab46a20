// The music player: the song of the game hour from the day or night list, started through
// the engine's audio with a two-second fade; and the movie player, whose natives do nothing.
#include "World/AEnvironment.h"

IMPLEMENT_CLASS(AMusicPlayer)
IMPLEMENT_CLASS(AMoviePlayer)
IMPLEMENT_FUNCTION(AMoviePlayer, -1, execStopMovie)
IMPLEMENT_FUNCTION(AMoviePlayer, -1, execPlayMovie)

INT GMusicHandle = 0;

namespace
{
	const FLOAT MusicFadeSeconds = 2.f;

	UBOOL IsNightHour(INT Hour)
	{
		return (Hour >= 0 && Hour <= 5) || (Hour >= 21 && Hour <= 23);
	}

	UBOOL IsDayHour(INT Hour)
	{
		return Hour >= 6 && Hour <= 20;
	}

	const FString& PickSong(const TArray<FString>& Songs)
	{
		return Songs(appRand() % Songs.Num());
	}
}

UBOOL ZOR_IsPlainSongName(const FString& Song)
{
	for (INT i = 0; i < Song.Len(); i++)
	{
		const TCHAR C = (*Song)[i];
		if (C == '/' || C == '\\' || C == ':' || C < 0x20 || C == 0x7F)
			return 0;
		if (C == '.' && i + 1 < Song.Len() && (*Song)[i + 1] == '.')
			return 0;
	}
	return 1;
}

void AMusicPlayer::UpdateMusic(const TArray<FString>& Day, const TArray<FString>& Night)
{
	guard(AMusicPlayer::UpdateMusic);
	DayMusic.Empty();
	NightMusic.Empty();
	for (const FString& Song : Day)
		DayMusic.AddItem(Song);
	for (const FString& Song : Night)
		NightMusic.AddItem(Song);
	unguard;
}

void AMusicPlayer::PlayMusic(INT Hour)
{
	guard(AMusicPlayer::PlayMusic);
	if (GMusicHandle != 0 && !DayMusic.Num() && !NightMusic.Num())
	{
		StopMusic();
		return;
	}
	FString Song;
	if (NightMusic.Num() && IsNightHour(Hour))
		Song = PickSong(NightMusic);
	else if (DayMusic.Num() && IsDayHour(Hour))
		Song = PickSong(DayMusic);
	UEngine* Engine = XLevel ? XLevel->Engine : nullptr;
	UAudioSubsystem* Audio = Engine ? Engine->Audio : nullptr;
	// The name comes from the server: nothing that reaches outside the music folder.
	if (Song.IsEmpty() || !Audio || !ZOR_IsPlainSongName(Song))
		return;
	Song += TEXT(".ogg");
	if (Song == CurrentSong)
		return;
	StopMusic();
	// Not every option set knows the key; music is on unless it says otherwise.
	INT ListenMusic = 1;
	if (Engine->ClientOption)
		Engine->ClientOption->GetOption(TEXT("ListenMusic"), ListenMusic);
	if (ListenMusic == 0)
		return;
	GMusicHandle = Audio->PlayMusic(Song, MusicFadeSeconds);
	if (GMusicHandle != 0)
		CurrentSong = Song;
	unguard;
}

void AMusicPlayer::StopMusic()
{
	guard(AMusicPlayer::StopMusic);
	UAudioSubsystem* Audio = XLevel && XLevel->Engine ? XLevel->Engine->Audio : nullptr;
	if (Audio && GMusicHandle > 0)
		Audio->StopMusic(GMusicHandle, MusicFadeSeconds);
	unguard;
}

void AMoviePlayer::execPlayMovie(FFrame& Stack, RESULT_DECL)
{
	(void)Result;
	P_FINISH;
}

void AMoviePlayer::execStopMovie(FFrame& Stack, RESULT_DECL)
{
	(void)Result;
	P_FINISH;
}
