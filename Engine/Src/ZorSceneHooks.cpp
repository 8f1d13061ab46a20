// The scene pass's additions: which levels a view draws, and the game info's render hooks.
#include "Engine.h"

namespace
{
	// The game info the client net driver holds, while it is there and not destroyed.
	AActor* DriverGameInfo()
	{
		UClientNetDriver* Driver = GGameEngine ? GGameEngine->ClientNetDriver : nullptr;
		AActor* Info = Driver ? (AActor*)Driver->GameInfo : nullptr;
		return Info && Info->IsValid() && !Info->bDeleteMe ? Info : nullptr;
	}
}

void ZOR_SceneLevels(ULevel* ViewLevel, TArray<ULevel*>& Levels)
{
	guard(ZOR_SceneLevels);
	Levels.Empty();
	if (!GIsEditor && GGameEngine && GGameEngine->GStaticLevel)
	{
		Levels.AddItem(GGameEngine->GStaticLevel);
		return;
	}
	if (!ViewLevel)
		return;
	Levels.AddItem(ViewLevel);
	if (!UObject::GIsZorMap)
		return;
	for (INT Slot = 3; Slot >= 0; Slot--)
	{
		ULevel* Tile = ViewLevel->TileLevels[Slot];
		if (Tile && Tile != ViewLevel && Tile->MainLevel && !Levels.ContainsItem(Tile))
			Levels.AddItem(Tile);
	}
	unguard;
}

void ZOR_GameInfoPreRender(UViewport* Viewport, FRenderInterface* RI)
{
	guard(ZOR_GameInfoPreRender);
	if (GIsEditor || !UObject::GIsZorMap)
		return;
	if (AActor* Info = DriverGameInfo())
		Info->PreRender(Viewport, RI);
	unguard;
}

void ZOR_GameInfoPostRender(UViewport* Viewport, FRenderInterface* RI)
{
	guard(ZOR_GameInfoPostRender);
	if (GIsEditor || !GGameEngine || !GGameEngine->GLevel)
		return;
	if (AActor* Info = DriverGameInfo())
		Info->PostRender(Viewport, RI);
	unguard;
}
