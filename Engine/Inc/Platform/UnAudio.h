// UAudioSubsystem: the sound device, recording what it is asked to do.
#pragma once

#include "Platform/EngineTypes.h"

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
	// SETMUSICVOLUME, SETSOUNDVOLUME, GETMUSICVOLUME and GETSOUNDVOLUME.
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	void Destroy() override;
};
