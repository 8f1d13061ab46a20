#include "HostLoadingReport.h"
#include "ObjectSystemFixture.h"

#include <gtest/gtest.h>

namespace
{
	class PixelChecksum : public FObjectSystemTest
	{
	};
}

// The checksum reads whole words, and still every byte: a change of any byte of any pixel, the
// last ones of a buffer that is no whole number of words included, changes it.
TEST_F(PixelChecksum, EveryByteOfEveryPixelCounts)
{
	UViewport* Viewport = new UViewport;
	for (INT Width : {1, 3, 16, 17, 67})
	{
		Viewport->SetSize(Width, 1);
		Viewport->ClearPixels(0xFF000000);
		const DWORD Black = ZorPixelChecksum(Viewport);
		for (INT X = 0; X < Width; X++)
			for (INT Shift = 0; Shift < 32; Shift += 8)
			{
				DWORD& Pixel = Viewport->Pixels(X);
				Pixel ^= 1u << Shift;
				EXPECT_NE(ZorPixelChecksum(Viewport), Black) << Width << " wide, pixel " << X << ", bit " << Shift;
				Pixel ^= 1u << Shift;
			}
		EXPECT_EQ(ZorPixelChecksum(Viewport), Black);
	}
	// One pixel more of the same colour is another picture.
	Viewport->SetSize(4, 1);
	Viewport->ClearPixels(0xFF000000);
	const DWORD Four = ZorPixelChecksum(Viewport);
	Viewport->SetSize(5, 1);
	Viewport->ClearPixels(0xFF000000);
	EXPECT_NE(ZorPixelChecksum(Viewport), Four);
	delete Viewport;
}
