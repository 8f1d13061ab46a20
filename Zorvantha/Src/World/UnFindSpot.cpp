// Map cells, region types and the search for a standing spot.
#include "Zorvantha.h"

namespace
{
	constexpr INT CellSize = 65024;

	// The cells the fixed floor heights cover.
	constexpr INT FloorCellX0 = 32, FloorCellX1 = 38;
	constexpr INT FloorCellY0 = 38, FloorCellY1 = 55;
	constexpr INT FloorColumns = FloorCellX1 - FloorCellX0 + 1;
	constexpr INT FloorRows = FloorCellY1 - FloorCellY0 + 1;

	struct FFloorTable
	{
		FLOAT Heights[FloorColumns * FloorRows] = {};
		FFloorTable() { Heights[(44 - FloorCellY0) * FloorColumns + (35 - FloorCellX0)] = 1000.f; }
	};
	const FFloorTable GFindSpotFloorZ;

	// One row of the region types: cells X0..X1, Y0..Y1 are of Type.
	struct FRegionRow
	{
		INT X0, X1, Y0, Y1;
		EZorvanthaMapType Type;
	};
	// The first matching row wins; any other cell is of type 5.
	const FRegionRow GRegionRows[] = {
		{32, 33, 38, 41, ZMT_Type1},
		{34, 35, 38, 39, ZMT_Type1},
		{34, 35, 40, 41, ZMT_Type5},
		{37, 37, 38, 41, ZMT_Type0},
		{32, 33, 54, 55, ZMT_Type0},
		{37, 37, 51, 51, ZMT_Type5},
		{38, 38, 51, 52, ZMT_Type5},
		{34, 38, 51, 55, ZMT_Type0},
		{32, 32, 45, 45, ZMT_Type3},
	};

	constexpr DWORD SpotTraceFlags = 0x86;
	constexpr DWORD PawnDownExtra = 3;
	constexpr DWORD ProbeExtra = 11;
	constexpr INT ProbeCount = 50;
	constexpr FLOAT ProbeRise = 100.f;
	constexpr FLOAT ProbeStep = 30.f;
	constexpr FLOAT CheckDepth = 20000.f;

	// A hit on the world: geometry, a terrain or a static mesh.
	UBOOL IsGround(const AActor* Actor)
	{
		return Actor && (Actor->bWorldGeometry || Actor->IsA(ATerrainInfo::StaticClass())
			|| Actor->IsA(AStaticMeshActor::StaticClass()));
	}

	// The Z of the local player's pawn; 0 without the player's controller, pawn or record.
	FLOAT LocalPlayerZ(AClientController* Owner)
	{
		APawn* Pawn = Owner && Owner->PSI ? Owner->Pawn : nullptr;
		return Pawn && !Pawn->bDeleteMe ? Pawn->Location.Z : 0.f;
	}

	// One extra check; the hit Z when it hit ground.
	UBOOL GroundUnder(ULevel* Level, AActor* Source, const FVector& Start, const FVector& End, DWORD Extra,
		FCheckResult& Hit)
	{
		Hit = FCheckResult();
		return !Level->SingleLineCheckExtra(Hit, Source, End, Start, SpotTraceFlags, Extra, 0, FVector())
			&& IsGround(Hit.Actor);
	}
}

INT ZorMapCell(FLOAT Coordinate)
{
	const INT N = appTruncSaturated(Coordinate);
	return N / CellSize + (Coordinate >= 0.f ? 40 : 39);
}

FLOAT ZorFindSpotFloorZ(INT CellX, INT CellY)
{
	if (CellX < FloorCellX0 || CellX > FloorCellX1 || CellY < FloorCellY0 || CellY > FloorCellY1)
		return 0.f;
	return GFindSpotFloorZ.Heights[(CellY - FloorCellY0) * FloorColumns + (CellX - FloorCellX0)];
}

EZorvanthaMapType AGameManager::CharacterLocationToRaceType(INT X, INT Y)
{
	const INT CellX = ZorMapCell((FLOAT)X), CellY = ZorMapCell((FLOAT)Y);
	GLog->Logf(TEXT("CharacterLocationToRaceType(%d,%d) %d:%d"), X, Y, CellX, CellY);
	for (const FRegionRow& Row : GRegionRows)
		if (CellX >= Row.X0 && CellX <= Row.X1 && CellY >= Row.Y0 && CellY <= Row.Y1)
			return Row.Type;
	return ZMT_Type5;
}

INT AGameManager::FindSpot(AActor* Actor, FVector& P)
{
	guard(AGameManager::FindSpot);
	const INT CellX = ZorMapCell(P.X), CellY = ZorMapCell(P.Y);
	const FLOAT FloorZ = ZorFindSpotFloorZ(CellX, CellY);
	GLog->Logf(TEXT("FindSpot FloorZ(%d,%d) = %lf"), CellX, CellY, (double)FloorZ);
	if (FloorZ != 0.f)
		P.Z = FloorZ;

	FCheckResult Hit;
	if (ULevel* Static = GGameEngine ? GGameEngine->GStaticLevel : nullptr)
	{
		const FVector End(P.X, P.Y, P.Z - CheckDepth);
		if (!Static->SingleLineCheck(Hit, Actor, End, P, SpotTraceFlags, FVector()) && Hit.Actor
			&& (Hit.Actor->IsA(AStaticMeshActor::StaticClass()) || Hit.Actor->bWorldGeometry))
			P.Z = Hit.Location.Z;
		return 1;
	}
	ULevel* Level = XLevel;
	if (!Level)
		return 0;

	if (APawn* Pawn = Cast<APawn>(Actor))
	{
		if (P.Z == 0.f)
		{
			const FVector From(P.X, P.Y, 0.f);
			if (GroundUnder(Level, Actor, From, FVector(P.X, P.Y, -CheckDepth), PawnDownExtra, Hit)
				|| GroundUnder(Level, Actor, From, FVector(P.X, P.Y, CheckDepth), PawnDownExtra, Hit))
				P.Z = Hit.Location.Z;
			return 1;
		}
		const FLOAT Top = Pawn->Location.Z + 2.f * Pawn->CollisionHeight + 100.f;
		const FVector End(P.X, P.Y, Pawn->Location.Z - 3000.f);
		P.Z = GroundUnder(Level, Actor, FVector(P.X, P.Y, Top), End, ProbeExtra, Hit) ? Hit.Location.Z : Top;
		return 1;
	}

	// A search in steps beside the position; what it passes over is no spot.
	const UBOOL bFromPlayer = P.Z == 0.f;
	const FLOAT Base = bFromPlayer ? LocalPlayerZ(PlayerOwner) + 10000.f : P.Z;
	FVector Probe = P;
	for (INT i = 1; i <= ProbeCount; i++)
	{
		const FVector Start(Probe.X, Probe.Y, Base + ProbeRise * (FLOAT)i);
		const FVector End(Probe.X, Probe.Y, P.Z - CheckDepth);
		const UBOOL bCounts = GroundUnder(Level, Actor, Start, End, ProbeExtra, Hit)
			&& (bFromPlayer || !(Hit.Actor->IsA(APawn::StaticClass()) || Hit.Actor->IsA(AAttachment::StaticClass())));
		if (bCounts)
		{
			P = FVector(Probe.X, Probe.Y, Hit.Location.Z);
			return 1;
		}
		Probe.X += ProbeStep;
		Probe.Y += ProbeStep;
	}
	GLog->Log(TEXT("AGameManager::FindSpot Can't find proper position."));
	P.Z += 100.f;
	return 0;
	unguard;
}
