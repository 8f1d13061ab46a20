/*
 * Implements rectangles whose edges count as inside. Overlap is tested by intersecting a copy and
 * asking whether the result is null.
 */
#include "KelRect.h"

#include <algorithm>

// Corners may come in any order: (5, 8, 1, 2) gives left 1, right 5, top 2, bottom 8.
Rect::Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
	: left(std::min(x1, x2)), right(std::max(x1, x2)), top(std::min(y1, y2)), bottom(std::max(y1, y2))
{
}

bool Rect::IsIn(int32_t x, int32_t y) const
{
	return left <= x && x <= right && top <= y && y <= bottom;
}

bool Rect::IsIn(const Rect& r) const
{
	// A null rectangle lies inside every other.
	if (r.IsNull())
		return true;
	return left <= r.left && r.right <= right && top <= r.top && r.bottom <= bottom;
}

void Rect::Intersect(const Rect& r)
{
	// Disjoint spans cross over: 0 to 2 with 5 to 9 leaves left 5 and right 2.
	left = std::max(left, r.left);
	top = std::max(top, r.top);
	right = std::min(right, r.right);
	bottom = std::min(bottom, r.bottom);
}

bool Rect::IsIntersect(const Rect& r) const
{
	Rect common = *this;
	common.Intersect(r);
	return !common.IsNull();
}

bool Rect::operator==(const Rect& other) const
{
	return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect)
{
	return out << "((" << rect.Left() << "," << rect.Top() << ")-(" << rect.Right() << "," << rect.Bottom() << "))";
}
