// The client side of the engine, headless: players, viewports with a pixel buffer and
// the client that owns them.
#pragma once

#include "Platform/EngineTypes.h"
#include "Platform/UnRenderDevice.h"

#include <memory>

class UInput;
class UCanvas;

// Someone who plays: a viewport here.
class ENGINE_API UPlayer : public UObject
{
	DECLARE_ABSTRACT_CLASS(UPlayer, UObject, CLASS_Transient, Engine)

public:
	UPlayer() = default;

	APlayerController* Actor = nullptr;
	INT CurrentNetSpeed = 10000;
};

// A window that shows the level through its actor's eyes; here only its size and a
// pixel buffer that Draw fills.
class ENGINE_API UViewport : public UPlayer
{
	DECLARE_CLASS(UViewport, UPlayer, CLASS_Transient, Engine)

public:
	UViewport() = default;

	UClient* Client = nullptr;
	UInput* Input = nullptr;
	UCanvas* Canvas = nullptr;
	INT SizeX = 0;
	INT SizeY = 0;
	// SizeX * SizeY colours (0xAARRGGBB). What writes them other than the canvas marks what it
	// wrote with MarkDrawn, so that the next clear reaches it.
	TArray<DWORD> Pixels;
	// The rectangle [Left, Right) x [Top, Bottom) of pixels that may differ from the clear colour;
	// outside it every pixel has that colour.
	struct FPixelRect
	{
		INT Left = 0, Top = 0, Right = 0, Bottom = 0;
	} Drawn;
	// Frames drawn, and frames the render device presented.
	INT FrameCount = 0;
	INT FramesPresented = 0;
	// The render interface of the last lock; it stays after the unlock.
	std::unique_ptr<FRenderInterface> RI;
	// The letterbox aspect ratio of cinematics.
	FLOAT CinematicAspectRatio = 1.66f;
	UBOOL bWindowOpen = 0;
	// Where the player is to travel next (empty: nowhere), and how.
	FString TravelURL;
	BYTE TravelType = TRAVEL_Relative;
	UBOOL bTravelItems = 0;
	// The colour outside the drawn rectangle (a new buffer is zeroed).
	DWORD ClearColour = 0;
	// The window's full-screen state and the hardware cursor (TOGGLEFULLSCREEN, USED3DCURSOR),
	// and every device command the viewport answered, in order ("SETRES 800x600").
	UBOOL bFullscreen = 0;
	UBOOL bUseD3DCursor = 0;
	TArray<FString> DeviceCommands;

	// Gives the viewport a size (and a buffer of it, zeroed).
	void SetSize(INT NewX, INT NewY);
	// Widens the drawn rectangle by [Left, Right) x [Top, Bottom).
	void MarkDrawn(INT Left, INT Top, INT Right, INT Bottom);
	// Sets every pixel to Colour (0xAARRGGBB): only those of the drawn rectangle when the rest
	// already has it.
	void ClearPixels(DWORD Colour);
	// Opens the (headless) window.
	void OpenWindow();
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar);
	// The window and render device's commands (resolution, full screen, the adapter's ids,
	// the cursor); 1 when the command was one of them.
	UBOOL ExecDevice(const TCHAR* Cmd, FOutputDevice& Ar);
	// The render device that draws the viewport (the game engine's), or null.
	URenderDevice* RenderDevice() const;
	void Destroy() override;
};

// The client: its viewports.
class ENGINE_API UClient : public UObject, public FExec
{
	DECLARE_CLASS(UClient, UObject, CLASS_Config | CLASS_Transient, Engine)

public:
	UClient() = default;

	UEngine* Engine = nullptr;
	TArray<UViewport*> Viewports;
	INT WindowedViewportX = 640;
	INT WindowedViewportY = 480;

	virtual void Init(UEngine* InEngine);
	// Draws every viewport (the engine's Draw).
	virtual void Tick();
	virtual UViewport* NewViewport(FName Name);
	UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override;
	void Destroy() override;
};
