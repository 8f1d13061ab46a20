// The screenshot: the viewport's pixels as a numbered bitmap in the screenshot folder, and
// the HUD's message naming it.
#include "Engine.h"
#include "Platform/UnBitmapFile.h"

INT GScreenShotNumber = -1;

namespace
{
	const TCHAR* const ScreenShotFolder = TEXT("..\\ScreenShot");
	const INT MaxScreenShotNumber = 65535;

	FString ScreenShotName(const FString& Prefix, INT Number)
	{
		return FString::Printf(TEXT("%s%05i.bmp"), *Prefix, Number);
	}

	// The folder's prefix, or the current folder's when the folder cannot be made.
	FString ScreenShotPrefix()
	{
		if (GFileManager->MakeDirectory(ScreenShotFolder, 0))
			return FString::Printf(TEXT("%s\\Shot"), ScreenShotFolder);
		GLog->Logf(TEXT("Failed to create directory %s"), ScreenShotFolder);
		return FString(TEXT("Shot"));
	}

	// The counter, or on the first shot the first number without a file; INDEX_NONE when
	// every number is taken.
	INT NextScreenShotNumber(const FString& Prefix)
	{
		if (GScreenShotNumber != -1)
			return GScreenShotNumber;
		for (INT Number = 0; Number <= MaxScreenShotNumber; Number++)
			if (!GFileManager->FileExists(*ScreenShotName(Prefix, Number)))
				return Number;
		return INDEX_NONE;
	}

	void ShowScreenShotMessage(UViewport* Viewport, const FString& Filename)
	{
		APlayerController* Player = Viewport->Actor;
		if (!Player || !Player->myHUD)
			return;
		const FString Text = appFormatLocalized(
			LocalizeProgress(TEXT("ScreenShot"), TEXT("Zorvantha")), TEXT("Screenshot"), *Filename);
		Player->myHUD->eventAddMessage(1, Text, 255, 255, 255, 255);
	}
}

void ZOR_TakeScreenShot(UViewport* Viewport)
{
	guard(ZOR_TakeScreenShot);
	const TArray<BYTE> Bitmap = appEncodeBitmap24(Viewport->Pixels, Viewport->SizeX, Viewport->SizeY);
	if (!Bitmap.Num())
	{
		GLog->Logf(TEXT("Screenshot not taken: the viewport has no %ix%i picture"), Viewport->SizeX, Viewport->SizeY);
		return;
	}
	const FString Prefix = ScreenShotPrefix();
	const INT Number = NextScreenShotNumber(Prefix);
	if (Number == INDEX_NONE)
	{
		GLog->Logf(TEXT("Screenshot not taken: every number up to %i is in use in %s"), MaxScreenShotNumber, *Prefix);
		return;
	}
	GScreenShotNumber = Number + 1;
	const FString Filename = ScreenShotName(Prefix, Number);
	switch (GFileManager->CreateNewFile(*Filename, Bitmap.GetData(), Bitmap.Num()))
	{
	case CREATENEW_Written:
		ShowScreenShotMessage(Viewport, Filename);
		break;
	case CREATENEW_Exists:
		GLog->Logf(TEXT("Screenshot not taken: %s exists already"), *Filename);
		break;
	case CREATENEW_Failed:
		GLog->Logf(TEXT("Screenshot not taken: %s cannot be written"), *Filename);
		break;
	}
	unguard;
}
