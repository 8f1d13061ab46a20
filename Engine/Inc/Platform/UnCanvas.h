// UCanvas: the drawing state of one frame of a viewport.
#pragma once

#include "Platform/EngineTypes.h"

class UFont;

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

	// Starts a frame of Viewport: the whole viewport, the cursor at its top left.
	void Update(UViewport* InViewport);
};
