/*
 * Checks the small value types the client passes around: the growable AppData buffer, CAddr
 * addresses, Pos and Area arithmetic, and Rect bounds. The tests are independent of each other and
 * concentrate on limits, such as growth steps, null values, 32-bit overflow and shared borders.
 */
#include "KelAddr.h"
#include "KelAppData.h"
#include "KelPos.h"
#include "KelRect.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

TEST(AppData, GrowsByDoublingAndKeepsContents)
{
	struct Case
	{
		uint32_t Size;
		uint32_t MaxSize;
	};
	// Capacity starts at 256 and doubles until the size fits: 1500 goes through 512 and 1024 to
	// 2048. Size 0 still has 256.
	for (const Case c : {Case{256, 256}, Case{257, 512}, Case{1500, 2048}, Case{0, 256}})
	{
		AppData data;
		ASSERT_TRUE(data.SetSize(c.Size));
		EXPECT_EQ(data.GetSize(), c.Size);
		EXPECT_EQ(data.GetMaxSize(), c.MaxSize) << c.Size;
	}

	AppData data;
	data.SetSize(5);
	memcpy(data.GetBody(), "hello", 5);
	ASSERT_TRUE(data.SetSize(600));
	EXPECT_EQ(memcmp(data.GetBody(), "hello", 5), 0);
	ASSERT_TRUE(data.SetSize(3));
	EXPECT_EQ(data.GetMaxSize(), 1024u) << "the buffer never shrinks";
}

TEST(AppData, RefusesToGrowPastTwoGigabytes)
{
	AppData data;
	data.SetSize(10);
	// One byte more than 2 to the power of 31. A refused SetSize must leave both size and capacity
	// as they were.
	EXPECT_FALSE(data.SetSize(0x80000001u));
	EXPECT_EQ(data.GetSize(), 10u);
	EXPECT_EQ(data.GetMaxSize(), 256u);
}

TEST(AppData, SizedConstructorAndCopies)
{
	AppData big(1000);
	// The constructor's number is capacity, not size. It is kept as given, 1000 and not 1024, but
	// never falls below 256.
	EXPECT_EQ(big.GetSize(), 0u);
	EXPECT_EQ(big.GetMaxSize(), 1000u);
	EXPECT_EQ(AppData(200).GetMaxSize(), 256u);

	AppData source;
	source.SetSize(300);
	memset(source.GetBody(), 'x', 300);
	AppData copy(source);
	EXPECT_EQ(copy.GetMaxSize(), 512u);
	EXPECT_NE(copy.GetBody(), source.GetBody()) << "the copy has its own heap buffer";
	EXPECT_EQ(memcmp(copy.GetBody(), source.GetBody(), 300), 0);
	char* before = copy.GetBody();
	// 500 fits the 512 that the copy already has, so pointers from GetBody stay valid. A larger
	// size could move the buffer.
	ASSERT_TRUE(copy.SetSize(500));
	EXPECT_EQ(copy.GetBody(), before) << "growing within max size needs no new buffer";

	AppData small;
	small.SetSize(4);
	memcpy(small.GetBody(), "abcd", 4);
	copy = small;
	// Assignment takes over the source's capacity, so the buffer can become smaller here, unlike
	// with SetSize.
	EXPECT_EQ(copy.GetMaxSize(), 256u);
	EXPECT_EQ(memcmp(copy.GetBody(), "abcd", 4), 0);
	// Self-assignment must not release the buffer before copying from it.
	copy = copy;
	EXPECT_EQ(copy.GetSize(), 4u);

	AppData body;
	body.SetSize(3);
	// The size set beforehand limits the copy: 3 of the 4 characters are taken.
	EXPECT_EQ(body.SetBody("xyz!"), 3u);
	EXPECT_EQ(memcmp(body.GetBody(), "xyz", 3), 0);
}

TEST(CAddr, AddressesTextsAndNullness)
{
	// The first number of the dotted form is the highest byte, whatever the byte order of the
	// machine.
	EXPECT_EQ(CAddr::GetIPFromCStr("10.0.0.1"), 0x0A000001u);
	EXPECT_EQ(CAddr::GetIPFromCStr("10.1"), 0x0A000001u) << "the shorthand dotted form";
	EXPECT_EQ(CAddr::GetIPFromCStr("localhost"), 0x7F000001u);
	EXPECT_EQ(CAddr::GetIPFromCStr(""), 0u);
	EXPECT_EQ(CAddr::GetIPFromCStr("10.0.0.256"), 0u);
	// This well-formed address gives 0 as well, so a caller cannot tell it from a text that failed
	// to parse.
	EXPECT_EQ(CAddr::GetIPFromCStr("255.255.255.255"), 0u);

	// An address is null when either its IP or its port is 0.
	EXPECT_TRUE(CAddr("", 1000).IsNull());
	EXPECT_TRUE(CAddr("10.0.0.1", 0).IsNull());
	EXPECT_FALSE(CAddr("10.0.0.1", 7000).IsNull());
	EXPECT_STREQ(CAddr(0x0A000001u, 7000).GetStr(), "10.0.0.1:7000");
	EXPECT_TRUE(CAddr(1, 2) == CAddr(1, 2));
	EXPECT_FALSE(CAddr(1, 2) == CAddr(1, 3));

	// Room for the longest dotted form, 15 characters, and the terminating zero.
	char text[16];
	CAddr::IP2A(0xC0A80102u, text);
	EXPECT_STREQ(text, "192.168.1.2");
	std::ostringstream out;
	out << CAddr(0x7F000001u, 80);
	EXPECT_EQ(out.str(), "{127.0.0.1:80}");
}

TEST(CAddr, NameThatStartsWithADigitIsResolvedAsAName)
{
	// A dotted address that does not parse gives 0 quietly; a name goes to the resolver, which
	// reports its failure.
	testing::internal::CaptureStderr();
	EXPECT_EQ(CAddr::GetIPFromCStr("10.0.0.300"), 0u);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	testing::internal::CaptureStderr();
	// The .invalid domain is reserved and never resolves, so the lookup fails on any network.
	EXPECT_EQ(CAddr::GetIPFromCStr("3com.invalid"), 0u);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Get host addr error\n");
}

TEST(Pos, DistanceOrderAndArithmetic)
{
	EXPECT_EQ(Pos(0, 0).Dist(Pos(3, 4)), 5);
	// The root of 2, about 1.41, is cut to 1 and not rounded.
	EXPECT_EQ(Pos(0, 0).Dist(Pos(1, 1)), 1);
	// dx*dx + dy*dy = 5e9 does not fit 32 bits.
	EXPECT_EQ(Pos(0, 0).Dist(Pos(50000, 50000)), 70710);
	// The true distance, 4,294,967,295, does not fit an int, so the result is held at INT_MAX.
	EXPECT_EQ(Pos(INT_MIN, 0).Dist(Pos(INT_MAX, 0)), INT_MAX);
	EXPECT_EQ(Pos(2, 9).XDist(Pos(7, 1)), 5);
	EXPECT_EQ(Pos(2, 9).YDist(Pos(7, 1)), 8);

	// Order goes by y first; x only decides between equal rows.
	EXPECT_TRUE(Pos(1, 5) < Pos(0, 6));
	EXPECT_TRUE(Pos(9, 4) < Pos(1, 5));
	EXPECT_TRUE(Pos(1, 5) < Pos(2, 5));
	EXPECT_TRUE(Pos().IsNull());
	// A default Pos is null and not the origin, so Pos(0, 0) remains a usable position.
	EXPECT_EQ(Pos().x, INT_MAX);
	EXPECT_TRUE(Pos(1, 2) + Area(10, 20) == Pos(11, 22));
	EXPECT_TRUE(Pos(1, 2) - Pos(1, 1) == Pos(0, 1));
	EXPECT_EQ(Area(4, -3).Min(), -3);
	EXPECT_EQ(Area(4, -3).Max(), 4);

	std::ostringstream out;
	out << Pos(1, -2) << Area(3, 4);
	EXPECT_EQ(out.str(), "(1, -2)(3, 4)");
}

TEST(Rect, BoundsContainmentAndIntersection)
{
	// The corners come in the wrong order on purpose: the constructor sorts each axis.
	Rect r(10, 20, 0, 5);
	EXPECT_EQ(r.Left(), 0);
	EXPECT_EQ(r.Right(), 10);
	EXPECT_EQ(r.Top(), 5);
	EXPECT_EQ(r.Bottom(), 20);
	EXPECT_TRUE(r.IsIn(10, 20)) << "the border is inside";
	EXPECT_FALSE(r.IsIn(11, 20));

	EXPECT_TRUE(Rect().IsNull());
	// A null Rect counts as inside any of the rectangles tried here, wherever they lie.
	EXPECT_TRUE(r.IsIn(Rect()));
	EXPECT_TRUE(Rect(100, 100, 101, 101).IsIn(Rect()));
	EXPECT_TRUE(r.IsIn(Rect(1, 6, 9, 19)));
	EXPECT_FALSE(r.IsIn(Rect(1, 6, 11, 19)));

	// Sharing one corner point is an intersection of width and height 0.
	EXPECT_TRUE(Rect(0, 0, 5, 5).IsIntersect(Rect(5, 5, 9, 9)));
	EXPECT_FALSE(Rect(0, 0, 5, 5).IsIntersect(Rect(6, 0, 9, 9)));
	Rect common(0, 0, 5, 5);
	// The larger of the lower edges and the smaller of the upper ones remain: x from 3 to 5, y
	// from 0 to 4.
	common.Intersect(Rect(3, -2, 8, 4));
	EXPECT_TRUE(common == Rect(3, 0, 5, 4));

	std::ostringstream out;
	out << Rect(1, 2, 3, 4);
	EXPECT_EQ(out.str(), "((1,2)-(3,4))");
}
