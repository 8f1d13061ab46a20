// ULevel's line checks: the terrains of its zones, the solid boxes of its model and its
// hashed actors; the tiled world adds those of the tile levels (ZorTileTrace.cpp).
#include "Engine.h"

#include <algorithm>
#include <cmath>

// Collects what a line, or a box swept along it, hits in a level, nearest first. MultiLineCheck
// drives one FLineCheck through terrain, then model boxes, then actors, and skips the later stages
// once the check says it stops. Each geometry hit shortens the line, so later stages search less
// of it. End is therefore the shortened end, FullEnd the one asked for, and Scale the part of the
// full line still searched. SingleLineCheck picks one result from the sorted list.
FLineCheck::FLineCheck(
	const FVector& InStart, const FVector& InEnd, const FVector& InExtent, DWORD InTraceFlags, AActor* InSource)
	: Start(InStart), FullEnd(InEnd), Extent(InExtent), TraceFlags(InTraceFlags), Source(InSource), End(InEnd)
{
}

void FLineCheck::AddGeometryHit(const FCheckResult& InHit, FLOAT Margin)
{
	if (Hits.Num() >= LEVEL_MAX_HITS)
		return;
	FCheckResult Hit = InHit;
	// The hit was timed along the shortened line; multiplying by Scale turns that into a fraction
	// of the full line, so hits of all stages can be compared.
	Hit.Time *= Scale;
	Hits.AddItem(Hit);
	const FVector ToHit = Hit.Location - Start;
	const FLOAT D = std::sqrt(ToHit.X * ToHit.X + ToHit.Y * ToHit.Y + ToHit.Z * ToHit.Z);
	// The line now ends Margin units past the hit. On a line of 1000 units hit at 500, Hit.Time is
	// 0.5 and a margin of 20 gives 520 * 0.5 / 500 = 0.52. The small constant avoids a division by
	// zero for a hit at the start.
	Scale = Min(1.f, (D + Margin) * Hit.Time / (D + 0.0001f));
	End = Start + (FullEnd - Start) * Scale;
}

void FLineCheck::AddActorHit(const FCheckResult& InHit)
{
	if (Hits.Num() >= LEVEL_MAX_HITS)
		return;
	FCheckResult Hit = InHit;
	Hit.Time *= Scale;
	Hits.AddItem(Hit);
}

void FLineCheck::Sort()
{
	std::stable_sort(
		Hits.begin(), Hits.end(), [](const FCheckResult& A, const FCheckResult& B) { return A.Time < B.Time; });
}

void ULevel::TerrainLineCheck(FLineCheck& Check, AZoneInfo* DefaultZone)
{
	guard(ULevel::TerrainLineCheck);
	AZoneInfo* Seen[MODEL_MAX_ZONES];
	INT NumSeen = 0;
	for (INT iZone = 0; iZone < MODEL_MAX_ZONES; iZone++)
	{
		// Indices past the model's zones fall back to zone 0, so one zone actor can turn up many
		// times; Seen makes sure its terrains are traced once.
		AZoneInfo* Zone = GetZoneActor(Model && iZone < Model->NumZones ? iZone : 0);
		if (!Zone || std::find(Seen, Seen + NumSeen, Zone) != Seen + NumSeen)
			continue;
		Seen[NumSeen++] = Zone;
		for (ATerrainInfo* Terrain : Zone->Terrains)
		{
			FCheckResult Hit;
			if (!Terrain || Terrain->bDeleteMe || !Terrain->TraceLine(Hit, Check.Start, Check.End))
				continue;
			// Only where the terrain lies in its own zone.
			const AZoneInfo* HitZone = Model ? Model->PointRegion(DefaultZone, Hit.Location).Zone : DefaultZone;
			if (HitZone != Zone)
				continue;
			Hit.Actor = Terrain;
			Check.AddGeometryHit(Hit, 20.f);
		}
	}
	unguard;
}

void ULevel::ModelLineCheck(FLineCheck& Check, ALevelInfo* HitActor)
{
	FCheckResult Hit;
	if (Model && Model->LineCheck(Hit, Check.Start, Check.End, Check.Extent))
	{
		Hit.Actor = HitActor;
		Check.AddGeometryHit(Hit, 5.f);
	}
}

void ULevel::ActorLineCheck(FLineCheck& Check)
{
	if (!Hash)
		return;
	TArray<FCheckResult> Found;
	Hash->ActorLineCheck(Found, Check.End, Check.Start, Check.Extent, Check.TraceFlags, Check.Source);
	for (const FCheckResult& Hit : Found)
		Check.AddActorHit(Hit);
}

void ULevel::MultiLineCheck(TArray<FCheckResult>& Hits, const FVector& End, const FVector& Start, const FVector& Extent,
	ALevelInfo* LevelInfo, DWORD TraceFlags, AActor* SourceActor)
{
	guard(ULevel::MultiLineCheck);
	// A tile level's checks are answered by its main level.
	if (MainLevel && MainLevel != this)
	{
		// The main level's own info replaces the one passed in, since the model check takes its
		// level from that info.
		MainLevel->MultiLineCheck(Hits, End, Start, Extent, MainLevel->GetLevelInfo(), TraceFlags, SourceActor);
		return;
	}
	FLineCheck Check(Start, End, Extent, TraceFlags, SourceActor);
	if (Check.WantsTerrain())
	{
		TerrainLineCheck(Check, GetLevelInfo());
		ZOR_TileTerrainLineCheck(this, Check);
	}
	if (!Check.Stops())
	{
		if ((TraceFlags & TRACE_Level) && LevelInfo && LevelInfo->XLevel)
			LevelInfo->XLevel->ModelLineCheck(Check, LevelInfo);
		ZOR_TileModelLineCheck(this, Check);
	}
	if (!Check.Stops() && Check.WantsActors())
	{
		ActorLineCheck(Check);
		ZOR_TileActorLineCheck(this, Check);
	}
	Check.Sort();
	// Replaces whatever the caller's array held.
	Hits = Check.Hits;
	unguard;
}

FLineCheckExtraRecord GLastLineCheckExtra;
INT GLineChecksExtra = 0;
FLineCheckExtraAnswer GLineCheckExtraAnswer = nullptr;

UBOOL ULevel::SingleLineCheckExtra(FCheckResult& Hit, AActor* SourceActor, const FVector& End, const FVector& Start,
	DWORD TraceFlags, DWORD Extra1, DWORD Extra2, FVector Extent)
{
	guard(ULevel::SingleLineCheckExtra);
	// The call is recorded and counted before it is answered, whether by the hook or by the plain
	// check. The hook isn't given Extent.
	GLastLineCheckExtra = {Start, End, TraceFlags, Extra1, Extra2, SourceActor};
	GLineChecksExtra++;
	if (GLineCheckExtraAnswer)
		return GLineCheckExtraAnswer(this, Hit, SourceActor, End, Start, TraceFlags, Extra1, Extra2);
	return SingleLineCheck(Hit, SourceActor, End, Start, TraceFlags, Extent);
	unguard;
}

// Returns 1 when the line is clear and 0 when something was hit, the reverse of UModel::LineCheck.
UBOOL ULevel::SingleLineCheck(
	FCheckResult& Hit, AActor* SourceActor, const FVector& End, const FVector& Start, DWORD TraceFlags, FVector Extent)
{
	guard(ULevel::SingleLineCheck);
	TArray<FCheckResult> Hits;
	MultiLineCheck(Hits, End, Start, Extent, (TraceFlags & TRACE_Level) ? GetLevelInfo() : nullptr,
		TraceFlags | TRACE_SingleResult, SourceActor);
	// The hits are sorted, so the first one accepted is the nearest. The source itself and the
	// actors that own it are passed over, so a projectile owned by a pawn doesn't hit that pawn.
	for (const FCheckResult& Candidate : Hits)
		if (!SourceActor || !Candidate.Actor
			|| (Candidate.Actor != SourceActor && !SourceActor->IsOwnedBy(Candidate.Actor)))
		{
			Hit = Candidate;
			return 0;
		}
	Hit = FCheckResult();
	return 1;
	unguard;
}
