// Load of Setting.ini on different files and display adapters, and the save that follows it.
#include "ZorvanthaOptionFixture.h"

#include <regex>
#include <vector>

using namespace std::string_literals;

namespace
{
	struct FExpect
	{
		const char* Query; // a getter command
		const char* Value;
	};

	// One Setting.ini and one set of devices, with the values the getters must print after the
	// load.
	struct FLoadCase
	{
		const char* Name;
		// A std::string keeps its own length, so a case can also hold a zero byte inside the text.
		std::string File; // Setting.ini, or empty for none
		FOptionDevices Devices;
		std::vector<FExpect> Expect;
	};

	FOptionDevices Adapter(INT Vendor, INT Device)
	{
		FOptionDevices Devices;
		Devices.Vendor = Vendor;
		Devices.Device = Device;
		return Devices;
	}
	// Leaves vendor and device at 0, so that only the flags can cause the result and not a rule
	// for some adapter.
	FOptionDevices Flags(UBOOL bFlagA, UBOOL bFlagB)
	{
		FOptionDevices Devices;
		Devices.bFlagA = bFlagA;
		Devices.bFlagB = bFlagB;
		return Devices;
	}
	FOptionDevices NoRenderDevice()
	{
		FOptionDevices Devices;
		Devices.bRenderDevice = 0;
		return Devices;
	}

	// Its resolution and shadow type differ both from the defaults and from the values forced on
	// weak adapters, so the result tells whether the file was used.
	const std::string RichScreen = "[Screen]\nResolution=1280x1024\nRenderSky=True\nShadowType=2\n";

	// The adapter cases sit on both sides of each limit. For vendor 0x10DE, devices 0x28 and 0x2D
	// override the file with 800x600, no sky and no shadows, while 0x2E takes the file's values.
	// Without a file, device 0x10F gets 800x600 and 0x110 gets 1024x768. Without a render device
	// nothing is overridden, and a missing or refused resolution becomes READY.
	const std::vector<FLoadCase> LoadCases = {
		{"NoFileAti", "", Adapter(0x1002, 0x4E48),
			{{"GETOPTIONS Resolution", "1024x768"}, {"GETOPTIONI Fullscreen", "1"}, {"GETOPTIONI RenderSky", "1"},
				{"GETOPTIONI ShadowType", "1"}, {"GETOPTIONF ShadowDist", "1000.000000"},
				{"GETOPTIONF FogRatio", "1.000000"}, {"GETOPTIONF FilterDistance", "6000.000000"},
				{"GETOPTIONI ViewType", "2"}, {"GETOPTIONI Turn180", "2"}, {"GETOPTIONI RotateView", "1"},
				{"GETOPTIONF CameraTurnSpeed", "50.000000"}, {"GETOPTIONI UseEdgeTurn", "1"},
				{"GETOPTIONI ShowNameAlways", "0"}, {"GETOPTIONI ArmHelmet", "0"}, {"GETOPTIONI ShowNpcName", "1"},
				{"GETOPTIONI EraseMessage", "0"}, {"GETOPTIONI UseD3DCursor", "0"}}},
		{"NoFileNewNvidia", "", Adapter(0x10DE, 0x110), {{"GETOPTIONS Resolution", "1024x768"}}},
		{"NoFileNvidiaBelow110", "", Adapter(0x10DE, 0x10F), {{"GETOPTIONS Resolution", "800x600"}}},
		{"NoFileOtherVendor", "", Adapter(0x8086, 0x2E22), {{"GETOPTIONS Resolution", "800x600"}}},
		{"OldNvidiaOverridesFile", RichScreen, Adapter(0x10DE, 0x28),
			{{"GETOPTIONS Resolution", "800x600"}, {"GETOPTIONI RenderSky", "0"}, {"GETOPTIONI ShadowType", "0"}}},
		{"OldNvidiaAtBoundary", RichScreen, Adapter(0x10DE, 0x2D),
			{{"GETOPTIONS Resolution", "800x600"}, {"GETOPTIONI RenderSky", "0"}, {"GETOPTIONI ShadowType", "0"}}},
		{"NvidiaAbove2DReadsFile", RichScreen, Adapter(0x10DE, 0x2E),
			{{"GETOPTIONS Resolution", "1280x1024"}, {"GETOPTIONI RenderSky", "1"}, {"GETOPTIONI ShadowType", "2"}}},
		{"FlagAOffSkyAndShadows", RichScreen, Flags(1, 0),
			{{"GETOPTIONS Resolution", "800x600"}, {"GETOPTIONI RenderSky", "0"}, {"GETOPTIONI ShadowType", "0"}}},
		{"FlagBOffSkyOnly", RichScreen, Flags(0, 1),
			{{"GETOPTIONS Resolution", "800x600"}, {"GETOPTIONI RenderSky", "0"}, {"GETOPTIONI ShadowType", "2"}}},
		{"NoRenderDeviceNoKey", "", NoRenderDevice(), {{"GETOPTIONS Resolution", "READY"}}},
		{"NoRenderDeviceReadsFile", "[Screen]\nResolution=1280x1024\nRenderSky=False\nShadowType=2\n",
			NoRenderDevice(),
			{{"GETOPTIONS Resolution", "1280x1024"}, {"GETOPTIONI RenderSky", "0"}, {"GETOPTIONI ShadowType", "2"}}},
		{"HardwareCursorVendor", "[Screen]\nUseGraphicCursor=False\n", Adapter(0x121A, 1),
			{{"GETOPTIONI UseGraphicCursor", "1"}, {"GETOPTIONI UseD3DCursor", "1"}}},
		{"ClampsLow",
			"[Screen]\nShadowDist=100\nFogRatio=0.1\nFilterDistance=10\nShadowType=-4\n[Sound]\nMusicVolume=-1\n"
			"[Game]\nViewType=-1\n[Control]\nCameraTurnSpeed=10\nRotateView=-1\nTurn180=-9\n",
			FOptionDevices(),
			{{"GETOPTIONF ShadowDist", "500.000000"}, {"GETOPTIONF FogRatio", "0.500000"},
				{"GETOPTIONF FilterDistance", "6000.000000"}, {"GETOPTIONI ShadowType", "0"},
				{"GETOPTIONF CameraTurnSpeed", "30.000000"}, {"GETOPTIONI RotateView", "0"},
				{"GETOPTIONI ViewType", "0"}, {"GETOPTIONI Turn180", "0"}}},
		{"ClampsHigh",
			"[Screen]\nShadowDist=2000\nFogRatio=3\nFilterDistance=20000\nShadowType=9\n[Sound]\nSoundVolume=4\n"
			"[Game]\nViewType=7\n[Control]\nCameraTurnSpeed=99\nRotateView=2\nTurn180=3\n",
			FOptionDevices(),
			{{"GETOPTIONF ShadowDist", "2000.000000"}, {"GETOPTIONF FogRatio", "2.000000"},
				{"GETOPTIONF FilterDistance", "16000.000000"}, {"GETOPTIONI ShadowType", "2"},
				{"GETOPTIONF CameraTurnSpeed", "70.000000"}, {"GETOPTIONI RotateView", "2"},
				{"GETOPTIONI ViewType", "2"}, {"GETOPTIONI Turn180", "2"}}},
		{"RealsNotFiniteTakeDefaults",
			"[Screen]\nShadowDist=nan\nFogRatio=inf\nFilterDistance=1e39\n[Control]\nCameraTurnSpeed=-inf\n",
			FOptionDevices(),
			{{"GETOPTIONF ShadowDist", "1000.000000"}, {"GETOPTIONF FogRatio", "1.000000"},
				{"GETOPTIONF FilterDistance", "6000.000000"}, {"GETOPTIONF CameraTurnSpeed", "50.000000"}}},
		{"ResolutionWithControlCharacter", "[Screen]\nResolution=1280x1024\x01\x1b[2J\n", Adapter(0x1002, 1),
			{{"GETOPTIONS Resolution", "1024x768"}}},
		{"ResolutionWithControlCharacterBehindAZero", "[Screen]\nResolution=1\0\x0f024x768\n"s, NoRenderDevice(),
			{{"GETOPTIONS Resolution", "READY"}}},
		{"ResolutionWithTabNoDevice", "[Screen]\nResolution=1024\tx768\n", NoRenderDevice(),
			{{"GETOPTIONS Resolution", "READY"}}},
		{"BooleanForms",
			"[Screen]\nFullscreen=0\n[Game]\nShowNameAlways=1\nArmHelmet=True\nShowTooltip=false\n"
			"[Chatting]\nListenTip=False\nEraseMessage=yes\n[Control]\nUseEdgeTurn=0\nTurn180KeyboardOnly=1\n",
			FOptionDevices(),
			{{"GETOPTIONI Fullscreen", "0"}, {"GETOPTIONI ShowNameAlways", "1"}, {"GETOPTIONI ArmHelmet", "1"},
				{"GETOPTIONI ShowTooltip", "0"}, {"GETOPTIONI ListenTip", "0"}, {"GETOPTIONI EraseMessage", "1"},
				{"GETOPTIONI UseEdgeTurn", "0"}, {"GETOPTIONI Turn180KeyboardOnly", "1"}}},
	};

	class OptionLoad : public FOptionTest, public ::testing::WithParamInterface<FLoadCase>
	{
	};
}

// Numbers outside their range move to the nearest limit: CameraTurnSpeed 10 becomes 30 and 99
// becomes 70. Reals that are not finite take the default instead: 1e39 is too large for a float,
// so FilterDistance gives 6000 and not the upper limit 16000. Booleans are read more loosely than
// by SETOPTIONB: 0, False and false are off, while 1, True and even yes are on.
TEST_P(OptionLoad, GivesTheValues)
{
	const FLoadCase& Case = GetParam();
	// An empty text leaves the folder without Setting.ini, which is not the same as an empty file:
	// the load has to start from the defaults alone.
	if (!Case.File.empty())
		Folder.Write("Setting.ini", Case.File);
	StartLoaded(Case.Devices);
	for (const FExpect& Expect : Case.Expect)
		EXPECT_EQ(Exec(Expect.Query), Expect.Value) << Expect.Query;
}

INSTANTIATE_TEST_SUITE_P(Files, OptionLoad, ::testing::ValuesIn(LoadCases),
	[](const ::testing::TestParamInfo<FLoadCase>& Info) { return std::string(Info.param.Name); });

// There is no file at the start, so the load itself creates it from the defaults. The comparison
// covers the whole text, including the order of sections and keys.
TEST_F(OptionLoad, WritesEveryKeyInTableOrder)
{
	StartLoaded(Adapter(0x1002, 7));
	// Lines end in CR LF, and an empty line stands between sections but not after the last.
	// UseEdgeTurn is written as 1, unlike the other switches, which are written as True or False.
	const std::string Expected =
		"[Screen]\r\nResolution=1024x768\r\nFullscreen=True\r\nRenderSky=True\r\nShadowType=1\r\n"
		"ShadowDist=1000.000000\r\nUseGraphicCursor=True\r\nFogRatio=1.000000\r\nFilterDistance=6000.000000\r\n\r\n"
		"[Sound]\r\nListenMusic=True\r\nMusicVolume=0.500000\r\nListenSound=True\r\nSoundVolume=0.500000\r\n\r\n"
		"[Game]\r\nShowTooltip=True\r\nTraceCamera=True\r\nViewType=2\r\nShowNameAlways=False\r\n"
		"ListenPartyInvite=True\r\nListenPartyJoin=True\r\nListenClanInvite=True\r\nListenClanJoin=True\r\n"
		"ListenExchangeRequest=True\r\nPinMinimap=True\r\nArmHelmet=False\r\nShowNpcName=True\r\n"
		"ShowMonsterName=False\r\nShowItemName=False\r\n\r\n"
		"[Chatting]\r\nListenMessage=True\r\nListenShout=True\r\nListenWhisper=True\r\nListenTip=True\r\n"
		"EraseMessage=False\r\n\r\n"
		"[Control]\r\nTurn180=2\r\nTurn180KeyboardOnly=True\r\nRotateView=1\r\nCameraTurnSpeed=50.000000\r\n"
		"UseEdgeTurn=1\r\n";
	const std::string Written = SettingFile();
	EXPECT_EQ(Written, Expected);
	// Matches a key together with the line feed before it, so section headers do not count. The 36
	// keys are 8, 4, 14, 5 and 5 in the order of the sections.
	const std::regex KeyLine("\n[A-Za-z0-9]+=");
	EXPECT_EQ(std::distance(std::sregex_iterator(Written.begin(), Written.end(), KeyLine), std::sregex_iterator()), 36);
	// The log prints vendor and device in decimal: 0x1002 is 4098.
	EXPECT_TRUE(Log.Contains(TEXT("Set Resolution to 1024x768 for 4098:7")));
}

// Follows the effects of a load on the devices. The viewport is asked for vendor and device first,
// and vendor 0x121A then switches the hardware cursor on. SoundVolume=2 is limited to 1 before it
// is sent and logged.
TEST_F(OptionLoad, AsksTheAdapterAndSendsTheVolumes)
{
	Folder.Write("Setting.ini", "[Sound]\nMusicVolume=0.25\nSoundVolume=2\nListenMusic=False\n");
	StartLoaded(Adapter(0x121A, 3));
	EXPECT_EQ(DeviceCommands(), "GETDEVICE VENDOR|GETDEVICE DEVICE|USED3DCURSOR 1");
	EXPECT_TRUE(Viewport->bUseD3DCursor);
	EXPECT_EQ(AudioCalls(), "SetMusicVolume 0.250000|SetSoundVolume 1.000000");
	EXPECT_TRUE(Log.Contains(TEXT("MusicVolume=0.250")));
	EXPECT_TRUE(Log.Contains(TEXT("SoundVolume=1.000")));
	EXPECT_TRUE(Log.Contains(TEXT("Set Resolution to 800x600 for 4634:3")));
	// The load also sets the last known listening state, here to the False of the file;
	// APPLYOPTION announces music only on a change from that state.
	EXPECT_EQ(Option->LastListenMusic, 0);
}

// The viewport still exists here, so the empty command list means that the load does not ask for
// the adapter when there is no render device. The volumes are logged although no device receives
// them, and the placeholder READY is saved like any other resolution.
TEST_F(OptionLoad, WithoutDevicesStillLogsAndSaves)
{
	FOptionDevices None = NoRenderDevice();
	None.bAudio = 0;
	StartLoaded(None);
	EXPECT_EQ(DeviceCommands(), "");
	EXPECT_TRUE(Log.Contains(TEXT("MusicVolume=0.500")));
	EXPECT_TRUE(Log.Contains(TEXT("SoundVolume=0.500")));
	EXPECT_NE(SettingFile().find("Resolution=READY\r\n"), std::string::npos);
}

// The values differ from the defaults, so a lost key shows, and lie within the limits, so the
// second load does not change them: 1234.5 is between 500 and 2000, 65 between 30 and 70. The last
// argument 0 keeps the setters from applying anything to the devices.
TEST_F(OptionLoad, SaveAndLoadRoundTrip)
{
	StartLoaded();
	Option->SetOption(TEXT("Resolution"), TEXT("1280x960"), 0);
	Option->SetOption(TEXT("ShadowDist"), 1234.5f, 0);
	Option->SetOption(TEXT("CameraTurnSpeed"), 65.f, 0);
	Option->SetOption(TEXT("ViewType"), 1, 0);
	Option->SetOption(TEXT("Turn180"), 0, 0);
	// The three toggles start from the defaults 1, 0 and 1 and therefore end at 0, 1 and 0.
	Option->ToggleOption(TEXT("UseEdgeTurn"), 0);
	Option->ToggleOption(TEXT("ShowItemName"), 0);
	Option->ToggleOption(TEXT("ListenWhisper"), 0);
	Option->Save(nullptr);
	EXPECT_NE(SettingFile().find("UseEdgeTurn=0\r\n"), std::string::npos);

	// A second object reads what the first wrote, from disk.
	ReopenConfig();
	// Shares the engine with the first object, which stays alive so that both can be compared.
	UZorvanthaOption* Second = ConstructObject<UZorvanthaOption>();
	Second->Engine = Engine;
	Second->Init();
	// The first object is checked too, which shows that neither its save nor the second load has
	// changed its values.
	for (UZorvanthaOption* Each : {Option, Second})
	{
		FString Resolution;
		FLOAT ShadowDist = 0.f, TurnSpeed = 0.f;
		// The integers start at -1, which none of the options can hold here, so a getter that
		// writes nothing fails the checks below.
		INT ViewType = -1, Turn180 = -1, EdgeTurn = -1, ItemName = -1, Whisper = -1;
		Each->GetOption(TEXT("Resolution"), Resolution);
		Each->GetOption(TEXT("ShadowDist"), ShadowDist);
		Each->GetOption(TEXT("CameraTurnSpeed"), TurnSpeed);
		Each->GetOption(TEXT("ViewType"), ViewType);
		Each->GetOption(TEXT("Turn180"), Turn180);
		Each->GetOption(TEXT("UseEdgeTurn"), EdgeTurn);
		Each->GetOption(TEXT("ShowItemName"), ItemName);
		Each->GetOption(TEXT("ListenWhisper"), Whisper);
		EXPECT_EQ(Resolution, FString(TEXT("1280x960")));
		EXPECT_FLOAT_EQ(ShadowDist, 1234.5f);
		EXPECT_FLOAT_EQ(TurnSpeed, 65.f);
		EXPECT_EQ(ViewType, 1);
		EXPECT_EQ(Turn180, 0);
		EXPECT_EQ(EdgeTurn, 0);
		EXPECT_EQ(ItemName, 1);
		EXPECT_EQ(Whisper, 0);
	}
	// TearDown deletes only Option, so the second object has to go here, while the engine it
	// refers to still exists.
	delete Second;
}
