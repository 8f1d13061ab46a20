// The headless client and its viewports.
#include "Engine.h"

#include <algorithm>

// Keeps viewports as pixel arrays in memory and draws them through the engine. The client creates
// each viewport with its canvas and input, draws them all on Tick and deletes them in Destroy. A
// viewport tracks the rectangle drawn since its last clear, so that clearing touches no more than
// it must.
IMPLEMENT_CLASS(UPlayer)
IMPLEMENT_CLASS(UViewport)
IMPLEMENT_CLASS(UClient)

void UViewport::SetSize(INT NewX, INT NewY)
{
	SizeX = Clamp(NewX, 0, 8192);
	SizeY = Clamp(NewY, 0, 8192);
	// Zeroed pixels, an empty Drawn and a ClearColour of 0 agree with each other and must be reset
	// together.
	Pixels.Empty();
	Pixels.AddZeroed(SizeX * SizeY);
	Drawn = FPixelRect();
	ClearColour = 0;
}

void UViewport::MarkDrawn(INT Left, INT Top, INT Right, INT Bottom)
{
	Left = Max(Left, 0);
	Top = Max(Top, 0);
	Right = Min(Right, SizeX);
	Bottom = Min(Bottom, SizeY);
	if (Left >= Right || Top >= Bottom)
		return;
	// An empty rectangle is replaced, not merged, because its corners would stretch the result.
	if (Drawn.Left >= Drawn.Right || Drawn.Top >= Drawn.Bottom)
	{
		Drawn = FPixelRect{Left, Top, Right, Bottom};
		return;
	}
	// Drawn is one bounding box: marks at 0..10 and 90..100 on both axes cover 0..100.
	Drawn.Left = Min(Drawn.Left, Left);
	Drawn.Top = Min(Drawn.Top, Top);
	Drawn.Right = Max(Drawn.Right, Right);
	Drawn.Bottom = Max(Drawn.Bottom, Bottom);
}

void UViewport::ClearPixels(DWORD Colour)
{
	if (Pixels.Num() != SizeX * SizeY)
		return;
	// Pixels outside Drawn hold the previous clear colour, so a new colour has to refill the whole
	// viewport.
	if (Colour != ClearColour)
		MarkDrawn(0, 0, SizeX, SizeY);
	DWORD* Data = Pixels.GetData();
	for (INT Y = Drawn.Top; Y < Drawn.Bottom; Y++)
	{
		DWORD* Row = Data + (SQWORD)Y * SizeX;
		std::fill(Row + Drawn.Left, Row + Drawn.Right, Colour);
	}
	Drawn = FPixelRect();
	ClearColour = Colour;
}

void UViewport::OpenWindow()
{
	bWindowOpen = 1;
}

UBOOL UViewport::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UViewport::Exec);
	if (ExecDevice(Cmd, Ar))
		return 1;
	if (ZOR_ExecViewportCommands(this, Cmd, Ar))
		return 1;
	if (Input && Input->Exec(Cmd, Ar))
		return 1;
	return 0;
	unguard;
}

void UViewport::Destroy()
{
	guard(UViewport::Destroy);
	// The actor may belong to another player by now; only a link back to this viewport is cut.
	if (Actor && Actor->IsValid() && Actor->Player == this)
		Actor->Player = nullptr;
	Actor = nullptr;
	delete Input;
	Input = nullptr;
	delete Canvas;
	Canvas = nullptr;
	// UClient::Destroy loops until this list is empty, so a viewport must take itself out.
	if (Client)
		Client->Viewports.RemoveItem(this);
	Super::Destroy();
	unguard;
}

void UClient::Init(UEngine* InEngine)
{
	guard(UClient::Init);
	Engine = InEngine;
	if (GConfig)
	{
		GConfig->GetInt(TEXT("Engine.Client"), TEXT("WindowedViewportX"), WindowedViewportX);
		GConfig->GetInt(TEXT("Engine.Client"), TEXT("WindowedViewportY"), WindowedViewportY);
	}
	unguard;
}

void UClient::Tick()
{
	guard(UClient::Tick);
	if (!Engine)
		return;
	for (INT i = 0; i < Viewports.Num(); i++)
		Engine->Draw(Viewports(i), 1);
	unguard;
}

UViewport* UClient::NewViewport(FName Name)
{
	guard(UClient::NewViewport);
	UViewport* Viewport = new (this, Name) UViewport;
	Viewport->Client = this;
	Viewport->SetSize(WindowedViewportX, WindowedViewportY);
	Viewport->Canvas = new (Viewport) UCanvas;
	Viewport->Input = new (Viewport) UInput;
	Viewports.AddItem(Viewport);
	return Viewport;
	unguard;
}

UBOOL UClient::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	(void)Cmd;
	(void)Ar;
	return 0;
}

void UClient::Destroy()
{
	guard(UClient::Destroy);
	while (Viewports.Num())
		delete Viewports.Last();
	Super::Destroy();
	unguard;
}
