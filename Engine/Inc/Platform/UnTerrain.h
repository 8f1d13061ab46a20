// ATerrainInfo: the terrain of a map tile, a height field over a square grid.
//
// Heights are given per grid point, row by row, relative to the actor's Z; the grid's
// corner (0, 0) lies at the actor's X and Y. Between grid points the height is
// interpolated across the two triangles of each cell.
#pragma once

#include "Platform/UnLevelInfo.h"

class ENGINE_API ATerrainInfo : public AInfo
{
	DECLARE_CLASS(ATerrainInfo, AInfo, 0, Engine)

public:
	ATerrainInfo();

	enum
	{
		MaxGridPoints = 1025, // per side
	};

	INT SizeX = 0; // grid points along X
	INT SizeY = 0;
	FLOAT GridSpacing = 256.f; // units between grid points
	TArray<FLOAT> Heights; // SizeX * SizeY

	// 1 when (X, Y) lies over the terrain; Z then holds its height there.
	UBOOL GetHeight(FLOAT X, FLOAT Y, FLOAT& Z) const;
	// The first point of the segment Start to End that reaches the terrain's surface;
	// 1 when there is one.
	UBOOL TraceLine(FCheckResult& Hit, const FVector& Start, const FVector& End) const;

	void Serialize(FArchive& Ar) override;
};
