// The viewport's window and render device commands: the adapter's ids, the resolution, the
// full-screen state and the hardware cursor. Each command answered is recorded on the viewport.
#include "Engine.h"

namespace
{
	// "<width>x<height>", each 1 to 4 digits and 1..8192; 0 for any other text.
	UBOOL ParseResolution(const TCHAR* Text, INT& Width, INT& Height)
	{
		INT Values[2] = {0, 0};
		const TCHAR* S = Text;
		for (INT Part = 0; Part < 2; Part++)
		{
			INT Digits = 0;
			// Stops after a fifth digit, so a long number cannot overflow and is refused by its
			// count: "12345x600" fails with Digits at 5.
			for (; appIsDigit(*S) && Digits < 5; S++, Digits++)
				Values[Part] = Values[Part] * 10 + (*S - '0');
			if (Digits == 0 || Digits > 4 || Values[Part] < 1 || Values[Part] > 8192)
				return 0;
			if (Part == 0 && *S++ != 'x')
				return 0;
		}
		// Trailing text, even a blank, refuses the whole resolution. The outputs are written only
		// past this point.
		if (*S)
			return 0;
		Width = Values[0];
		Height = Values[1];
		return 1;
	}
}

URenderDevice* UViewport::RenderDevice() const
{
	UGameEngine* GameEngine = Client ? Cast<UGameEngine>(Client->Engine) : nullptr;
	return GameEngine ? GameEngine->GRenDev : nullptr;
}

UBOOL UViewport::ExecDevice(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UViewport::ExecDevice);
	// Str moves past each matched word to the arguments, while Cmd keeps the whole line for the
	// record.
	const TCHAR* Str = Cmd;
	if (ParseCommand(&Str, TEXT("GETDEVICE")))
	{
		URenderDevice* Device = RenderDevice();
		if (!Device)
			return 0;
		if (ParseCommand(&Str, TEXT("VENDOR")))
			Ar.Logf(TEXT("%i"), Device->VendorId);
		else if (ParseCommand(&Str, TEXT("DEVICE")))
			Ar.Logf(TEXT("%i"), Device->DeviceId);
		else
			return 0;
		// Recorded only after an answer, so an unknown word after GETDEVICE leaves no entry.
		DeviceCommands.AddItem(FString(Cmd));
		return 1;
	}
	if (ParseCommand(&Str, TEXT("GETCURRENTRES")))
	{
		Ar.Logf(TEXT("%ix%i"), SizeX, SizeY);
		DeviceCommands.AddItem(TEXT("GETCURRENTRES"));
		return 1;
	}
	if (ParseCommand(&Str, TEXT("SETRES")))
	{
		INT Width = 0, Height = 0;
		// Recorded before the text is parsed: a refused resolution is still entered and answered
		// with 1, and only the size stays as it was.
		DeviceCommands.AddItem(FString(TEXT("SETRES ")) + Str);
		if (ParseResolution(Str, Width, Height))
			SetSize(Width, Height);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("TOGGLEFULLSCREEN")))
	{
		bFullscreen = !bFullscreen;
		DeviceCommands.AddItem(TEXT("TOGGLEFULLSCREEN"));
		return 1;
	}
	if (ParseCommand(&Str, TEXT("USED3DCURSOR")))
	{
		bUseD3DCursor = appAtoi(Str) != 0;
		DeviceCommands.AddItem(FString(TEXT("USED3DCURSOR ")) + Str);
		return 1;
	}
	return 0;
	unguard;
}
