// Base types of the Engine module: boxes, the enumerations that levels, actors and the
// engine share, and the archive forms of the Core math types.
#pragma once

#include "Core.h"

#ifndef ENGINE_API
#define ENGINE_API __attribute__((visibility("default")))
#endif

// guard with a section name that is no C++ name ("UGameEngine::Tick-2"); ends with unguard.
#define guardNamed(Text)                                                                                               \
	{                                                                                                                  \
		static const TCHAR __FUNC_NAME__[] = TEXT(Text);                                                               \
		try                                                                                                            \
		{

class AActor;
class APawn;
class AController;
class APlayerController;
class ALevelInfo;
class APhysicsVolume;
class AZoneInfo;
class AGameInfo;
class ULevel;
class UModel;
class UEngine;
class UGameEngine;
class UClient;
class UViewport;
class UPlayer;
class USound;

inline FArchive& operator<<(FArchive& Ar, FVector& V)
{
	return Ar << V.X << V.Y << V.Z;
}
inline FArchive& operator<<(FArchive& Ar, FRotator& R)
{
	return Ar << R.Pitch << R.Yaw << R.Roll;
}

// An axis-aligned box; IsValid is 0 for a box that holds nothing yet.
class FBox
{
public:
	FVector Min;
	FVector Max;
	BYTE IsValid = 0;

	constexpr FBox() = default;
	constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}

	// The box grown to hold V.
	FBox& operator+=(const FVector& V)
	{
		if (!IsValid)
		{
			Min = Max = V;
			IsValid = 1;
			return *this;
		}
		Min = FVector(::Min(Min.X, V.X), ::Min(Min.Y, V.Y), ::Min(Min.Z, V.Z));
		Max = FVector(::Max(Max.X, V.X), ::Max(Max.Y, V.Y), ::Max(Max.Z, V.Z));
		return *this;
	}
	// Strictly inside in X and Y: a point on an edge is outside. Z is not tested.
	constexpr UBOOL ContainsXYStrictly(const FVector& V) const
	{
		return V.X > Min.X && V.X < Max.X && V.Y > Min.Y && V.Y < Max.Y;
	}
	// Inside or on the surface, all three axes.
	constexpr UBOOL Contains(const FVector& V) const
	{
		return IsValid && V.X >= Min.X && V.X <= Max.X && V.Y >= Min.Y && V.Y <= Max.Y && V.Z >= Min.Z && V.Z <= Max.Z;
	}

	friend FArchive& operator<<(FArchive& Ar, FBox& B) { return Ar << B.Min << B.Max << B.IsValid; }
};

// A sphere: centre and radius.
class FSphere
{
public:
	FVector Center;
	FLOAT W = 0.f;

	friend FArchive& operator<<(FArchive& Ar, FSphere& S) { return Ar << S.Center << S.W; }
};

// How much of a level a tick runs.
enum ELevelTick
{
	LEVELTICK_TimeOnly = 0, // only the clock
	LEVELTICK_ViewportsOnly = 1, // the clock and the viewers
	LEVELTICK_All = 2, // everything
};

// Network roles of an actor.
enum ENetRole
{
	ROLE_None,
	ROLE_DumbProxy,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
};

// What the level runs as.
enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
};

// How an actor is drawn.
enum EDrawType
{
	DT_None = 0,
	DT_Sprite = 1,
	DT_Mesh = 2,
	DT_Brush = 3,
	DT_StaticMesh = 8,
	DT_Particle = 10,
};

// How an actor moves.
enum EPhysics
{
	PHYS_None = 0,
	PHYS_Walking = 1,
	PHYS_Falling = 2,
	PHYS_Swimming = 3,
	PHYS_Flying = 4,
	PHYS_Rotating = 5,
	PHYS_Projectile = 6,
};

// How a travel URL is taken relative to the current one.
enum ETravelType
{
	TRAVEL_Absolute, // a URL of its own
	TRAVEL_Partial, // keeps the current URL's options
	TRAVEL_Relative, // relative to the current URL
};

// What the level shows while it is busy.
enum ELevelAction
{
	LEVACT_None,
	LEVACT_Loading,
	LEVACT_Saving,
	LEVACT_Connecting,
	LEVACT_Precaching,
};

// What a line check hits.
enum ETraceFlags
{
	TRACE_Pawns = 0x01,
	TRACE_Movers = 0x02,
	TRACE_Level = 0x04,
	TRACE_Volumes = 0x08,
	TRACE_Others = 0x10,
	TRACE_OnlyProjActor = 0x20,
	TRACE_Blocking = 0x40,
	TRACE_LevelGeometry = 0x80,
	TRACE_AllColliding = TRACE_Pawns | TRACE_Movers | TRACE_Level | TRACE_Volumes | TRACE_Others,
	TRACE_NoTerrain = 0x100, // with TRACE_Level: the model only
	TRACE_StopAtFirstHit = 0x200,
	TRACE_SingleResult = 0x400,
	TRACE_Material = 0x1000,
	TRACE_World = TRACE_Movers | TRACE_Level | TRACE_LevelGeometry, // 0x86
	TRACE_Actors = TRACE_Pawns | TRACE_Movers | TRACE_Volumes | TRACE_Others | TRACE_LevelGeometry, // 0x9B
};

// The result of a line check.
struct FCheckResult
{
	AActor* Actor = nullptr;
	FVector Location;
	FVector Normal;
	FLOAT Time = 1.f;
};
