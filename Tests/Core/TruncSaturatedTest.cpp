// Floats truncated into an INT: toward zero, saturating at the limits, NaN as 0.
#include "Core.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TruncSaturated, TruncatesTowardZeroAndSaturatesAtTheLimits)
{
	const FLOAT Inf = std::numeric_limits<FLOAT>::infinity();
	struct FCase
	{
		FLOAT Value;
		INT Expected;
	} Cases[] = {
		{0.f, 0},
		{2.9f, 2},
		{-2.9f, -2},
		{2147483520.f, 2147483520},
		{2147483648.f, 2147483647},
		{-2147483648.f, -2147483647 - 1},
		{-3e9f, -2147483647 - 1},
		{1e20f, 2147483647},
		{Inf, 2147483647},
		{-Inf, -2147483647 - 1},
		{std::numeric_limits<FLOAT>::quiet_NaN(), 0},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(appTruncSaturated(Case.Value), Case.Expected) << Case.Value;
}
