// The environment of the world: the game time split into the calendar, and for each hour
// of the day the look of fog, sky, ambient and sun light, applied through the engine's
// console and the sky's colour modifiers and blended from hour to hour. And the music
// player, which picks the hour's song, and the movie player.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

// The look of one hour. Colours are sent as R, G, B.
struct ZORVANTHA_API FEnvironmentBlendingParam
{
	FLOAT FogStart = 0.f;
	FLOAT FogEnd = 0.f;
	FColor FogColor;
	FColor CloudColor;
	FColor AtomoColor;
	FColor HazeRingColor;
	BITFIELD bNoBlending : 1 = 0; // no blend into this entry: it waits for the next one
	BITFIELD bUnusedFlag : 1 = 0;
	BITFIELD bNight : 1 = 0;
	FColor AmbientColor;
	FColor SunColor;
	BYTE BrightnessFactor = 0;

	friend FArchive& operator<<(FArchive& Ar, FEnvironmentBlendingParam& P);
};

class ZORVANTHA_API AEnvironment : public AActor
{
	DECLARE_CLASS(AEnvironment, AActor, CLASS_Config, Zorvantha)

public:
	AEnvironment() = default;

	enum
	{
		HOURS_PER_DAY = 24,
		DAYS_PER_MONTH = 30,
		MONTHS_PER_YEAR = 12,
		// What a blend covers (BlendMask); sun colour and brightness always blend.
		BLEND_FogDistance = 1,
		BLEND_FogColor = 2,
		BLEND_Sky = 4,
		BLEND_All = 0xFFFF,
	};

	// The sky package's colour modifiers, found by name (null: none).
	UColorModifier* CloudModifier = nullptr;
	UColorModifier* AtomoModifier = nullptr;
	UColorModifier* HazeRingModifier = nullptr;
	// Game hours since the calendar began, and their split (first year, month and day 1).
	INT GameTime = 0;
	INT Year = 0;
	INT Month = 0;
	INT Day = 0;
	INT Hour = 0;
	// One entry per hour of the day; from the level.
	FEnvironmentBlendingParam Hours[HOURS_PER_DAY];
	FEnvironmentBlendingParam CurrentParam;
	FEnvironmentBlendingParam SourceParam;
	FEnvironmentBlendingParam TargetParam;
	INT BlendMask = 0;
	BITFIELD bBlending : 1 = 0;
	// appSeconds at the blend's start, and how long a blend takes.
	FLOAT BlendStart = 0.f;
	FLOAT BlendTime = 0.f;
	// Blend to CustomParam instead of the hour's entry.
	BITFIELD bUseCustom : 1 = 0;
	FEnvironmentBlendingParam CustomParam;

	// Binds the sky modifiers and, for a game time of 0 or more, applies that hour at once.
	void InitEnvironment(INT InGameTime);
	// Sets and splits the game time and blends to its hour; a negative time changes nothing.
	void SetGameTime(INT InGameTime);
	// Starts a blend to the current hour's entry (or the custom one) over BlendTime.
	void BlendEnvironment(DWORD Mask);
	// One frame of a running blend; the time comes from appSeconds, not from the argument.
	void TickEnvironment(FLOAT Time);
	// Splits GameTime into year, month, day and hour.
	void SplitGameTime();

	void Serialize(FArchive& Ar) override;

	DECLARE_FUNCTION(execBlendEnvironment);

private:
	// The current hour's entry (null for an hour outside the day), and what a blend heads
	// for: the custom entry or the hour's.
	const FEnvironmentBlendingParam* HourParam() const;
	const FEnvironmentBlendingParam* Destination() const;
	void BlendSky(UColorModifier* Modifier, const FColor& From, const FColor& To, FLOAT Alpha);
};

class ZORVANTHA_API AMusicPlayer : public AActor
{
	DECLARE_CLASS(AMusicPlayer, AActor, 0, Zorvantha)

public:
	AMusicPlayer() = default;

	// Songs of the day hours 6 .. 20 and of the night hours 0 .. 5 and 21 .. 23.
	TArray<FString> DayMusic;
	TArray<FString> NightMusic;
	// The file name of the song last started, extension included.
	FString CurrentSong;

	// Replaces both lists with copies of Day and Night.
	void UpdateMusic(const TArray<FString>& Day, const TArray<FString>& Night);
	// Starts a song of the list of the game hour, fading the old one out, unless it is the
	// song already playing or music is switched off.
	void PlayMusic(INT Hour);
	// Fades the song last started out.
	void StopMusic();
};

// The handle of the song last started (0: none was, or its start failed).
ZORVANTHA_API extern INT GMusicHandle;

// Whether a song name may go to the audio device: no path separators, drive or parent
// references and no control characters.
ZORVANTHA_API UBOOL ZOR_IsPlainSongName(const FString& Song);

class ZORVANTHA_API AMoviePlayer : public AActor
{
	DECLARE_CLASS(AMoviePlayer, AActor, 0, Zorvantha)

public:
	AMoviePlayer() = default;

	FString MovieText;
	BITFIELD bMovieFlag : 1 = 0;

	DECLARE_FUNCTION(execStopMovie);
	DECLARE_FUNCTION(execPlayMovie);
};
