// FVector and FRotator: the small value types that natives and events pass.
#pragma once

#include "Platform/CoreTypes.h"

#include <cmath>
#include <limits>

class FVector
{
public:
	FLOAT X, Y, Z;

	constexpr FVector() : X(0.f), Y(0.f), Z(0.f) {}
	constexpr FVector(FLOAT InX, FLOAT InY, FLOAT InZ) : X(InX), Y(InY), Z(InZ) {}

	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
	constexpr FVector operator*(FLOAT Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	friend constexpr FVector operator*(FLOAT Scale, const FVector& V) { return V * Scale; }
	FVector& operator+=(const FVector& V)
	{
		X += V.X;
		Y += V.Y;
		Z += V.Z;
		return *this;
	}
	FVector& operator-=(const FVector& V)
	{
		X -= V.X;
		Y -= V.Y;
		Z -= V.Z;
		return *this;
	}
	FVector& operator*=(FLOAT Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		return *this;
	}
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return !(*this == V); }

	constexpr FLOAT SizeSquared() const { return X * X + Y * Y + Z * Z; }
	FLOAT Size() const { return std::sqrt(SizeSquared()); }
	// The vector scaled to length 1; the zero vector when it is (nearly) zero.
	FVector SafeNormal() const
	{
		const FLOAT Squared = SizeSquared();
		if (!(Squared >= 1e-8f))
			return FVector();
		const FLOAT Scale = 1.f / std::sqrt(Squared);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	constexpr FLOAT operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	// The vector in the frame of Coords: its dot products with the three axes.
	FVector TransformVectorBy(const class FCoords& Coords) const;
};

class FRotator
{
public:
	INT Pitch, Yaw, Roll;

	constexpr FRotator() : Pitch(0), Yaw(0), Roll(0) {}
	constexpr FRotator(INT InPitch, INT InYaw, INT InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}

	constexpr FRotator operator+(const FRotator& R) const
	{
		return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll);
	}
	constexpr FRotator operator-(const FRotator& R) const
	{
		return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll);
	}
	FRotator operator*(FLOAT Scale) const
	{
		return FRotator((INT)(Pitch * Scale), (INT)(Yaw * Scale), (INT)(Roll * Scale));
	}
	friend FRotator operator*(FLOAT Scale, const FRotator& R) { return R * Scale; }
	FRotator& operator+=(const FRotator& R)
	{
		Pitch += R.Pitch;
		Yaw += R.Yaw;
		Roll += R.Roll;
		return *this;
	}
	FRotator& operator-=(const FRotator& R)
	{
		Pitch -= R.Pitch;
		Yaw -= R.Yaw;
		Roll -= R.Roll;
		return *this;
	}
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }
};

// A frame: an origin and three axes. A vector's TransformVectorBy a frame is its dot products
// with the axes; GMath.UnitCoords * R turns a vector given in R's frame into world space, and
// (GMath.UnitCoords / R).XAxis is R's forward direction. Rotators count 65536 to the turn:
// yaw turns X toward Y, pitch lifts X toward Z, roll lifts Y toward Z.
class CORE_API FCoords
{
public:
	FVector Origin;
	FVector XAxis;
	FVector YAxis;
	FVector ZAxis;

	constexpr FCoords() = default;
	constexpr FCoords(const FVector& InOrigin, const FVector& InX, const FVector& InY, const FVector& InZ)
		: Origin(InOrigin), XAxis(InX), YAxis(InY), ZAxis(InZ)
	{
	}

	// This frame followed by turning through R (the product), or turning back through R (the
	// quotient); the origin turns with it.
	FCoords operator*(const FRotator& R) const;
	FCoords operator/(const FRotator& R) const;
	FCoords& operator*=(const FRotator& R) { return *this = *this * R; }
	FCoords& operator/=(const FRotator& R) { return *this = *this / R; }
	// This frame seen in Other: each axis transformed by Other, the origin as a point of it.
	FCoords operator*(const FCoords& Other) const;
	// The axes as columns (the inverse turn); the origin moved so the frame stays inverse.
	FCoords Transpose() const;
	// The rotator R whose frame GMath.UnitCoords / R these axes are.
	FRotator OrthoRotation() const;
};

struct CORE_API FGlobalMath
{
	FCoords UnitCoords = FCoords(FVector(), FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 1.f));
};
CORE_API extern const FGlobalMath GMath;


// A value truncated toward zero into the integer type T, saturating at T's limits; NaN gives 0.
template <class T>
inline T appSaturateTo(long double Value)
{
	if (Value != Value)
		return 0;
	// The limits as exact long doubles: the lowest is a power of two, and one past the
	// highest is too.
	const long double Lowest = (long double)std::numeric_limits<T>::min();
	const long double PastHighest = -Lowest;
	if (Value <= Lowest)
		return std::numeric_limits<T>::min();
	if (Value >= PastHighest)
		return std::numeric_limits<T>::max();
	return (T)Value;
}

// A float truncated toward zero into an INT: saturating at the limits of INT, NaN gives 0.
inline INT appTruncSaturated(FLOAT Value)
{
	return appSaturateTo<INT>(Value);
}
