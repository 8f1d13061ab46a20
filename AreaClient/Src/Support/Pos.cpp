/*
 * Measures distances between positions and prints positions and areas. Coordinates are widened to
 * 64 bits before subtracting, so far-apart points do not overflow the difference.
 */
#include "KelPos.h"

#include <cmath>
#include <cstdlib>

int32_t Pos::Dist(const Pos& other) const
{
	const uint64_t dx = uint64_t(std::llabs(int64_t(x) - other.x));
	const uint64_t dy = uint64_t(std::llabs(int64_t(y) - other.y));
	// Each square fits 64 bits unsigned; their sum may not, so it is taken in 128 bits.
	const unsigned __int128 sum = (unsigned __int128)(dx * dx) + (dy * dy);
	// The floating-point root can be slightly off, so the loops settle it on the exact floor:
	// differences of 1 and 2 give sum 5 and root 2.
	uint64_t root = uint64_t(sqrtl((long double)sum));
	while ((unsigned __int128)root * root > sum)
		--root;
	while ((unsigned __int128)(root + 1) * (root + 1) <= sum)
		++root;
	return root > uint64_t(INT_MAX) ? INT_MAX : int32_t(root);
}

int32_t Pos::XDist(const Pos& other) const
{
	return int32_t(std::llabs(int64_t(x) - other.x));
}

int32_t Pos::YDist(const Pos& other) const
{
	return int32_t(std::llabs(int64_t(y) - other.y));
}

std::ostream& operator<<(std::ostream& out, const Pos& pos)
{
	return out << "(" << pos.x << ", " << pos.y << ")";
}

std::ostream& operator<<(std::ostream& out, const Area& area)
{
	return out << "(" << area.First << ", " << area.Second << ")";
}
