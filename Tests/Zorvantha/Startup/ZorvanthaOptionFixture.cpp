/*
 * Builds and takes down the small engine the option tests run on, and turns what its devices
 * recorded into strings that are easy to compare. SetUp writes a minimal engine ini, opens the
 * configuration cache and starts the object system; a test then calls StartEngine or StartLoaded
 * to connect client, viewport, devices and option object. Console lines go through Exec, while
 * AudioCalls and DeviceCommands read the recordings. TearDown deletes the objects before it closes
 * the object system and, last, the configuration.
 */
#include "ZorvanthaOptionFixture.h"

IMPLEMENT_CLASS(UOptionTestNetInterface)

INT UOptionTestNetInterface::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	(void)Ar;
	Commands.AddItem(FString(Cmd));
	return 1;
}

namespace
{
	std::string Joined(const TArray<FString>& Lines)
	{
		std::string Out;
		for (INT i = 0; i < Lines.Num(); i++)
			Out += (i ? "|" : "") + appToUtf8(*Lines(i));
		return Out;
	}
}

void FOptionTest::SetUp()
{
	Folder.Write("Zor.ini", "[Engine.Engine]\n");
	ReopenConfig();
	UObject::StaticInit();
}

void FOptionTest::ReopenConfig()
{
	// The assignment below destroys the previous cache, so the global is cleared first and set
	// again only when the new cache is initialised.
	GConfig = nullptr;
	Config = std::make_unique<FConfigCacheIni>();
	Config->Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
	GConfig = Config.get();
}

void FOptionTest::TearDown()
{
	if (GNetInterface)
		delete GNetInterface;
	GNetInterface = nullptr;
	if (Engine)
	{
		// The option refers to the engine and goes first. The audio device is deleted here and its
		// pointer cleared, so the engine's destructor does not meet a deleted object.
		delete Option;
		delete Engine->Audio;
		Engine->Audio = nullptr;
		delete Engine;
	}
	Engine = nullptr;
	UObject::StaticExit();
	GConfig = nullptr;
	Config.reset();
}

void FOptionTest::StartEngine(const FOptionDevices& Devices)
{
	Engine = ConstructObject<UGameEngine>();
	Engine->Client = ConstructObject<UClient>();
	Engine->Client->Engine = Engine;
	Viewport = Engine->Client->NewViewport(FName(TEXT("Viewport0")));
	if (Devices.bRenderDevice)
	{
		Engine->GRenDev = ConstructObject<URenderDevice>();
		Engine->GRenDev->VendorId = Devices.Vendor;
		Engine->GRenDev->DeviceId = Devices.Device;
		Engine->GRenDev->bNoRenderTargets = Devices.bFlagA;
		Engine->GRenDev->bNoCubeMaps = Devices.bFlagB;
	}
	if (Devices.bAudio)
		Engine->Audio = ConstructObject<UAudioSubsystem>();
	// Created after the devices and only connected, not loaded, so a test can still change
	// something before Init.
	Option = ConstructObject<UZorvanthaOption>();
	Option->Engine = Engine;
}

void FOptionTest::StartLoaded(const FOptionDevices& Devices)
{
	StartEngine(Devices);
	Option->Init();
}

std::string FOptionTest::Exec(const std::string& Line)
{
	FOutputDeviceRecorder Output;
	const FString Cmd = appFromUtf8(Line.c_str());
	EXPECT_EQ(Option->Exec(*Cmd, Output), 1) << Line;
	std::string Text;
	for (INT i = 0; i < Output.Lines.Num(); i++)
		Text += (i ? "|" : "") + appToUtf8(*Output.Lines(i).Text);
	return Text;
}

std::string FOptionTest::AudioCalls() const
{
	return Engine && Engine->Audio ? Joined(Engine->Audio->Calls) : std::string();
}

std::string FOptionTest::DeviceCommands() const
{
	return Viewport ? Joined(Viewport->DeviceCommands) : std::string();
}
