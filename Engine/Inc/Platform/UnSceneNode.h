// Scene nodes: what a viewport's frame is rendered from. A level scene node takes the frames of
// its level's drawn mesh actors (the actor's frame hooks run around each); the camera scene
// node renders the whole scene of a view: the levels drawn, the render hooks of their actors
// around the drawing, and the game info's hooks.
#pragma once

#include "Platform/EngineTypes.h"

class FRenderInterface;

class ENGINE_API FSceneNode
{
public:
	explicit FSceneNode(UViewport* InViewport) : Viewport(InViewport) {}
	virtual ~FSceneNode() = default;

	UViewport* Viewport;

	virtual void Render(FRenderInterface* RI) { (void)RI; }
};

class ENGINE_API FLevelSceneNode : public FSceneNode
{
public:
	FLevelSceneNode(UViewport* InViewport, ULevel* InLevel);

	ULevel* Level;
	UModel* Model;

	// The frame of every drawn mesh actor of the level, in list order.
	void Render(FRenderInterface* RI) override;

	// Whether the scene draws Actor: there, not destroyed, not hidden.
	static UBOOL IsDrawn(const AActor* Actor);
};

class ENGINE_API FCameraSceneNode : public FLevelSceneNode
{
public:
	// The view of InViewActor's level from InViewOrigin, turned by InViewRotation, with a field
	// of view of InFovAngle degrees.
	FCameraSceneNode(UViewport* InViewport, AActor* InViewActor, const FVector& InViewOrigin,
		const FRotator& InViewRotation, FLOAT InFovAngle);

	AActor* ViewActor;
	FVector ViewOrigin;
	FRotator ViewRotation;
	FLOAT FovAngle;

	// The game info's PreRender (tiled world); the frames of the levels drawn; PreRender of
	// every drawn actor of theirs, then PostRender of each; the game info's PostRender. An
	// actor or level a hook destroys is passed over from then on.
	void Render(FRenderInterface* RI) override;
};
