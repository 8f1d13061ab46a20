// The actor classes of map content, as data: emitters, projectiles, decorations,
// anti-portals and physics volumes. None of them is drawn or simulated here;
// the level code tells them apart by class.
#pragma once

#include "Platform/UnBrush.h"

// A particle emitter (DT_Particle).
class ENGINE_API AEmitter : public AActor
{
	DECLARE_CLASS(AEmitter, AActor, 0, Engine)

public:
	AEmitter();
};

class ENGINE_API AProjectile : public AActor
{
	DECLARE_CLASS(AProjectile, AActor, 0, Engine)

public:
	AProjectile();

	FLOAT Speed = 1000.f;
	FLOAT Damage = 0.f;

	void Serialize(FArchive& Ar) override;
};

// A mesh-drawn prop.
class ENGINE_API ADecoration : public AActor
{
	DECLARE_CLASS(ADecoration, AActor, 0, Engine)

public:
	ADecoration();
};

// Hides what lies behind it from the renderer.
class ENGINE_API AAntiPortalActor : public AActor
{
	DECLARE_CLASS(AAntiPortalActor, AActor, 0, Engine)

public:
	AAntiPortalActor();
};

// A box of space with its own physics (water, gravity).
class ENGINE_API APhysicsVolume : public ABrush
{
	DECLARE_CLASS(APhysicsVolume, ABrush, 0, Engine)

public:
	APhysicsVolume();

	// Half the size of the box around the location.
	FVector Extent = FVector(256.f, 256.f, 256.f);
	INT Priority = 0;
	UBOOL bWaterVolume = 0;
	FVector Gravity = FVector(0.f, 0.f, -950.f);

	// Inside the box or on its surface.
	UBOOL Encompasses(const FVector& Point) const;
	void Serialize(FArchive& Ar) override;
};
