// ATerrainInfo: heights and line checks over the height field.
#include "Engine.h"

#include <cmath>

IMPLEMENT_CLASS(ATerrainInfo)

ATerrainInfo::ATerrainInfo()
{
	bStatic = 1;
	bNoDelete = 1;
	bCollideWorld = 0;
	bBlockActors = 1;
}

UBOOL ATerrainInfo::GetHeight(FLOAT X, FLOAT Y, FLOAT& Z) const
{
	if (SizeX < 2 || SizeY < 2 || Heights.Num() != SizeX * SizeY || !(GridSpacing > 0.f))
		return 0;
	const FLOAT U = (X - Location.X) / GridSpacing;
	const FLOAT V = (Y - Location.Y) / GridSpacing;
	if (!(U >= 0.f && V >= 0.f && U <= (FLOAT)(SizeX - 1) && V <= (FLOAT)(SizeY - 1)))
		return 0;
	const INT IX = Min((INT)U, SizeX - 2);
	const INT IY = Min((INT)V, SizeY - 2);
	const FLOAT FX = U - (FLOAT)IX, FY = V - (FLOAT)IY;
	auto H = [&](INT GX, INT GY) { return Heights(GY * SizeX + GX); };
	// Two triangles per cell, split along the diagonal from (0, 0) to (1, 1).
	FLOAT Height;
	if (FX >= FY)
		Height = H(IX, IY) + FX * (H(IX + 1, IY) - H(IX, IY)) + FY * (H(IX + 1, IY + 1) - H(IX + 1, IY));
	else
		Height = H(IX, IY) + FY * (H(IX, IY + 1) - H(IX, IY)) + FX * (H(IX + 1, IY + 1) - H(IX, IY + 1));
	Z = Location.Z + Height;
	return 1;
}

UBOOL ATerrainInfo::TraceLine(FCheckResult& Hit, const FVector& Start, const FVector& End) const
{
	guard(ATerrainInfo::TraceLine);
	// Samples at a quarter of the grid spacing, then halves the last interval that crossed.
	const FVector Delta = End - Start;
	const FLOAT Horizontal = std::sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y);
	const FLOAT Samples = Horizontal / (GridSpacing * 0.25f);
	const INT Steps = Samples >= 65535.f ? 65536 : Samples >= 1.f ? (INT)Samples + 1 : 1;
	auto Above = [&](FLOAT T, UBOOL& bOver) {
		FVector P = Start + Delta * T;
		FLOAT Z = 0.f;
		bOver = GetHeight(P.X, P.Y, Z);
		return !bOver || P.Z > Z;
	};
	UBOOL bOver = 0;
	FLOAT Prev = 0.f;
	UBOOL bPrevAbove = Above(0.f, bOver);
	if (bOver && !bPrevAbove)
	{
		Hit.Time = 0.f;
		Hit.Location = Start;
		Hit.Normal = FVector(0.f, 0.f, 1.f);
		Hit.Actor = const_cast<ATerrainInfo*>(this);
		return 1;
	}
	for (INT i = 1; i <= Steps; i++)
	{
		const FLOAT T = (FLOAT)i / (FLOAT)Steps;
		if (!Above(T, bOver) && bOver && bPrevAbove)
		{
			FLOAT Lo = Prev, Hi = T;
			for (INT n = 0; n < 24; n++)
			{
				FLOAT Mid = 0.5f * (Lo + Hi);
				UBOOL bMidOver = 0;
				(Above(Mid, bMidOver) ? Lo : Hi) = Mid;
			}
			Hit.Time = Hi;
			Hit.Location = Start + Delta * Hi;
			FLOAT Z = 0.f;
			if (GetHeight(Hit.Location.X, Hit.Location.Y, Z))
				Hit.Location.Z = Z;
			Hit.Normal = FVector(0.f, 0.f, 1.f);
			Hit.Actor = const_cast<ATerrainInfo*>(this);
			return 1;
		}
		bPrevAbove = Above(T, bOver);
		Prev = T;
	}
	return 0;
	unguard;
}

void ATerrainInfo::Serialize(FArchive& Ar)
{
	guard(ATerrainInfo::Serialize);
	Super::Serialize(Ar);
	Ar << SizeX << SizeY << GridSpacing << Heights;
	if (Ar.IsLoading())
	{
		if (SizeX < 0 || SizeY < 0 || SizeX > MaxGridPoints || SizeY > MaxGridPoints || Heights.Num() != SizeX * SizeY)
			appThrowf(
				TEXT("Terrain %s: %i heights for a grid of %i by %i"), GetPathName(), Heights.Num(), SizeX, SizeY);
		if (!(GridSpacing >= 1.f && GridSpacing <= 65536.f))
			appThrowf(TEXT("Terrain %s: a grid spacing of %f"), GetPathName(), (DOUBLE)GridSpacing);
	}
	unguard;
}
