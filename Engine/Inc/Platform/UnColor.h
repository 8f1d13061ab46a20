// Colours: FColor, four bytes, and FPlane, four floats (a colour as 0..1 per channel).
#pragma once

#include "Core.h"

class FPlane
{
public:
	// As a colour these are red, green, blue and alpha in that order; nothing here clamps them, so
	// values outside 0..1 last until FColor converts them.
	FLOAT X, Y, Z, W;

	constexpr FPlane() : X(0.f), Y(0.f), Z(0.f), W(0.f) {}
	constexpr FPlane(FLOAT InX, FLOAT InY, FLOAT InZ, FLOAT InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// Exact comparison without tolerance, so planes that differ only by rounding are unequal.
	constexpr bool operator==(const FPlane& P) const { return X == P.X && Y == P.Y && Z == P.Z && W == P.W; }
	constexpr bool operator!=(const FPlane& P) const { return !(*this == P); }
};

class FColor
{
public:
	BYTE R, G, B, A;

	// Alpha is 0 here, whereas the constructor below defaults it to 255.
	constexpr FColor() : R(0), G(0), B(0), A(0) {}
	constexpr FColor(BYTE InR, BYTE InG, BYTE InB, BYTE InA = 255) : R(InR), G(InG), B(InB), A(InA) {}
	// From a plane of 0..1 channels (clamped, rounded).
	explicit FColor(const FPlane& P) : R(ToByte(P.X)), G(ToByte(P.Y)), B(ToByte(P.Z)), A(ToByte(P.W)) {}
	// 0xAARRGGBB, the pixel form of a viewport.
	constexpr DWORD DWColor() const { return ((DWORD)A << 24) | ((DWORD)R << 16) | ((DWORD)G << 8) | (DWORD)B; }
	// Each cast keeps the low byte of the shifted value: 0x80FF4000 gives R 255, G 64, B 0, A 128.
	static constexpr FColor FromDWColor(DWORD C)
	{
		return FColor((BYTE)(C >> 16), (BYTE)(C >> 8), (BYTE)C, (BYTE)(C >> 24));
	}
	// Channels as 0..1.
	constexpr FPlane Plane() const { return FPlane(R / 255.f, G / 255.f, B / 255.f, A / 255.f); }
	constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }

	// The order R, G, B, A is the serialized layout; changing it would swap channels in data
	// already saved.
	friend FArchive& operator<<(FArchive& Ar, FColor& C) { return Ar << C.R << C.G << C.B << C.A; }

private:
	static BYTE ToByte(FLOAT V)
	{
		const FLOAT Clamped = V < 0.f ? 0.f : V > 1.f ? 1.f : V;
		// The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 128, and 1 becomes
		// 255.5, hence 255.
		return (BYTE)(Clamped * 255.f + 0.5f);
	}
};
