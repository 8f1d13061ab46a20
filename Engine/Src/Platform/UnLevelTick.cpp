// ULevel::Tick: the clock, the dynamic actors, the newly spawned ones, the clean-up.
#include "Engine.h"

void ULevel::Tick(ELevelTick TickType, FLOAT DeltaSeconds)
{
	guard(ULevel::Tick);
	ALevelInfo* Info = GetLevelInfo();
	const FLOAT Dilation = Info ? Info->TimeDilation : 1.f;
	DeltaSeconds *= Dilation;
	TimeSeconds += DeltaSeconds;
	if (Info)
		Info->TimeSeconds += DeltaSeconds;

	bInTick = 1;
	NewlySpawned.Empty();
	try
	{
		if (TickType != LEVELTICK_TimeOnly)
		{
			const INT End = Actors.Num();
			for (INT i = iFirstDynamicActor; i < End && i < Actors.Num(); i++)
			{
				AActor* Actor = Actors(i);
				if (Actor && Actor->IsValid() && !Actor->bDeleteMe)
					Actor->Tick(DeltaSeconds, TickType);
			}
			// What was spawned during the tick has its first tick now.
			for (INT i = 0; i < NewlySpawned.Num(); i++)
			{
				AActor* Actor = NewlySpawned(i);
				if (Actor && Actor->IsValid() && !Actor->bDeleteMe)
					Actor->Tick(DeltaSeconds, TickType);
			}
		}
	}
	catch (...)
	{
		bInTick = 0;
		NewlySpawned.Empty();
		throw;
	}
	bInTick = 0;
	NewlySpawned.Empty();
	CleanupDestroyed(0);
	TickCount++;
	unguard;
}
