// ULevel::Tick: the clock, the dynamic actors, the newly spawned ones, the clean-up; in the
// tiled world the actors spawned into the wrong level move on (ZorLevelActors.cpp).
#include "Engine.h"

void ULevel::Tick(ELevelTick TickType, FLOAT DeltaSeconds)
{
	guard(ULevel::Tick);
	ALevelInfo* Info = GetLevelInfo();
	DeltaSeconds *= ZOR_LevelTimeDilation(this);
	TimeSeconds += DeltaSeconds;
	if (Info)
		Info->TimeSeconds += DeltaSeconds;

	bInTick = 1;
	NewlySpawned.Empty();
	try
	{
		if (TickType != LEVELTICK_TimeOnly)
		{
			if (!ZOR_TickLevelActors(this, DeltaSeconds, TickType))
			{
				const INT End = Actors.Num();
				for (INT i = iFirstDynamicActor; i < End && i < Actors.Num(); i++)
				{
					AActor* Actor = Actors(i);
					if (Actor && Actor->IsValid() && !Actor->bDeleteMe)
						Actor->Tick(DeltaSeconds, TickType);
				}
			}
			ULevel* Source = nullptr;
			ULevel* Destination = nullptr;
			ZOR_ChooseMigration(this, Source, Destination);
			// What was spawned during the tick has its first tick now.
			for (INT i = 0; i < NewlySpawned.Num(); i++)
			{
				AActor* Actor = NewlySpawned(i);
				if (Actor && Actor->IsValid() && !Actor->bDeleteMe)
					Actor->Tick(DeltaSeconds, TickType);
			}
			ZOR_MigrateActors(Source, Destination);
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
