/*
 * Paints the loading screen and steps through map loads, then checks the tiles, the pixels and the
 * number of presented frames. The LOADMAP line sets the step and the maximum, and PaintProgress
 * draws twelve background tiles and a bar from them. The canvas's TileCalls and the device's
 * counters keep growing during a test, so Paint and LoadBase note them first and report the
 * difference. A normal frame has to come before the first paint, because it gives the viewport the
 * render interface without which nothing is drawn.
 */
#include "EngineObjectFixture.h"
#include "ZorTestContent.h"

using namespace ZorEngineTest;

namespace
{
	class LoadingScreen : public FEngineObjectTest
	{
	protected:
		// The engine after one normal frame: the viewport has a render interface.
		void StartDrawn()
		{
			StartEngine();
			Frame();
			ASSERT_NE(Viewport()->RI, nullptr);
		}
		// One paint at step Step of Max; the tiles it drew.
		TArray<FCanvasTileCall> Paint(INT Step, INT Max)
		{
			Exec(FString::Printf(TEXT("LOADMAP STEP=%i MAX=%i TEXT=LOADMAP"), Step, Max));
			const INT Before = Canvas()->TileCalls.Num();
			Engine->PaintProgress();
			TArray<FCanvasTileCall> Drawn;
			for (INT i = Before; i < Canvas()->TileCalls.Num(); i++)
				Drawn.AddItem(Canvas()->TileCalls(i));
			return Drawn;
		}
		// Pixels lie row by row: on a viewport 1024 wide, (300, 300) is index 300 * 1024 + 300 =
		// 307500.
		DWORD At(INT X, INT Y) const { return Viewport()->Pixels(Y * Viewport()->SizeX + X); }
		static DWORD TileColor(INT Column, INT Row) { return ZorTestContent::LoadingTileColor(Column, Row).DWColor(); }
		INT Presented() const { return Engine->GRenDev->FramesPresented; }
	};
}

TEST_F(LoadingScreen, TwelveTilesOverTheViewportAndTheBarOfTheStep)
{
	StartDrawn();
	const INT PresentedBefore = Presented();
	const TArray<FCanvasTileCall> Drawn = Paint(15, 16);
	ASSERT_EQ(Drawn.Num(), 13);
	EXPECT_EQ(Presented(), PresentedBefore + 1);
	EXPECT_FALSE(Viewport()->RI->bLocked);
	for (INT i = 0; i < 12; i++)
	{
		const FCanvasTileCall& Tile = Drawn(i);
		EXPECT_EQ(Tile.Material, GLoadingMaterials[i]);
		EXPECT_TEXTEQ(Tile.Material->GetPathName(), GLoadingMaterialNames[i]);
		// Four columns by three rows of 256 cover 1024 x 768 exactly; tile 5 is column 1, row 1,
		// at (256, 256).
		EXPECT_FLOAT_EQ(Tile.X, (FLOAT)(i % 4) * 256.f);
		EXPECT_FLOAT_EQ(Tile.Y, (FLOAT)(i / 4) * 256.f);
		EXPECT_FLOAT_EQ(Tile.XL, 256.f);
		EXPECT_FLOAT_EQ(Tile.YL, 256.f);
		EXPECT_FLOAT_EQ(Tile.UL, 256.f);
		EXPECT_FLOAT_EQ(Tile.VL, 256.f);
		EXPECT_FLOAT_EQ(Tile.Z, 1.f);
		EXPECT_EQ(Tile.Color, FPlane(1.f, 1.f, 1.f, 1.f));
		EXPECT_EQ(Tile.Fog, FPlane(1.f, 1.f, 1.f, 1.f));
		EXPECT_EQ(Tile.Style, STY_Normal);
	}
	const FCanvasTileCall& Bar = Drawn(12);
	EXPECT_TEXTEQ(Bar.Material->GetPathName(), TEXT("UI_Vig.VigBar"));
	EXPECT_EQ(Bar.Style, STY_Alpha);
	// The bar's place is a fraction of the viewport: 1024 * 0.6064453125 = 621 across, and about
	// 710 down.
	EXPECT_FLOAT_EQ(Bar.X, 621.f);
	EXPECT_FLOAT_EQ(Bar.Y, 768.f * 0.9244792f);
	// The drawn width and the texture width UL shrink by the same 15/16, so the bar is cut off at
	// its right end and not squeezed.
	EXPECT_NEAR(Bar.XL, 220.24f * 15.f / 16.f, 0.01f);
	EXPECT_NEAR(Bar.YL, 29.68f, 0.01f);
	EXPECT_FLOAT_EQ(Bar.U, 22.f);
	EXPECT_FLOAT_EQ(Bar.V, 1.f);
	EXPECT_FLOAT_EQ(Bar.UL, 203.f * 15.f / 16.f);
	EXPECT_FLOAT_EQ(Bar.VL, 21.f);
	EXPECT_EQ(Bar.Color, FColor(200, 200, 200, 255).Plane());
	// 206.475 wide and 29.68 high come out as 206 and 30 whole pixels.
	EXPECT_EQ(Bar.PixelsX, 206);
	EXPECT_EQ(Bar.PixelsY, 30);

	// The pixels: each tile's colour, the bar's over them.
	EXPECT_EQ(At(0, 0), TileColor(0, 0));
	EXPECT_EQ(At(1023, 767), TileColor(3, 2));
	EXPECT_EQ(At(300, 300), TileColor(1, 1));
	const FPlane Grey = FColor(200, 200, 200, 255).Plane();
	const FColor BarColor = ZorTestContent::LoadingBarColor;
	// The bar is drawn in grey 200, so each channel of its texture colour is scaled by 200/255;
	// dividing by 255 brings the byte into the 0 to 1 range of FPlane.
	const FColor Shaded(
		FPlane(BarColor.R * Grey.X / 255.f, BarColor.G * Grey.Y / 255.f, BarColor.B * Grey.Z / 255.f, 1.f));
	// The bar covers columns 621 to 826 and rows 710 to 739, so these are its first and last
	// pixels; one column further right or one row further down the background shows again.
	EXPECT_EQ(At(621, 710), Shaded.DWColor());
	EXPECT_EQ(At(826, 739), Shaded.DWColor());
	EXPECT_EQ(At(827, 739), TileColor(3, 2));
	EXPECT_EQ(At(621, 740), TileColor(2, 2));
}

TEST_F(LoadingScreen, WhichStepsDrawAndHowLongTheBarIs)
{
	StartDrawn();
	struct FCase
	{
		INT Step, Max;
		INT Tiles; // 13 with the bar, 0: nothing drawn
		INT BarPixels;
		UBOOL bPresented;
	};
	// A step is painted from 0 up to one below the maximum; a step equal to the maximum, a
	// negative step or a maximum of 0 draws nothing and presents nothing. Step 0 still makes the
	// bar's call, with a width of 0 pixels. Step 8 of 16 gives 220.24 / 2 = 110.12, which is 110
	// pixels.
	const FCase Cases[] = {
		{0, 16, 13, 0, 1},
		{8, 16, 13, 110, 1},
		{15, 16, 13, 206, 1},
		{16, 16, 0, 0, 0},
		{1, 0, 0, 0, 0},
		{-1, 16, 0, 0, 0},
		{0, 1, 13, 0, 1},
	};
	for (const FCase& Case : Cases)
	{
		const INT PresentedBefore = Presented();
		const TArray<FCanvasTileCall> Drawn = Paint(Case.Step, Case.Max);
		// Stops the test on a wrong count, since Last() below needs at least one tile.
		ASSERT_EQ(Drawn.Num(), Case.Tiles) << Case.Step << "/" << Case.Max;
		EXPECT_EQ(Presented() - PresentedBefore, Case.bPresented ? 1 : 0) << Case.Step << "/" << Case.Max;
		if (Case.Tiles)
		{
			EXPECT_EQ(Drawn.Last().PixelsX, Case.BarPixels) << Case.Step << "/" << Case.Max;
		}
	}
}

namespace
{
	class NarrowLoadingScreen : public LoadingScreen
	{
	protected:
		NarrowLoadingScreen() { Options.ViewportX = 1023; }
	};
}

TEST_F(NarrowLoadingScreen, TilesOfWholePixelsLeaveTheLastColumnsUndrawn)
{
	StartDrawn();
	ASSERT_EQ(Viewport()->SizeX, 1023);
	const TArray<FCanvasTileCall> Drawn = Paint(0, 16);
	ASSERT_EQ(Drawn.Num(), 13);
	// 1023 / 4 = 255.75 is cut to 255, so the four columns end at 1020 and the pixels 1020 to 1022
	// belong to no tile.
	EXPECT_FLOAT_EQ(Drawn(1).X, 255.f);
	EXPECT_FLOAT_EQ(Drawn(3).XL, 255.f);
	EXPECT_EQ(Drawn(3).PixelsX, 255);
	EXPECT_EQ(At(1019, 0), TileColor(3, 0));
	for (INT X = 1020; X < 1023; X++)
		EXPECT_EQ(At(X, 0), 0xFF000000u) << X; // as the last normal frame left it
	// The bar is placed from the full width of 1023, not from the cut tiles, and its position
	// keeps its fraction: about 620.39.
	EXPECT_FLOAT_EQ(Drawn(12).X, 1023.f * 0.6064453125f);
}

TEST_F(LoadingScreen, NothingIsDoneWithoutAViewportInterfaceCanvasOrDevice)
{
	StartEngine();
	// No normal frame yet: no render interface from an earlier lock.
	const INT PresentedBefore = Presented();
	EXPECT_EQ(Paint(0, 16).Num(), 0);
	EXPECT_EQ(Presented(), PresentedBefore);
	// No lock at all: the paint gave up before it asked the device for anything.
	EXPECT_EQ(Engine->GRenDev->Locks, 0);

	// From here on the render interface exists, so each block below takes away just one thing and
	// puts it back before the next.
	Frame();
	UCanvas* SavedCanvas = Viewport()->Canvas;
	Viewport()->Canvas = nullptr;
	Exec(TEXT("LOADMAP STEP=0 MAX=16"));
	Engine->PaintProgress();
	Viewport()->Canvas = SavedCanvas;
	EXPECT_EQ(SavedCanvas->TileCalls.Num(), 0);

	URenderDevice* SavedDevice = Engine->GRenDev;
	Engine->GRenDev = nullptr;
	Engine->PaintProgress();
	Engine->GRenDev = SavedDevice;
	EXPECT_EQ(SavedCanvas->TileCalls.Num(), 0);

	// Kept in a local variable, because Viewport() reads the list that is emptied next.
	UViewport* First = Viewport();
	Engine->Client->Viewports.Empty();
	Engine->PaintProgress();
	Engine->Client->Viewports.AddItem(First);
	EXPECT_EQ(SavedCanvas->TileCalls.Num(), 0);
	EXPECT_EQ(Presented(), PresentedBefore + 1); // the one normal frame
}

TEST_F(LoadingScreen, ALockWithoutInterfaceDrawsNothingButPresents)
{
	StartDrawn();
	// The interface of the earlier frame is still set on the viewport, so the paint gets past that
	// check and fails only at the lock.
	Engine->GRenDev->bLockGivesNoInterface = 1;
	const INT PresentedBefore = Presented();
	const INT UnlocksBefore = Engine->GRenDev->Unlocks;
	EXPECT_EQ(Paint(3, 16).Num(), 0);
	EXPECT_EQ(Presented(), PresentedBefore + 1);
	// A lock that gave no interface has nothing to release, so it is not matched by an unlock,
	// although the frame is presented.
	EXPECT_EQ(Engine->GRenDev->Unlocks, UnlocksBefore);
	for (UMaterial* Material : GLoadingMaterials)
		EXPECT_EQ(Material, nullptr); // nothing was loaded
}

TEST_F(LoadingScreen, AnUnloadedMaterialIsLoadedAgainBeforeThePaint)
{
	StartDrawn();
	ASSERT_EQ(Paint(1, 16).Num(), 13);
	UMaterial* Old = GLoadingMaterials[5];
	ASSERT_NE(Old, nullptr);
	// The handle can tell that the object is gone without reading through the stale pointer.
	const FObjectHandle OldHandle(Old);
	UObject::ZOR_UnloadObject(Old);
	ASSERT_FALSE(OldHandle.IsValid());
	// The global still names the freed object; the paint does not draw with it.
	const TArray<FCanvasTileCall> Drawn = Paint(2, 16);
	ASSERT_EQ(Drawn.Num(), 13);
	ASSERT_NE(GLoadingMaterials[5], nullptr);
	EXPECT_TRUE(GLoadingMaterials[5]->IsValid());
	EXPECT_EQ(Drawn(5).Material, GLoadingMaterials[5]);
	EXPECT_TEXTEQ(GLoadingMaterials[5]->GetPathName(), TEXT("UI_Vig.Vig11"));
	EXPECT_EQ(At(300, 300), TileColor(1, 1));
	// The reload must not register a second entry for slot 5, so the count stays at one per
	// material.
	EXPECT_EQ(UGlobalTempObjects::NumGlobalObjects(), LOADING_MATERIALS);
}

namespace
{
	// No content packages on the paths: the test makes the loading screen's package itself.
	class LoadingScreenWithoutPackage : public LoadingScreen
	{
	protected:
		LoadingScreenWithoutPackage() { Options.bContentPackages = 0; }
	};
}

TEST_F(LoadingScreenWithoutPackage, MissingAndWrongObjectsAreTriedAgainOnTheNextPaint)
{
	StartDrawn();
	const INT PresentedBefore = Presented();
	EXPECT_EQ(Paint(0, 16).Num(), 0); // nothing there: drawn without them, presented all the same
	EXPECT_EQ(Presented(), PresentedBefore + 1);
	EXPECT_FALSE(Log.Contains(NAME_Warning, TEXT("UI_Vig")));

	// The package appears with an object of another class under Vig00, and Vig01.
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("UI_Vig"));
	// A font is found under the name but is not a material, so slot 0 must stay null and be looked
	// up again later.
	UObject* NoMaterial = new (Package, FName(TEXT("Vig00"))) UFont;
	(new (Package, FName(TEXT("Vig01"))) UMaterial)->FlatColor = FColor(1, 2, 3, 255);
	TArray<FCanvasTileCall> Drawn = Paint(0, 16);
	// Only Vig01 can be drawn: its tile is column 1, at X 256, and the bar's material is missing
	// too.
	ASSERT_EQ(Drawn.Num(), 1);
	EXPECT_FLOAT_EQ(Drawn(0).X, 256.f);
	EXPECT_EQ(GLoadingMaterials[0], nullptr);

	// The rest comes: every missing one is loaded now.
	delete NoMaterial;
	for (INT i = 0; i < LOADING_MATERIALS; i++)
		if (i != 1)
		{
			FString Name = GLoadingMaterialNames[i];
			// Mid(7) drops the seven characters of "UI_Vig." and leaves the object's own name.
			// Slot 1 is left out above because Vig01 already exists.
			new (Package, FName(*Name.Mid(7))) UMaterial;
		}
	Drawn = Paint(0, 16);
	EXPECT_EQ(Drawn.Num(), 13);
	EXPECT_TEXTEQ(GLoadingMaterials[0]->GetPathName(), TEXT("UI_Vig.Vig00"));
}

namespace
{
	class SteppedLoad : public LoadingScreen
	{
	protected:
		struct FLoadFrame
		{
			INT Step, Max, Tiles, Presented;
		};
		// Frames of the load of Base that the last OPEN started.
		TArray<FLoadFrame> LoadBase()
		{
			Exec(TEXT("OPEN Base"));
			Frame(); // the travel starts the load
			TArray<FLoadFrame> Frames;
			// The limit of 40 frames turns a load that never ends into a failed check below
			// instead of an endless loop.
			for (INT i = 0; i < 40 && GIsLoadingMap; i++)
			{
				const INT Tiles = Canvas()->TileCalls.Num();
				const INT Shown = Presented();
				Frame();
				// The step is read after the frame, so it is the one that this frame worked on or,
				// at the end of a load, moved to.
				Frames.AddItem({GLoadingStep, GLoadingMax, Canvas()->TileCalls.Num() - Tiles, Presented() - Shown});
			}
			EXPECT_EQ(GIsLoadingMap, 0);
			return Frames;
		}
	};
}

TEST_F(SteppedLoad, BaseLoadsWithTheLoadingScreenFrameByFrameWithoutAnInterface)
{
	StartDrawn();
	const TArray<FLoadFrame> Frames = LoadBase();
	// One frame for each step from 0 to 15, with no step 16 because no network interface is there
	// to end the screen.
	ASSERT_EQ(Frames.Num(), 16);
	for (INT i = 0; i < 16; i++)
	{
		EXPECT_EQ(Frames(i).Step, i);
		EXPECT_EQ(Frames(i).Max, 16);
		// Stage 1 paints once more inside the stage.
		EXPECT_EQ(Frames(i).Tiles, i == 1 ? 26 : 13) << i;
		EXPECT_EQ(Frames(i).Presented, i == 1 ? 2 : 1) << i;
	}
	EXPECT_TEXTEQ(GLoadingText, TEXT("LOADMAP"));
	EXPECT_EQ(UObject::GIsZorMap, 1);
	EXPECT_TEXTEQ(Engine->GLevel->GetOuter()->GetName(), TEXT("Base"));
	// The next frame is a normal one again.
	const INT Shown = Presented();
	Frame();
	EXPECT_EQ(Presented(), Shown + 1);
}

TEST_F(SteppedLoad, WithAnInterfaceTheLastLineEndsTheScreen)
{
	StartDrawn();
	// The batch connect is what gives the driver its interface; the recording class only notes the
	// call, so no server is needed.
	Exec(TEXT("BATCHCONNECT Host=127.0.0.1 PORT=7777 AUTHKEY=k"));
	ASSERT_NE(Engine->ClientNetDriver->Interface, nullptr);
	// As the interface does when it opens the world map.
	Engine->ClientNetDriver->bActive = 0;
	// Drops the line of the connect, so the checks below see only what the load asked of the
	// interface.
	GJournal.Empty();
	const TArray<FLoadFrame> Frames = LoadBase();
	ASSERT_EQ(Frames.Num(), 16);
	// The end of the load sends step 16: the last paint draws nothing, and is not presented.
	EXPECT_EQ(Frames.Last().Step, 16);
	EXPECT_EQ(Frames.Last().Tiles, 0);
	EXPECT_EQ(Frames.Last().Presented, 0);
	EXPECT_EQ(Frames(14).Tiles, 13);
	EXPECT_TRUE(GJournal.ContainsItem(FString(TEXT("Interface.GetStartVector"))));
	// As the last entry, it shows that the start vector was asked for before the interface was
	// told it is active.
	EXPECT_EQ(GJournal.Last(), FString(TEXT("Interface.Callback_Active 1")));
}

TEST_F(SteppedLoad, ALevelChangeShowsTheWorldAgainAtTheUsualAspectRatio)
{
	StartDrawn();
	APlayerController* Player = Viewport()->Actor;
	ASSERT_NE(Player, nullptr);
	Player->bHideWorld = 1;
	Viewport()->CinematicAspectRatio = 2.35f;
	Engine->NotifyLevelChange();
	EXPECT_EQ(Player->bHideWorld, 0);
	EXPECT_FLOAT_EQ(Viewport()->CinematicAspectRatio, 1.66f);

	// Without a player controller, or without viewports, nothing happens.
	Viewport()->Actor = nullptr;
	Viewport()->CinematicAspectRatio = 2.35f;
	Engine->NotifyLevelChange();
	// NotifyLevelChange would have set 1.66, so the untouched 2.35 shows that it did nothing.
	EXPECT_FLOAT_EQ(Viewport()->CinematicAspectRatio, 2.35f);
	Viewport()->Actor = Player;
	UViewport* First = Viewport();
	// With an empty list there is nothing to compare; the call only has to return without touching
	// a viewport.
	Engine->Client->Viewports.Empty();
	Engine->NotifyLevelChange();
	Engine->Client->Viewports.AddItem(First);

	// A stepped load changes the level through it.
	Player->bHideWorld = 1;
	LoadBase();
	// The actor is read from the viewport again, because Player belonged to the level that the
	// load replaced.
	EXPECT_EQ(Viewport()->Actor->bHideWorld, 0);
}

TEST_F(SteppedLoad, ANullViewportIsNotDrawn)
{
	StartDrawn();
	const INT Shown = Presented();
	Engine->Draw(nullptr);
	EXPECT_EQ(Presented(), Shown);
	Engine->Draw(Viewport());
	EXPECT_EQ(Presented(), Shown + 1);
	// The engine itself consumes neither the character nor the F12 press.
	EXPECT_FALSE(Engine->Key(Viewport(), IK_A, 'a'));
	EXPECT_FALSE(Engine->InputEvent(Viewport(), IK_F12, IST_Press));
}
