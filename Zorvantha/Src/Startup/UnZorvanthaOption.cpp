// The client options' load and save of Setting.ini, the display defaults and Apply.
#include "OptionTable.h"
#include "Zorvantha.h"

IMPLEMENT_CLASS(UZorvanthaOption)

INT GUseD3DCursor = 0;

using namespace ZorOptions;

namespace
{
	constexpr INT VendorNvidia = 0x10DE;
	constexpr INT VendorAti = 0x1002;
	constexpr INT VendorHardwareCursor = 0x121A;

	// The display adapter of the first viewport, as Load sees it.
	struct FDisplayDevice
	{
		UViewport* Viewport = nullptr;
		URenderDevice* Device = nullptr;
		INT Vendor = 0;
		INT DeviceId = 0;

		// The limit is inclusive: NVIDIA device 0x2D counts as old and 0x2E does not.
		UBOOL OldNvidia() const { return Vendor == VendorNvidia && DeviceId <= 0x2D; }
		// This and FlagB read through Device, so callers must test it first, as Limited does.
		UBOOL FlagA() const { return Device->bNoRenderTargets; }
		UBOOL FlagB() const { return Device->bNoCubeMaps; }
		UBOOL Limited() const { return Device && (FlagA() || FlagB() || OldNvidia()); }
	};

	// The viewport's answer to Cmd, read as an integer.
	INT AskInteger(UViewport* Viewport, const TCHAR* Cmd)
	{
		FStringOutputDevice Answer;
		// The viewport writes its reply into Answer instead of a log; a reply that does not start
		// with a number reads as 0.
		Viewport->Exec(Cmd, Answer);
		return appAtoi(*Answer);
	}

	FDisplayDevice FindDisplayDevice(UViewport* Viewport)
	{
		FDisplayDevice Display;
		Display.Viewport = Viewport;
		// Without a render device both ids stay 0, which matches none of the vendor constants.
		Display.Device = Viewport ? Viewport->RenderDevice() : nullptr;
		if (Display.Device)
		{
			Display.Vendor = AskInteger(Viewport, TEXT("GETDEVICE VENDOR"));
			Display.DeviceId = AskInteger(Viewport, TEXT("GETDEVICE DEVICE"));
		}
		return Display;
	}

	// Load's rule for the keys the adapter decides; 0 when the key is read from the file.
	UBOOL LoadByDevice(UZorvanthaOption& Option, const FOptionKey& Row, const FDisplayDevice& Display)
	{
		switch (Row.DeviceRule)
		{
		case EDeviceRule::None:
			return 0;
		case EDeviceRule::Resolution:
			// With no device to judge by, the file decides. The fallback "READY" is not in the
			// form IsResolutionForm accepts, so ApplyResolution never sends it to the viewport.
			if (!Display.Device)
			{
				if (!ReadKey(Option, Row))
					Option.Resolution = TEXT("READY");
			}
			else if (Display.Limited())
				Option.Resolution = TEXT("800x600");
			else if (!ReadKey(Option, Row))
			{
				// Reached when the adapter is not limited and the file gives no usable text.
				// NVIDIA 0x110 gets 1024x768, NVIDIA 0x100 gets 800x600, and ATI gets the larger
				// size for any device id.
				const UBOOL bLarge = (Display.Vendor == VendorNvidia && Display.DeviceId >= 0x110)
					|| Display.Vendor == VendorAti;
				Option.Resolution = bLarge ? TEXT("1024x768") : TEXT("800x600");
				GLog->Logf(TEXT("Set Resolution to %s for %d:%d"), *Option.Resolution, Display.Vendor,
					Display.DeviceId);
			}
			return 1;
		case EDeviceRule::RenderSky:
			if (!Display.Device || !(Display.FlagB() || Display.FlagA() || Display.OldNvidia()))
				return 0;
			Option.RenderSky = 0;
			return 1;
		case EDeviceRule::ShadowType:
			// FlagB is not tested here, so an adapter with that flag alone loses the sky but keeps
			// its shadow setting from the file.
			if (!Display.Device || !(Display.FlagA() || Display.OldNvidia()))
				return 0;
			Option.ShadowType = 0;
			return 1;
		case EDeviceRule::GraphicCursor:
			if (!Display.Device || Display.Vendor != VendorHardwareCursor)
				return 0;
			Option.UseGraphicCursor = 1;
			// GetOption reports this global under "UseD3DCursor", so it is set together with the
			// viewport command.
			GUseD3DCursor = 1;
			Display.Viewport->Exec(TEXT("USED3DCURSOR 1"), *GLog);
			return 1;
		}
		return 0;
	}
}

void UZorvanthaOption::Init()
{
	Load(nullptr);
}

void UZorvanthaOption::Exit()
{
	Save(nullptr);
}

// Returns null when the engine, the client or its viewports are missing, so callers must test the
// result.
UViewport* UZorvanthaOption::FirstViewport() const
{
	if (!Engine || !Engine->Client || Engine->Client->Viewports.Num() == 0)
		return nullptr;
	return Engine->Client->Viewports(0);
}

void UZorvanthaOption::Load(const TCHAR* Filename)
{
	guard(UZorvanthaOption::Load);
	(void)Filename;
	// The adapter is queried once, before the loop, because several rows depend on the answers.
	const FDisplayDevice Display = FindDisplayDevice(FirstViewport());
	for (INT i = 0; i < KeyCount; i++)
	{
		const FOptionKey& Row = Keys[i];
		if (!LoadByDevice(*this, Row, Display))
			ReadKey(*this, Row);
		// The sound section is in: the volumes go to the audio device.
		const UBOOL bLastOfSound = appStrcmp(Row.Section, TEXT("Sound")) == 0
			&& (i + 1 == KeyCount || appStrcmp(Keys[i + 1].Section, TEXT("Sound")) != 0);
		if (bLastOfSound)
		{
			// Starting with equal values means Apply sends no MUSIC command until ListenMusic
			// changes.
			LastListenMusic = ListenMusic;
			if (Engine && Engine->Audio)
				ApplyVolumes();
			GLog->Logf(TEXT("MusicVolume=%.03f"), (double)MusicVolume);
			GLog->Logf(TEXT("SoundVolume=%.03f"), (double)SoundVolume);
		}
	}
	// Writing back at once puts defaults, clamped values and the adapter's choices into the file.
	Save(nullptr);
	unguard;
}

void UZorvanthaOption::Save(const TCHAR* Filename)
{
	guard(UZorvanthaOption::Save);
	(void)Filename;
	if (!GConfig)
		return;
	for (const FOptionKey& Row : Keys)
		WriteKey(*this, Row);
	GConfig->Flush(0, SettingFile);
	unguard;
}

void UZorvanthaOption::ApplyVolumes()
{
	if (!Engine || !Engine->Audio)
		return;
	// Only Real rows carry AudioSet, so RealMember is not null where it is used here.
	for (const FOptionKey& Row : Keys)
		if (Row.AudioSet)
			Engine->Audio->Exec(*FString::Printf(TEXT("%s %f"), Row.AudioSet, (double)(this->*Row.RealMember)), *GLog);
}

void UZorvanthaOption::ApplyResolution()
{
	UViewport* Viewport = FirstViewport();
	if (!Viewport)
		return;
	FStringOutputDevice Current;
	Viewport->Exec(TEXT("GETCURRENTRES"), Current);
	// SETRES is sent only for a mode that differs from the current one, ignoring letter case, and
	// only when the text has the width x height form.
	if (appStricmp(*Current, *Resolution) != 0 && IsResolutionForm(*Resolution))
		Viewport->Exec(*FString::Printf(TEXT("SETRES %s"), *Resolution), *GLog);
}

void UZorvanthaOption::ApplyFullscreen()
{
	UViewport* Viewport = FirstViewport();
	// The command flips the state, so it may be sent only when the two differ. Comparing each side
	// with 0 first makes any nonzero value count as on.
	if (Viewport && (Viewport->bFullscreen != 0) != (Fullscreen != 0))
		Viewport->Exec(TEXT("TOGGLEFULLSCREEN"), *GLog);
}

void UZorvanthaOption::Apply()
{
	guard(UZorvanthaOption::Apply);
	ApplyResolution();
	ApplyFullscreen();
	// Display settings are applied even without audio; the volumes and the music command need the
	// device.
	if (!Engine || !Engine->Audio)
		return;
	ApplyVolumes();
	// Recording the value after sending means a second Apply sends nothing. Without a network
	// interface the difference remains, and a later Apply can still send it.
	if (GNetInterface && ListenMusic != LastListenMusic)
	{
		GNetInterface->Exec(*FString::Printf(TEXT("MUSIC %i"), ListenMusic), *GLog);
		LastListenMusic = ListenMusic;
	}
	unguard;
}
