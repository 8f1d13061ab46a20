// The recording audio subsystem.
#include "Engine.h"

// Records audio requests as text rather than playing anything. Nearly every call appends one line
// to Calls in the order received, so the list can be read back as a history; StopSound only raises
// a counter. Exec answers four volume commands and holds both volumes within 0 to 1. Music handles
// and volume replies can be scripted in advance, otherwise they come from the object's own state.
IMPLEMENT_CLASS(USound)
IMPLEMENT_CLASS(UAudioSubsystem)

void USound::Serialize(FArchive& Ar)
{
	guard(USound::Serialize);
	Super::Serialize(Ar);
	Ar << FileType << Data << Duration;
	unguard;
}

UBOOL UAudioSubsystem::PlaySound(AActor* Actor, INT Id, USound* Sound, FVector Location, FLOAT Volume, FLOAT Radius,
	FLOAT Pitch, INT Flags, FLOAT Duration)
{
	(void)Location;
	// The recorded order differs from the parameter order: Id and Flags come after the three
	// floats. Location is left out of the text.
	Calls.AddItem(FString::Printf(TEXT("PlaySound %s %s %f %f %f %d %d %f"), Actor ? Actor->GetName() : TEXT("None"),
		Sound ? Sound->GetPathName() : TEXT("None"), (double)Volume, (double)Radius, (double)Pitch, Id, Flags,
		(double)Duration));
	return 1;
}

UBOOL UAudioSubsystem::Init()
{
	Calls.AddItem(TEXT("Init"));
	return 1;
}

void UAudioSubsystem::SetViewport(UViewport* InViewport)
{
	Viewport = InViewport;
	Calls.AddItem(FString(TEXT("SetViewport ")) + (InViewport ? InViewport->GetName() : TEXT("None")));
}

void UAudioSubsystem::Update()
{
	Calls.AddItem(TEXT("Update"));
}

void UAudioSubsystem::StopSound(AActor* Actor, UObject* Sound)
{
	(void)Actor;
	(void)Sound;
	SoundsStopped++;
}

INT UAudioSubsystem::PlayMusic(const FString& Song, FLOAT FadeInTime)
{
	Calls.AddItem(FString::Printf(TEXT("PlayMusic %s %f"), *Song, (double)FadeInTime));
	if (MusicAnswers.Num())
	{
		// Scripted handles are used first in, first out and leave the counter alone. With 7 queued
		// and the counter at 0, three calls return 7, 1 and 2.
		const INT Handle = MusicAnswers(0);
		MusicAnswers.Remove(0);
		return Handle;
	}
	return ++MusicHandlesGiven;
}

void UAudioSubsystem::StopMusic(INT Handle, FLOAT FadeOutTime)
{
	Calls.AddItem(FString::Printf(TEXT("StopMusic %d %f"), Handle, (double)FadeOutTime));
}

void UAudioSubsystem::CleanUp()
{
	Calls.AddItem(TEXT("CleanUp"));
}

namespace
{
	void AnswerVolume(FOutputDevice& Ar, const FString& Scripted, FLOAT Volume)
	{
		// An empty script means no script, so the stored volume is printed.
		if (Scripted.Len())
			Ar.Log(*Scripted);
		else
			Ar.Logf(TEXT("%f"), (double)Volume);
	}
}

UBOOL UAudioSubsystem::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UAudioSubsystem::Exec);
	const TCHAR* Str = Cmd;
	if (ParseCommand(&Str, TEXT("SETMUSICVOLUME")))
	{
		// ParseCommand has moved Str past the command word, so the number is read from there. An
		// argument of 1.5 is stored and recorded as 1.
		MusicVolume = Clamp((FLOAT)appAtof(Str), 0.f, 1.f);
		Calls.AddItem(FString::Printf(TEXT("SetMusicVolume %f"), (double)MusicVolume));
		return 1;
	}
	if (ParseCommand(&Str, TEXT("SETSOUNDVOLUME")))
	{
		SoundVolume = Clamp((FLOAT)appAtof(Str), 0.f, 1.f);
		Calls.AddItem(FString::Printf(TEXT("SetSoundVolume %f"), (double)SoundVolume));
		return 1;
	}
	if (ParseCommand(&Str, TEXT("GETMUSICVOLUME")))
	{
		Calls.AddItem(TEXT("GetMusicVolume"));
		AnswerVolume(Ar, MusicVolumeAnswer, MusicVolume);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("GETSOUNDVOLUME")))
	{
		Calls.AddItem(TEXT("GetSoundVolume"));
		AnswerVolume(Ar, SoundVolumeAnswer, SoundVolume);
		return 1;
	}
	return 0;
	unguard;
}

void UAudioSubsystem::Destroy()
{
	Calls.AddItem(TEXT("Destroy"));
	Super::Destroy();
}
