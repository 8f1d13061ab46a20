// UAudioSubsystem: the sound device, recording what it is asked to do.
#pragma once

#include "Platform/EngineTypes.h"

// A sound effect: its file type and bytes, as a package stores them.
class ENGINE_API USound : public UObject
{
	DECLARE_CLASS(USound, UObject, 0, Engine)

public:
	USound() = default;

	FName FileType;
	TArray<BYTE> Data;
	// Seconds; 0 when not known.
	FLOAT Duration = 0.f;

	void Serialize(FArchive& Ar) override;
};

class ENGINE_API UAudioSubsystem : public USubsystem
{
	DECLARE_CLASS(UAudioSubsystem, USubsystem, CLASS_Transient | CLASS_Config, Engine)

public:
	UAudioSubsystem() = default;

	UViewport* Viewport = nullptr;
	FLOAT MusicVolume = 0.8f;
	FLOAT SoundVolume = 0.8f;
	// Every call, in order ("SetViewport Viewport0", "CleanUp", "Update", ...).
	TArray<FString> Calls;

	virtual UBOOL Init();
	virtual void SetViewport(UViewport* InViewport);
	UViewport* GetViewport() const { return Viewport; }
	virtual void Update();
	virtual void CleanUp();
	// Stops Sound (null: every sound) that Actor plays; counted, not recorded in Calls (a
	// tile's teardown stops every actor's sounds).
	virtual void StopSound(AActor* Actor, UObject* Sound = nullptr);
	INT SoundsStopped = 0;
	// Starts streaming a song, fading it in over FadeInTime; its handle, 0 when it could
	// not start. Recorded ("PlayMusic Song.ogg 2.000000"); the handle is the first of
	// MusicAnswers (taken off), or the next of 1, 2, 3 ... when none is set.
	virtual INT PlayMusic(const FString& Song, FLOAT FadeInTime);
	// Fades out the song of Handle over FadeOutTime; recorded ("StopMusic 1 2.000000").
	virtual void StopMusic(INT Handle, FLOAT FadeOutTime);
	TArray<INT> MusicAnswers;
	// Plays Sound on Actor at Location; recorded ("PlaySound Actor Sound 5.000000 128.000000
	// 1.000000 0 0.000000"); 1 when it plays (always here).
	virtual UBOOL PlaySound(AActor* Actor, INT Id, USound* Sound, FVector Location, FLOAT Volume, FLOAT Radius,
		FLOAT Pitch, INT Flags, FLOAT Duration);
	INT MusicHandlesGiven = 0;
	// SETMUSICVOLUME, SETSOUNDVOLUME, GETMUSICVOLUME and GETSOUNDVOLUME, each recorded
	// ("SetMusicVolume 0.500000", "GetMusicVolume"). A getter answers its volume ("%f"), or the
	// text a test put in MusicVolumeAnswer / SoundVolumeAnswer.
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	FString MusicVolumeAnswer;
	FString SoundVolumeAnswer;
	void Destroy() override;
};
