#include "EngineFixture.h"
#include "ObjectSystemFixture.h"

namespace
{
	class CanvasTest : public FObjectSystemTest
	{
	protected:
		UViewport* Viewport = nullptr;
		UCanvas* Canvas = nullptr;
		UMaterial* Red = nullptr;

		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			Viewport = new UViewport;
			Viewport->SetSize(10, 6);
			for (DWORD& Pixel : Viewport->Pixels)
				Pixel = 0xFF000000;
			Canvas = new UCanvas;
			Canvas->Update(Viewport);
			Red = new UMaterial;
			Red->FlatColor = FColor(200, 100, 50, 255);
		}
		DWORD At(INT X, INT Y) const { return Viewport->Pixels(Y * Viewport->SizeX + X); }
		INT Covered(DWORD Colour) const
		{
			INT Count = 0;
			for (DWORD Pixel : Viewport->Pixels)
				Count += Pixel == Colour;
			return Count;
		}
		void Tile(UMaterial* Material, FLOAT X, FLOAT Y, FLOAT XL, FLOAT YL, FPlane Color = FPlane(1, 1, 1, 1))
		{
			Canvas->DrawTile(Material, X, Y, XL, YL, 0.f, 0.f, 256.f, 256.f, 1.f, Color, FPlane(1, 1, 1, 1));
		}
	};
}

TEST_F(CanvasTest, ATileFillsThePixelsWhoseCentresItCoversWithItsColour)
{
	Canvas->SetStyle(STY_Normal);
	Tile(Red, 2.f, 1.f, 3.f, 2.f);
	const DWORD Full = FColor(200, 100, 50, 255).DWColor();
	EXPECT_EQ(Covered(Full), 6);
	EXPECT_EQ(At(2, 1), Full);
	EXPECT_EQ(At(4, 2), Full);
	EXPECT_EQ(At(5, 2), 0xFF000000u);
	EXPECT_EQ(At(1, 1), 0xFF000000u);

	// The colour scales the flat one.
	Tile(Red, 0.f, 5.f, 1.f, 1.f, FPlane(0.5f, 0.5f, 0.5f, 1.f));
	EXPECT_EQ(At(0, 5), FColor(100, 50, 25, 255).DWColor());
}

TEST_F(CanvasTest, CoverageClippingAndTheRecord)
{
	struct FCase
	{
		FLOAT X, Y, XL, YL;
		INT PixelsX, PixelsY;
	};
	const FCase Cases[] = {
		{0.f, 0.f, 10.f, 6.f, 10, 6}, // the whole viewport
		{6.4f, 0.f, 0.6f, 1.f, 1, 1}, // only the centre 6.5 lies inside
		{6.6f, 0.f, 0.8f, 1.f, 0, 1}, // no centre inside
		{-5.f, -5.f, 7.f, 7.f, 2, 2}, // clipped at the top left
		{8.f, 4.f, 100.f, 100.f, 2, 2}, // clipped at the bottom right
		{3.f, 3.f, 0.f, 2.f, 0, 2}, // no width
		{3.f, 3.f, -2.f, 2.f, 0, 2}, // a negative width covers nothing
	};
	for (const FCase& Case : Cases)
	{
		const INT Before = Canvas->TileCalls.Num();
		Tile(Red, Case.X, Case.Y, Case.XL, Case.YL);
		ASSERT_EQ(Canvas->TileCalls.Num(), Before + 1);
		const FCanvasTileCall& Call = Canvas->TileCalls.Last();
		EXPECT_EQ(Call.PixelsX, Case.PixelsX) << Case.X << " " << Case.XL;
		EXPECT_EQ(Call.PixelsY, Case.PixelsY) << Case.Y << " " << Case.YL;
		EXPECT_EQ(Call.Material, Red);
		EXPECT_FLOAT_EQ(Call.XL, Case.XL);
	}
	// A tile without a material is recorded and draws nothing.
	for (DWORD& Pixel : Viewport->Pixels)
		Pixel = 0xFF000000;
	Tile(nullptr, 0.f, 0.f, 10.f, 6.f);
	EXPECT_EQ(Canvas->TileCalls.Last().Material, nullptr);
	EXPECT_EQ(Covered(0xFF000000), 60);
}

TEST_F(CanvasTest, StyleAlphaBlendsByTheAlphaOfMaterialAndColour)
{
	Red->FlatColor = FColor(200, 100, 50, 255);
	Canvas->SetStyle(STY_Alpha);
	EXPECT_EQ(Canvas->Style, STY_Alpha);
	// Half the alpha: half of the colour over the black.
	Tile(Red, 0.f, 0.f, 1.f, 1.f, FPlane(1.f, 1.f, 1.f, 0.5f));
	EXPECT_EQ(At(0, 0), FColor(100, 50, 25, 255).DWColor());
	EXPECT_EQ(Canvas->TileCalls.Last().Style, STY_Alpha);
	// Normal style ignores alpha.
	Canvas->SetStyle(STY_Normal);
	Tile(Red, 1.f, 0.f, 1.f, 1.f, FPlane(1.f, 1.f, 1.f, 0.f));
	EXPECT_EQ(At(1, 0), FColor(200, 100, 50, 255).DWColor());
}

// Clearing only what was drawn since the last clear leaves the pixels of every frame as a clear
// of the whole buffer would: the same frames drawn on a viewport that is cleared whole each time.
TEST_F(CanvasTest, AClearOfWhatWasDrawnLeavesThePixelsOfAWholeClear)
{
	struct FTile
	{
		FLOAT X, Y, XL, YL;
		BYTE Style;
		FLOAT Alpha;
	};
	const TArray<TArray<FTile>> Frames = {
		{{0.f, 0.f, 10.f, 6.f, STY_Normal, 1.f}, {3.f, 4.f, 5.f, 1.f, STY_Alpha, 0.5f}}, // a loading screen
		{{8.f, 5.f, 4.f, 4.f, STY_Normal, 1.f}}, // clipped at the bottom right
		{}, // nothing: the frame before is gone
		{{-3.f, -3.f, 4.f, 4.f, STY_Alpha, 0.25f}, {2.f, 0.f, 1.f, 6.f, STY_Normal, 1.f},
			{1.6f, 2.f, 0.8f, 1.f, STY_Alpha, 1.f}}, // blends over black and over a tile of this frame
		{},
		{{6.6f, 0.f, 0.8f, 1.f, STY_Normal, 1.f}}, // covers no pixel centre
	};
	UViewport* Whole = new UViewport;
	UCanvas* WholeCanvas = new UCanvas;
	for (INT Size = 0; Size < 2; Size++)
	{
		// Once on the fixture's viewport, once after a new size (its buffer zeroed, not black).
		if (Size == 1)
			Viewport->SetSize(7, 9);
		Whole->SetSize(Viewport->SizeX, Viewport->SizeY);
		for (const TArray<FTile>& Frame : Frames)
		{
			Viewport->ClearPixels(0xFF000000);
			for (DWORD& Pixel : Whole->Pixels)
				Pixel = 0xFF000000;
			ASSERT_EQ(Viewport->Pixels, Whole->Pixels);
			for (UCanvas* On : {Canvas, WholeCanvas})
			{
				On->Update(On == Canvas ? Viewport : Whole);
				for (const FTile& T : Frame)
				{
					On->SetStyle(T.Style);
					On->DrawTile(Red, T.X, T.Y, T.XL, T.YL, 0.f, 0.f, 1.f, 1.f, 1.f, FPlane(1.f, 1.f, 1.f, T.Alpha),
						FPlane(1.f, 1.f, 1.f, 1.f));
				}
			}
			EXPECT_EQ(Viewport->Pixels, Whole->Pixels) << Viewport->SizeX << " wide, frame of " << Frame.Num();
		}
	}
	// A clear to another colour reaches every pixel.
	Viewport->ClearPixels(0xFF102030);
	EXPECT_EQ(Covered(0xFF102030), Viewport->SizeX * Viewport->SizeY);
	delete WholeCanvas;
	delete Whole;
}

TEST_F(CanvasTest, GlobalsRegisteredForTheirObjectsAreClearedWhenTheObjectSystemEnds)
{
	static UObject* First = nullptr;
	static UObject* Second = nullptr;
	First = Red;
	Second = Canvas;
	UGlobalTempObjects::AddGlobalObject(&First);
	UGlobalTempObjects::AddGlobalObject(&First);
	UGlobalTempObjects::AddGlobalObject(&Second);
	EXPECT_EQ(UGlobalTempObjects::NumGlobalObjects(), 2);
	UObject::StaticExit();
	EXPECT_EQ(First, nullptr);
	EXPECT_EQ(Second, nullptr);
	UObject::StaticInit();
	EXPECT_EQ(UGlobalTempObjects::NumGlobalObjects(), 0);
}

namespace
{
	class RenderDeviceTest : public FEngineTest
	{
	};
}

TEST_F(RenderDeviceTest, AFrameLocksDrawsUnlocksAndPresentsAndLeavesItsRenderInterface)
{
	StartEngine();
	UViewport* Viewport = Engine->Client->Viewports(0);
	ASSERT_NE(Engine->GRenDev, nullptr);
	EXPECT_EQ(Viewport->RI, nullptr);
	EXPECT_FLOAT_EQ(Viewport->CinematicAspectRatio, 1.66f);
	EXPECT_EQ(Player()->bHideWorld, 0);

	Frame();
	EXPECT_EQ(Engine->GRenDev->FramesPresented, 1);
	EXPECT_EQ(Viewport->FramesPresented, 1);
	EXPECT_EQ(Engine->GRenDev->Locks, 1);
	EXPECT_EQ(Engine->GRenDev->Unlocks, 1);
	ASSERT_NE(Viewport->RI, nullptr);
	EXPECT_FALSE(Viewport->RI->bLocked);
	EXPECT_EQ(Viewport->RI->Viewport, Viewport);

	// The test switch: a lock without an interface; the frame is still presented.
	Engine->GRenDev->bLockGivesNoInterface = 1;
	EXPECT_EQ(Engine->GRenDev->Lock(Viewport, nullptr, nullptr), nullptr);
	Frame();
	EXPECT_EQ(Engine->GRenDev->FramesPresented, 2);
}

TEST_F(RenderDeviceTest, FlushesAreCountedAndTheirIdsKeptOnlyWhileATestAsks)
{
	URenderDevice* Device = new URenderDevice;
	for (QWORD Id = 1; Id <= 1000; Id++)
		Device->FlushResource(Id);
	EXPECT_EQ(Device->FlushCount, 1000);
	EXPECT_EQ(Device->FlushedResources.Num(), 0);

	Device->bRecordFlushedIds = 1;
	Device->FlushResource(7);
	Device->FlushResource(3);
	EXPECT_EQ(Device->FlushCount, 1002);
	EXPECT_EQ(Device->FlushedResources, (TArray<QWORD>{7, 3}));
}

TEST_F(RenderDeviceTest, TheFrameFillsTheLastFramesCounters)
{
	FFakeClock Clock;
	TScopedInstall<FClock> UseClock(&appSetClock, &Clock);
	StartEngine();
	ASSERT_NE(GEngineStats.STATS_Frame_TotalCycles, INDEX_NONE);
	EXPECT_EQ(GStats.FindStats(TEXT("frame"), TEXT("RENDER")), GEngineStats.STATS_Frame_RenderCycles);
	EXPECT_EQ(GStats.FindStats(TEXT("Terrain"), TEXT("Render")), GEngineStats.STATS_Terrain_RenderCycles);
	EXPECT_EQ(GStats.FindStats(TEXT("Nothing"), TEXT("Render")), INDEX_NONE);
	Frame();
	// No time passed on the fake clock: the frame took 0 cycles, and the current values restart.
	EXPECT_EQ(GStats.DWORDOldStats(GEngineStats.STATS_Frame_TotalCycles), 0u);
	EXPECT_EQ(GStats.DWORDStats(GEngineStats.STATS_Frame_TotalCycles), 0u);
	GStats.DWORDStats(GEngineStats.STATS_Frame_RenderCycles) = 123;
	GStats.NextFrame();
	EXPECT_EQ(GStats.DWORDOldStats(GEngineStats.STATS_Frame_RenderCycles), 123u);
	EXPECT_EQ(GStats.DWORDStats(GEngineStats.STATS_Frame_RenderCycles), 0u);
}

TEST_F(RenderDeviceTest, APressedKeyRunsItsBindingAndTypedCharactersGoNowhere)
{
	StartEngine();
	UViewport* Viewport = Engine->Client->Viewports(0);
	Viewport->Input->SetBind(FName(TEXT("F1")), TEXT("CRACKURL Base"));
	EXPECT_TRUE(Engine->InputEvent(Viewport, IK_F1, IST_Press));
	EXPECT_TRUE(Log.Contains(TEXT("Map: Base")));
	EXPECT_FALSE(Engine->InputEvent(Viewport, IK_F1, IST_Release));
	EXPECT_FALSE(Engine->InputEvent(Viewport, IK_F12, IST_Press));
	EXPECT_FALSE(Engine->InputEvent(nullptr, IK_F1, IST_Press));
	EXPECT_FALSE(Engine->Key(Viewport, IK_A, 'a'));
	EXPECT_TEXTEQ(appInputKeyName(IK_F12), TEXT("F12"));
	EXPECT_TEXTEQ(appInputKeyName(IK_A), TEXT("A"));
	EXPECT_TEXTEQ(appInputKeyName((EInputKey)0xFF), TEXT("None"));
}
