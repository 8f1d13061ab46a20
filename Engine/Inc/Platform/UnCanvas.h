// UCanvas: the drawing state of one frame of a viewport, and the tiles drawn on it.
//
// DrawTile records each call and fills the tile's rectangle of the viewport's pixels
// (the pixels whose centres lie inside it, clipped to the canvas) with the material's
// flat colour times the tile's colour; style STY_Alpha blends it over what is there by
// its alpha.
#pragma once

#include "Platform/EngineTypes.h"
#include "Platform/UnColor.h"

class UFont;
class UMaterial;

// How a tile is put on what is there.
enum ERenderStyle : BYTE
{
	STY_None = 0,
	STY_Normal = 1,
	STY_Masked = 2,
	STY_Translucent = 3,
	STY_Modulated = 4,
	STY_Alpha = 5,
};

// One DrawTile call, as it was made.
struct FCanvasTileCall
{
	UMaterial* Material = nullptr;
	FLOAT X = 0.f, Y = 0.f, XL = 0.f, YL = 0.f;
	FLOAT U = 0.f, V = 0.f, UL = 0.f, VL = 0.f;
	FLOAT Z = 0.f;
	FPlane Color;
	FPlane Fog;
	BYTE Style = STY_Normal;
	// Pixels it covered.
	INT PixelsX = 0, PixelsY = 0;
};

class ENGINE_API UCanvas : public UObject
{
	DECLARE_CLASS(UCanvas, UObject, CLASS_Transient, Engine)

public:
	UCanvas() = default;

	UViewport* Viewport = nullptr;
	UFont* Font = nullptr;
	FLOAT OrgX = 0.f, OrgY = 0.f;
	FLOAT ClipX = 0.f, ClipY = 0.f;
	FLOAT CurX = 0.f, CurY = 0.f;
	BYTE Style = STY_Normal;
	// Every tile drawn, in order.
	TArray<FCanvasTileCall> TileCalls;

	// Starts a frame of Viewport: the whole viewport, the cursor at its top left.
	void Update(UViewport* InViewport);
	void SetStyle(BYTE InStyle) { Style = InStyle; }
	virtual void DrawTile(UMaterial* Material, FLOAT X, FLOAT Y, FLOAT XL, FLOAT YL, FLOAT U, FLOAT V, FLOAT UL,
		FLOAT VL, FLOAT Z, FPlane Color, FPlane Fog);
};
