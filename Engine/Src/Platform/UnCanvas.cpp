// UCanvas.
#include "Engine.h"

IMPLEMENT_CLASS(UCanvas)

void UCanvas::Update(UViewport* InViewport)
{
	Viewport = InViewport;
	OrgX = OrgY = 0.f;
	ClipX = InViewport ? (FLOAT)InViewport->SizeX : 0.f;
	ClipY = InViewport ? (FLOAT)InViewport->SizeY : 0.f;
	CurX = CurY = 0.f;
}
