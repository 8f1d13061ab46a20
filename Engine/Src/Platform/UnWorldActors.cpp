// The actor classes of map content: defaults and serialisation.
#include "Engine.h"

// Registers the map's actor classes, sets their drawing, collision and lifetime defaults in the
// constructors, and streams the fields that projectiles and volumes add.
IMPLEMENT_CLASS(AEmitter)
IMPLEMENT_CLASS(AProjectile)
IMPLEMENT_CLASS(ADecoration)
IMPLEMENT_CLASS(AAntiPortalActor)
IMPLEMENT_CLASS(APhysicsVolume)

AEmitter::AEmitter()
{
	DrawType = DT_Particle;
}

AProjectile::AProjectile()
{
	DrawType = DT_Mesh;
	Physics = PHYS_Projectile;
	bCollideActors = 1;
}

void AProjectile::Serialize(FArchive& Ar)
{
	guard(AProjectile::Serialize);
	Super::Serialize(Ar);
	// Follows the base class's data, and the order is the stored format for loading and saving
	// alike.
	Ar << Speed << Damage;
	unguard;
}

ADecoration::ADecoration()
{
	DrawType = DT_Mesh;
	bCollideActors = 1;
	bBlockActors = 1;
}

AAntiPortalActor::AAntiPortalActor()
{
	bStatic = 1;
	bNoDelete = 1;
	bHidden = 1;
}

APhysicsVolume::APhysicsVolume()
{
	DrawType = DT_None;
	bStatic = 0;
	bNoDelete = 1;
}

UBOOL APhysicsVolume::Encompasses(const FVector& Point) const
{
	// Extent is half the box's size: a Location.X of 100 with an Extent.X of 50 spans 50 to 150.
	return FBox(Location - Extent, Location + Extent).Contains(Point);
}

void APhysicsVolume::Serialize(FArchive& Ar)
{
	guard(APhysicsVolume::Serialize);
	Super::Serialize(Ar);
	Ar << Extent << Priority << bWaterVolume << Gravity;
	unguard;
}
