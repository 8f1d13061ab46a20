// UCanvas.
#include "Engine.h"

#include <algorithm>
#include <cmath>

// Draws tiles in software, as rectangles of the material's flat colour in the viewport's pixel
// array, and records each call in TileCalls. Update has to run before drawing, since it supplies
// the viewport, origin and clip size that DrawTile relies on.
IMPLEMENT_CLASS(UCanvas)

namespace
{
	// The first pixel whose centre lies at or after Edge.
	INT FirstPixelAt(FLOAT Edge)
	{
		// Edge 10.5 gives pixel 10 and 10.6 gives 11, so tiles sharing an edge neither overlap nor
		// leave a gap. The limits keep the cast within INT.
		const double Pixel = std::ceil((double)Edge - 0.5);
		return Pixel < -1.0e9 ? -1000000000 : Pixel > 1.0e9 ? 1000000000 : (INT)Pixel;
	}

	BYTE Channel(FLOAT Value)
	{
		const FLOAT Clamped = Value < 0.f ? 0.f : Value > 255.f ? 255.f : Value;
		return (BYTE)(Clamped + 0.5f);
	}
}

void UCanvas::Update(UViewport* InViewport)
{
	Viewport = InViewport;
	OrgX = OrgY = 0.f;
	ClipX = InViewport ? (FLOAT)InViewport->SizeX : 0.f;
	ClipY = InViewport ? (FLOAT)InViewport->SizeY : 0.f;
	CurX = CurY = 0.f;
}

void UCanvas::DrawTile(UMaterial* Material, FLOAT X, FLOAT Y, FLOAT XL, FLOAT YL, FLOAT U, FLOAT V, FLOAT UL, FLOAT VL,
	FLOAT Z, FPlane Color, FPlane Fog)
{
	guard(UCanvas::DrawTile);
	FCanvasTileCall Call{Material, X, Y, XL, YL, U, V, UL, VL, Z, Color, Fog, Style};
	// A call that fails this test draws nothing but is still recorded below.
	if (Viewport && Viewport->Pixels.Num() == Viewport->SizeX * Viewport->SizeY && Material && std::isfinite(X) && std::isfinite(Y) && std::isfinite(XL) && std::isfinite(YL))
	{
		// The drawn area is the overlap of tile, clip region and viewport. Right and Bottom are
		// exclusive.
		const INT Left = Max(FirstPixelAt(OrgX + X), Max(FirstPixelAt(OrgX), 0));
		const INT Top = Max(FirstPixelAt(OrgY + Y), Max(FirstPixelAt(OrgY), 0));
		const INT Right = Min(FirstPixelAt(OrgX + X + XL), Min(FirstPixelAt(OrgX + ClipX), Viewport->SizeX));
		const INT Bottom = Min(FirstPixelAt(OrgY + Y + YL), Min(FirstPixelAt(OrgY + ClipY), Viewport->SizeY));
		const FColor& Flat = Material->FlatColor;
		const FLOAT R = Flat.R * Color.X, G = Flat.G * Color.Y, B = Flat.B * Color.Z, A = Flat.A * Color.W;
		const DWORD Solid = FColor(Channel(R), Channel(G), Channel(B), 255).DWColor();
		const FLOAT Alpha = (A < 0.f ? 0.f : A > 255.f ? 255.f : A) / 255.f;
		for (INT PY = Top; PY < Bottom && Left < Right; PY++)
		{
			DWORD* Row = Viewport->Pixels.GetData() + (SQWORD)PY * Viewport->SizeX;
			// Every style other than STY_Alpha overwrites the pixels, whatever the alpha.
			if (Style != STY_Alpha)
			{
				std::fill(Row + Left, Row + Right, Solid);
				continue;
			}
			for (INT PX = Left; PX < Right; PX++)
			{
				const FColor Old = FColor::FromDWColor(Row[PX]);
				// At Alpha 0.5, a source of 200 over an old 100 gives 150.
				Row[PX] = FColor(Channel(R * Alpha + Old.R * (1.f - Alpha)), Channel(G * Alpha + Old.G * (1.f - Alpha)),
					Channel(B * Alpha + Old.B * (1.f - Alpha)), 255)
							  .DWColor();
			}
		}
		// ClearPixels refills only the marked area, so unmarked drawing would survive into the
		// next frame.
		Viewport->MarkDrawn(Left, Top, Right, Bottom);
		Call.PixelsX = Max(Right - Left, 0);
		Call.PixelsY = Max(Bottom - Top, 0);
	}
	TileCalls.AddItem(Call);
	unguard;
}
