/*
 * Pins the sizes of basic types and the UTF-16 text literals.
 */
#include "Core.h"

#include <gtest/gtest.h>

TEST(CoreTypes, Sizes)
{
	EXPECT_EQ(sizeof(TCHAR), 2u);
	EXPECT_EQ(sizeof(INT), 4u);
	EXPECT_EQ(sizeof(SQWORD), 8u);
	EXPECT_EQ(TEXT("a")[0], u'a');
}
