/*
 * Checks coordinate system arithmetic: dividing and multiplying by a rotator, getting the rotator
 * back from the axes, and normalising vectors.
 */
#include "Core.h"

#include <gtest/gtest.h>

namespace
{
void ExpectNear(const FVector& A, const FVector& B)
{
	EXPECT_NEAR(A.X, B.X, 1e-4f);
	EXPECT_NEAR(A.Y, B.Y, 1e-4f);
	EXPECT_NEAR(A.Z, B.Z, 1e-4f);
}

INT Wrap(INT Angle)
{
	// A full turn is 65536 units, so the mask brings an angle into 0..65535, negatives included:
	// -1 gives 65535.
	return Angle & 65535;
}
}

TEST(Coords, TurnsOfAQuarter)
{
	// Yaw a quarter turn: forward is +Y; a local (1, 0, 0) lands on +Y, local (0, 1, 0) on -X.
	const FRotator Yaw(0, 16384, 0);
	ExpectNear((GMath.UnitCoords / Yaw).XAxis, FVector(0, 1, 0));
	ExpectNear(FVector(1, 0, 0).TransformVectorBy(GMath.UnitCoords * Yaw), FVector(0, 1, 0));
	ExpectNear(FVector(0, 1, 0).TransformVectorBy(GMath.UnitCoords * Yaw), FVector(-1, 0, 0));
	// Pitch lifts forward toward +Z; roll lifts the Y axis toward +Z.
	ExpectNear((GMath.UnitCoords / FRotator(16384, 0, 0)).XAxis, FVector(0, 0, 1));
	ExpectNear((GMath.UnitCoords / FRotator(0, 0, 16384)).YAxis, FVector(0, 0, 1));
	// The quotient undoes the product.
	const FRotator R(1000, 20000, -3000);
	ExpectNear(FVector(3, -4, 5).TransformVectorBy(GMath.UnitCoords * R).TransformVectorBy(GMath.UnitCoords / R),
		FVector(3, -4, 5));
	ExpectNear((GMath.UnitCoords * R).Transpose().XAxis, (GMath.UnitCoords / R).XAxis);
}

TEST(Coords, OrthoRotationGivesTheRotatorBack)
{
	const FRotator Cases[] = {FRotator(0, 0, 0), FRotator(0, 16384, 0), FRotator(2000, -7000, 300),
		FRotator(-12000, 40000, 9000), FRotator(8000, 1, -16000)};
	for (const FRotator& R : Cases)
	{
		const FRotator Back = (GMath.UnitCoords / R).OrthoRotation();
		// The half turn added before wrapping moves the comparison away from the seam: a
		// difference of -1 gives 32767, one off, where a bare wrap would give 65535.
		EXPECT_NEAR(Wrap(Back.Pitch - R.Pitch + 32768), 32768, 1) << R.Pitch << " " << R.Yaw << " " << R.Roll;
		EXPECT_NEAR(Wrap(Back.Yaw - R.Yaw + 32768), 32768, 1);
		EXPECT_NEAR(Wrap(Back.Roll - R.Roll + 32768), 32768, 1);
	}
}

TEST(Coords, SafeNormal)
{
	ExpectNear(FVector(3, 0, 4).SafeNormal(), FVector(0.6f, 0, 0.8f));
	// With no direction to give, a zero vector and one holding NaN both yield the zero vector.
	ExpectNear(FVector().SafeNormal(), FVector());
	ExpectNear(FVector(NAN, 0, 0).SafeNormal(), FVector());
}
