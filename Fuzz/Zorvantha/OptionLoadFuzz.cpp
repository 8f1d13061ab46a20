// The client options' Load on any Setting.ini. The first byte picks the display adapter (bits
// 0-1: no device, an old NVIDIA, ATI or the hardware-cursor vendor; bits 2-3: flags A and B;
// bit 4: no audio device); the rest is the file. After Load every real is finite and in its
// range, the resolution has no control characters and the viewport was never resized.
#include "FuzzSeeds.h"
#include "Zorvantha.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace
{
	// Built once and shared by all inputs, so whatever an input changes here has to be set again
	// at the start of the next. Quiet is declared before the two guards because they point the
	// global logs at it.
	struct FOptionWorld
	{
		FOutputDeviceNull Quiet;
		TGuardValue<FOutputDevice*> Log{GLog, &Quiet};
		TGuardValue<FOutputDevice*> Warn{GWarn, &Quiet};
		std::string Root;
		std::unique_ptr<FConfigCacheIni> Config;
		UGameEngine* Engine = nullptr;
		UViewport* Viewport = nullptr;
		UAudioSubsystem* Audio = nullptr;

		FOptionWorld()
		{
			// An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the X's in place, so
			// it needs the string's own writable buffer, and the fresh directory keeps parallel
			// processes from overwriting one another's Setting.ini.
			const char* Base = std::getenv("TMPDIR");
			std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/zoroptionfuzz-XXXXXX";
			if (!mkdtemp(Template.data()))
				std::abort();
			Root = Template + "/";
			appSetBaseDir(*appFromUtf8(Root.c_str()));
			UObject::StaticInit();
			Engine = ConstructObject<UGameEngine>();
			Engine->Client = ConstructObject<UClient>();
			Engine->Client->Engine = Engine;
			Viewport = Engine->Client->NewViewport(FName(TEXT("Viewport0")));
			Engine->GRenDev = ConstructObject<URenderDevice>();
			Audio = ConstructObject<UAudioSubsystem>();
		}

		static FOptionWorld& Get()
		{
			static FOptionWorld World;
			return World;
		}
	};

	// Both bounds are inclusive; NaN and the infinities fail.
	UBOOL InRange(FLOAT Value, FLOAT Min, FLOAT Max)
	{
		return std::isfinite(Value) && Value >= Min && Value <= Max;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FOptionWorld& World = FOptionWorld::Get();
	const uint8_t Choice = Size ? Data[0] : 0;
	{
		// The inner scope closes the file, and so flushes it, before the configuration is set up.
		// Truncating removes the previous input's text, and binary mode keeps line ends as given.
		std::ofstream File(World.Root + "Setting.ini", std::ios::binary | std::ios::trunc);
		if (Size > 1)
			File.write((const char*)Data + 1, (std::streamsize)(Size - 1));
	}
	// A new cache per input, so no value from an earlier file survives.
	World.Config = std::make_unique<FConfigCacheIni>();
	World.Config->Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
	GConfig = World.Config.get();

	// Choice 0x13 takes the last row (0x13 & 3 = 3), leaves both flags clear and, through bit 4,
	// detaches the audio.
	static const INT Vendors[4][2] = {{0, 0}, {0x10DE, 0x28}, {0x1002, 0x4E48}, {0x121A, 1}};
	URenderDevice* Device = World.Engine->GRenDev;
	Device->VendorId = Vendors[Choice & 3][0];
	Device->DeviceId = Vendors[Choice & 3][1];
	Device->bNoRenderTargets = (Choice >> 2) & 1;
	Device->bNoCubeMaps = (Choice >> 3) & 1;
	World.Engine->Audio = (Choice & 0x10) ? nullptr : World.Audio;
	World.Audio->Calls.Empty();
	World.Viewport->DeviceCommands.Empty();
	// The baseline that the size check after loading compares against.
	World.Viewport->SetSize(640, 480);

	UZorvanthaOption* Option = ConstructObject<UZorvanthaOption>();
	Option->Engine = World.Engine;
	try
	{
		Option->Init();
	}
	catch (const FError&)
	{
	}
	// These checks run even when Init threw, so the options must be in range after a failed load
	// too.
	const UBOOL bSound = InRange(Option->MusicVolume, 0.f, 1.f) && InRange(Option->SoundVolume, 0.f, 1.f);
	const UBOOL bScreen = InRange(Option->ShadowDist, 500.f, 2000.f) && InRange(Option->FogRatio, 0.5f, 2.f)
		&& InRange(Option->FilterDistance, 6000.f, 16000.f) && Option->ShadowType >= 0 && Option->ShadowType <= 2;
	const UBOOL bControl = InRange(Option->CameraTurnSpeed, 30.f, 70.f) && Option->ViewType >= 0
		&& Option->ViewType <= 2 && Option->Turn180 >= 0 && Option->Turn180 <= 2 && Option->RotateView >= 0
		&& Option->RotateView <= 2;
	// One bad character clears the flag for good; an empty resolution passes.
	UBOOL bPlain = 1;
	for (INT i = 0; i < Option->Resolution.Len(); i++)
		bPlain &= Option->Resolution[i] >= 0x20 && Option->Resolution[i] != 0x7F;
	if (!bSound || !bScreen || !bControl || !bPlain || World.Viewport->SizeX != 640 || World.Viewport->SizeY != 480)
		__builtin_trap();
	// The object system stays up between inputs, so the option has to be deleted by hand. GConfig
	// is cleared before the cache it points to is freed.
	delete Option;
	GConfig = nullptr;
	World.Config.reset();
	return 0;
}

namespace
{
	// A literal with its zero bytes.
	template <size_t N>
	std::string Bytes(const char (&Text)[N])
	{
		// N counts the closing zero, hence N - 1. Building from the pointer alone would stop at
		// the first zero and leave the seed that starts with \x00 empty.
		return std::string(Text, N - 1);
	}
}

std::vector<std::string> ZorFuzzSeeds()
{
	// The first seed is a choice byte with an empty file. The next two hold values outside the
	// checked ranges, such as FogRatio 3 against a limit of 2. The last is UTF-16 with a byte
	// order mark and a control character as the resolution.
	return {
		Bytes("\x02"),
		Bytes("\x00[Screen]\r\nResolution=1024x768\r\nShadowDist=nan\r\nFogRatio=3\r\n[Sound]\r\nMusicVolume=-1\r\n"),
		Bytes("\x01[Screen]\nRenderSky=1\nShadowType=7\n[Game]\nViewType=9\n[Control]\nCameraTurnSpeed=inf\n"
			  "UseEdgeTurn=0\n"),
		Bytes("\x13\xFF\xFE[\0S\0c\0r\0e\0e\0n\0]\0\n\0R\0e\0s\0o\0l\0u\0t\0i\0o\0n\0=\0\x01\0\n\0"),
	};
}
