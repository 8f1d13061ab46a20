// Rect (inclusive bounds) and CRegion.
#pragma once

#include <cstdint>
#include <ostream>

class Rect
{
public:
	Rect() : left(0), right(-1), top(0), bottom(-1) {}
	Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

	int32_t Left() const { return left; }
	int32_t Right() const { return right; }
	int32_t Top() const { return top; }
	int32_t Bottom() const { return bottom; }
	int32_t Width() const { return right - left; }
	int32_t Height() const { return bottom - top; }
	bool IsNull() const { return Width() < 0 || Height() < 0; }

	bool IsIn(int32_t x, int32_t y) const;
	// True for an empty r, otherwise when r lies inside this rectangle.
	bool IsIn(const Rect& r) const;
	// Shrinks this rectangle to the part it shares with r (possibly empty).
	void Intersect(const Rect& r);
	bool IsIntersect(const Rect& r) const;
	bool operator==(const Rect& other) const;

private:
	int32_t left;
	int32_t right;
	int32_t top;
	int32_t bottom;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

class CRegion
{
public:
	CRegion& operator=(const CRegion& other) = default;

	int32_t left = 0;
	int32_t right = 0;
	int32_t top = 0;
	int32_t bottom = 0;
};
