// FLineCheck: the hits of one multi line check while it is gathered. Every geometry hit
// shortens the ray to just past it, so that later checks look at less; times stay those
// of the caller's whole segment.
#pragma once

#include "Platform/EngineTypes.h"

class ENGINE_API FLineCheck
{
public:
	FLineCheck(
		const FVector& InStart, const FVector& InEnd, const FVector& InExtent, DWORD InTraceFlags, AActor* InSource);

	const FVector Start;
	const FVector FullEnd;
	const FVector Extent;
	const DWORD TraceFlags;
	AActor* const Source;
	// The end of the ray still looked at, and its share of the whole segment.
	FVector End;
	FLOAT Scale = 1.f;
	// At most LEVEL_MAX_HITS; hits beyond are dropped.
	TArray<FCheckResult> Hits;

	// A hit of the level geometry (terrain: Margin 20; model: 5), Time along the current
	// ray: kept, and the ray shortened to Margin units past it.
	void AddGeometryHit(const FCheckResult& Hit, FLOAT Margin);
	// A hit of an actor, Time along the current ray: kept.
	void AddActorHit(const FCheckResult& Hit);
	UBOOL WantsTerrain() const { return (TraceFlags & TRACE_Level) && !(TraceFlags & TRACE_NoTerrain); }
	UBOOL WantsActors() const { return (TraceFlags & TRACE_Actors) != 0; }
	// A hit is held and the check is to stop at the first.
	UBOOL Stops() const { return Hits.Num() && (TraceFlags & TRACE_StopAtFirstHit); }
	// The hits by time.
	void Sort();
};
