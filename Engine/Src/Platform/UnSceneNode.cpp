// The scene pass of a frame: frames and render hooks of the drawn actors of every level drawn.
#include "Engine.h"
#include "Platform/UnSceneNode.h"

namespace
{
	// Calls Hook on every drawn actor of the levels that Pick accepts, in list order. A hook may
	// destroy actors or the level itself: each actor is looked at when its turn comes, and a
	// level that is gone ends its walk.
	template <class FPick, class FHook>
	void ForEachDrawnActor(const TArray<FObjectHandle>& Levels, FPick Pick, FHook Hook)
	{
		for (const FObjectHandle& LevelHandle : Levels)
			for (INT i = 0;; i++)
			{
				ULevel* Level = LevelHandle.Get<ULevel>();
				if (!Level || i >= Level->Actors.Num())
					break;
				AActor* Actor = Level->Actors(i);
				if (FLevelSceneNode::IsDrawn(Actor) && Pick(Actor))
					Hook(Actor);
			}
	}
}

FLevelSceneNode::FLevelSceneNode(UViewport* InViewport, ULevel* InLevel)
	: FSceneNode(InViewport), Level(InLevel), Model(InLevel ? InLevel->Model : nullptr)
{
}

UBOOL FLevelSceneNode::IsDrawn(const AActor* Actor)
{
	return Actor && !Actor->bDeleteMe && !Actor->bHidden;
}

void FLevelSceneNode::Render(FRenderInterface* RI)
{
	guard(FLevelSceneNode::Render);
	(void)RI;
	if (!Level)
		return;
	const TArray<FObjectHandle> Levels = {Level->GetHandle()};
	ForEachDrawnActor(
		Levels, [](AActor* Actor) { return Actor->DrawType == DT_Mesh && Actor->Mesh; },
		[this](AActor* Actor)
		{
			const FObjectHandle Handle = Actor->GetHandle();
			Actor->PreGetFrame(this);
			if (IsDrawn(Handle.Get<AActor>()))
				Actor->PostGetFrame(this);
		});
	unguard;
}

FCameraSceneNode::FCameraSceneNode(UViewport* InViewport, AActor* InViewActor, const FVector& InViewOrigin,
	const FRotator& InViewRotation, FLOAT InFovAngle)
	: FLevelSceneNode(InViewport, InViewActor ? InViewActor->XLevel : nullptr), ViewActor(InViewActor),
	  ViewOrigin(InViewOrigin), ViewRotation(InViewRotation), FovAngle(InFovAngle)
{
}

void FCameraSceneNode::Render(FRenderInterface* RI)
{
	guard(FCameraSceneNode::Render);
	ZOR_GameInfoPreRender(Viewport, RI);

	TArray<ULevel*> Drawn;
	ZOR_SceneLevels(Level, Drawn);
	TArray<FObjectHandle> Levels;
	for (ULevel* Each : Drawn)
		if (Each)
			Levels.AddItem(Each->GetHandle());

	for (const FObjectHandle& Handle : Levels)
		if (ULevel* Each = Handle.Get<ULevel>())
			FLevelSceneNode(Viewport, Each).Render(RI);
	const auto Every = [](AActor*) { return true; };
	ForEachDrawnActor(Levels, Every, [&](AActor* Actor) { Actor->PreRender(Viewport, RI); });
	ForEachDrawnActor(Levels, Every, [&](AActor* Actor) { Actor->PostRender(Viewport, RI); });

	ZOR_GameInfoPostRender(Viewport, RI);
	unguard;
}
