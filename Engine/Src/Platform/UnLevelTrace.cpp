// ULevel::SingleLineCheck: terrains and the cylinders of colliding actors.
#include "Engine.h"

#include <cmath>

namespace
{
	// Where the segment Start..End first enters the vertical cylinder of Actor; 1 when it does.
	UBOOL LineHitsCylinder(const AActor* Actor, const FVector& Start, const FVector& End, FLOAT& Time)
	{
		const FVector D = End - Start;
		const FVector C = Actor->Location;
		const FLOAT R = Actor->CollisionRadius, H = Actor->CollisionHeight;
		FLOAT T0 = 0.f, T1 = 1.f;
		// The slab in Z.
		if (std::fabs(D.Z) < 1e-6f)
		{
			if (Start.Z < C.Z - H || Start.Z > C.Z + H)
				return 0;
		}
		else
		{
			FLOAT A = (C.Z - H - Start.Z) / D.Z, B = (C.Z + H - Start.Z) / D.Z;
			if (A > B)
				Exchange(A, B);
			T0 = Max(T0, A);
			T1 = Min(T1, B);
		}
		// The circle in X and Y.
		const FLOAT DX = Start.X - C.X, DY = Start.Y - C.Y;
		const FLOAT QA = D.X * D.X + D.Y * D.Y;
		const FLOAT QC = DX * DX + DY * DY - R * R;
		if (QA < 1e-6f)
		{
			if (QC > 0.f)
				return 0;
		}
		else
		{
			const FLOAT QB = 2.f * (DX * D.X + DY * D.Y);
			const FLOAT Disc = QB * QB - 4.f * QA * QC;
			if (Disc < 0.f)
				return 0;
			const FLOAT Root = std::sqrt(Disc);
			T0 = Max(T0, (-QB - Root) / (2.f * QA));
			T1 = Min(T1, (-QB + Root) / (2.f * QA));
		}
		if (T0 > T1)
			return 0;
		Time = T0;
		return 1;
	}
}

UBOOL ULevel::SingleLineCheck(
	FCheckResult& Hit, AActor* SourceActor, const FVector& End, const FVector& Start, DWORD TraceFlags, FVector Extent)
{
	guard(ULevel::SingleLineCheck);
	(void)Extent;
	Hit = FCheckResult();
	UBOOL bHit = 0;
	for (AActor* Actor : Actors)
	{
		if (!Actor || Actor->bDeleteMe || Actor == SourceActor || !Actor->IsValid())
			continue;
		FCheckResult ThisHit;
		if (ATerrainInfo* Terrain = Cast<ATerrainInfo>(Actor))
		{
			if (!(TraceFlags & TRACE_Level) || !Terrain->TraceLine(ThisHit, Start, End))
				continue;
		}
		else
		{
			const UBOOL bWanted = (Actor->IsA(APawn::StaticClass()) && (TraceFlags & TRACE_Pawns))
				|| (!Actor->IsA(APawn::StaticClass()) && (TraceFlags & TRACE_Others));
			if (!bWanted || !Actor->bCollideActors || !Actor->bBlockActors)
				continue;
			FLOAT Time = 1.f;
			if (!LineHitsCylinder(Actor, Start, End, Time))
				continue;
			ThisHit.Time = Time;
			ThisHit.Location = Start + (End - Start) * Time;
			ThisHit.Actor = Actor;
		}
		if (!bHit || ThisHit.Time < Hit.Time)
		{
			Hit = ThisHit;
			bHit = 1;
		}
	}
	return !bHit;
	unguard;
}
