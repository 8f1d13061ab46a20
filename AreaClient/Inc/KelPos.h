// Pos and Area: positions and offsets on the area servers' two-dimensional grid.
#pragma once

#include <climits>
#include <cstdint>
#include <ostream>

class Area
{
public:
	Area() : First(0), Second(0) {}
	Area(int32_t first, int32_t second) : First(first), Second(second) {}

	int32_t Min() const { return First < Second ? First : Second; }
	int32_t Max() const { return First < Second ? Second : First; }
	bool operator==(const Area& other) const { return First == other.First && Second == other.Second; }

	int32_t First;
	int32_t Second;
};

class Pos
{
public:
	// The null position.
	Pos() : x(INT_MAX), y(INT_MAX) {}
	Pos(int32_t inX, int32_t inY) : x(inX), y(inY) {}

	bool IsNull() const { return x == INT_MAX && y == INT_MAX; }
	bool operator==(const Pos& other) const { return x == other.x && y == other.y; }
	// y first, x only when the y are equal.
	bool operator<(const Pos& other) const { return y != other.y ? y < other.y : x < other.x; }

	// Euclidean distance truncated toward zero, computed without overflow; INT_MAX when larger.
	int32_t Dist(const Pos& other) const;
	int32_t XDist(const Pos& other) const;
	int32_t YDist(const Pos& other) const;

	Pos operator+(const Pos& other) const { return Pos(x + other.x, y + other.y); }
	Pos operator-(const Pos& other) const { return Pos(x - other.x, y - other.y); }
	Pos operator+(const Area& area) const { return Pos(x + area.First, y + area.Second); }
	Pos operator-(const Area& area) const { return Pos(x - area.First, y - area.Second); }

	int32_t x;
	int32_t y;
};

std::ostream& operator<<(std::ostream& out, const Pos& pos);
std::ostream& operator<<(std::ostream& out, const Area& area);
