// The options' console commands, setters with their device effects, and APPLYOPTION.
#include "ZorvanthaOptionFixture.h"

#include <vector>

namespace
{
	// One scripted console session. Printed is compared with the whole output of Query, and since
	// the fixture's Exec joins output lines, an empty Printed matches both no output and a single
	// empty line.
	struct FCommandCase
	{
		// Becomes the last part of the test's name, so it has to be unique in the table and use
		// only letters, digits and underscores.
		const char* Name;
		std::vector<std::string> Lines; // run in order, each must be handled
		const char* Query;
		const char* Printed;
	};

	// Every case starts from a load without Setting.ini, so the starting values matter: Fullscreen
	// 1, ViewType 2, ShadowDist 1000, Resolution 800x600. BoolNeedsExactTrue therefore proves that
	// the word "true" in lower case turns a set option off. Setters store numbers as given and
	// only a load clamps them: ShadowDist 100 reads back as 100, but after SAVEOPTION and
	// LOADOPTION as 500.
	const std::vector<FCommandCase> CommandCases = {
		{"BoolNeedsExactTrue", {"SETOPTIONB Fullscreen true"}, "GETOPTIONI Fullscreen", "0"},
		{"BoolTrue", {"SETOPTIONI Fullscreen 0", "SETOPTIONB Fullscreen True"}, "GETOPTIONI Fullscreen", "1"},
		{"IntSetsBool", {"SETOPTIONB Fullscreen False", "SETOPTIONI Fullscreen 1"}, "GETOPTIONI Fullscreen", "1"},
		{"RealSetterIgnoresBool", {"SETOPTIONI Fullscreen 0", "SETOPTIONF Fullscreen 1"}, "GETOPTIONI Fullscreen",
			"0"},
		{"RealNotClamped", {"SETOPTIONF ShadowDist 100"}, "GETOPTIONF ShadowDist", "100.000000"},
		{"LoadClampsWhatWasSaved", {"SETOPTIONF ShadowDist 100", "SAVEOPTION", "LOADOPTION"},
			"GETOPTIONF ShadowDist", "500.000000"},
		{"LoadForgetsWhatWasNotSaved", {"SETOPTIONF ShadowDist 1500", "LOADOPTION"}, "GETOPTIONF ShadowDist",
			"1000.000000"},
		{"IntNotClamped", {"SETOPTIONI ViewType 9"}, "GETOPTIONI ViewType", "9"},
		{"ToggleSkipsIntegers", {"TOGGLEOPTION ViewType"}, "GETOPTIONI ViewType", "2"},
		{"ToggleFlips", {"TOGGLEOPTION ShowNameAlways"}, "GETOPTIONI ShowNameAlways", "1"},
		{"ToggleTwice", {"TOGGLEOPTION UseEdgeTurn", "TOGGLEOPTION UseEdgeTurn"}, "GETOPTIONI UseEdgeTurn", "1"},
		{"ToggleFromAnyNonZero", {"SETOPTIONI PinMinimap 5", "TOGGLEOPTION PinMinimap"}, "GETOPTIONI PinMinimap",
			"0"},
		{"NamesMatchCase", {"SETOPTIONI fullscreen 0", "TOGGLEOPTION fullscreen"}, "GETOPTIONI Fullscreen", "1"},
		{"CommandWordAnyCase", {"setoptioni Fullscreen 0"}, "GETOPTIONI Fullscreen", "0"},
		{"SetterWithoutSpaceDoesNothing", {"SETOPTIONF ShadowDist", "SETOPTIONI ViewType"}, "GETOPTIONF ShadowDist",
			"1000.000000"},
		{"TextSetterTakesRestOfLine", {"SETOPTIONS Resolution 1024x768 at 60"}, "GETOPTIONS Resolution",
			"1024x768 at 60"},
		{"TextSetterOnlyResolution", {"SETOPTIONS Fullscreen 0"}, "GETOPTIONI Fullscreen", "1"},
		{"TextGetterOtherName", {}, "GETOPTIONS Fullscreen", ""},
		{"TextGetterResolution", {}, "GETOPTIONS Resolution", "800x600"},
		{"RealGetterOnIntegerName", {}, "GETOPTIONF ViewType", "0.000000"},
		{"IntGetterOnRealName", {}, "GETOPTIONI ShadowDist", "0"},
		{"UnknownName", {"SETOPTIONI NoSuchOption 3"}, "GETOPTIONI NoSuchOption", "0"},
		{"HardwareCursorFlag", {}, "GETOPTIONI UseD3DCursor", "0"},
		{"IntegerText", {"SETOPTIONI Turn180 1abc"}, "GETOPTIONI Turn180", "1"},
		{"SettersPrintNothing", {}, "SETOPTIONI Turn180 1", ""},
	};

	// Serves the table through TEST_P and the single tests below through TEST_F. A TEST_F body
	// must not call GetParam, because it has no parameter.
	class OptionCommand : public FOptionTest, public ::testing::WithParamInterface<FCommandCase>
	{
	};
}

TEST_P(OptionCommand, Prints)
{
	const FCommandCase& Case = GetParam();
	StartLoaded();
	// The setup lines have to stay silent; a command that is not handled already fails inside
	// Exec.
	for (const std::string& Line : Case.Lines)
		EXPECT_EQ(Exec(Line), "") << Line;
	EXPECT_EQ(Exec(Case.Query), Case.Printed);
}

// Uses the case name instead of an index, which gives test names such as
// Lines/OptionCommand.Prints/BoolTrue.
INSTANTIATE_TEST_SUITE_P(Lines, OptionCommand, ::testing::ValuesIn(CommandCases),
	[](const ::testing::TestParamInfo<FCommandCase>& Info) { return std::string(Info.param.Name); });

// Calls the option's Exec directly, because the fixture's helper expects the command to be
// handled. GETOPTIONSX shows that a command word has to match up to its end, not just as a prefix.
TEST_F(OptionCommand, OtherCommandsAreNotTheirs)
{
	StartLoaded();
	FOutputDeviceRecorder Output;
	for (const TCHAR* Line : {TEXT("SETOPTION Fullscreen 1"), TEXT("GETOPTIONSX Resolution"), TEXT("OPTION"), TEXT("")})
		EXPECT_EQ(Option->Exec(Line, Output), 0) << appToUtf8(Line);
	EXPECT_EQ(Output.Lines.Num(), 0);
}

// Counts the recorded lines itself: in the joined text of the fixture's Exec, one empty line looks
// the same as no line.
TEST_F(OptionCommand, TextGetterOfAnotherNamePrintsOneEmptyLine)
{
	StartLoaded();
	FOutputDeviceRecorder Output;
	EXPECT_EQ(Option->Exec(TEXT("GETOPTIONS Fullscreen"), Output), 1);
	ASSERT_EQ(Output.Lines.Num(), 1);
	EXPECT_EQ(Output.Lines(0).Text, FString());
}

// The text holds line breaks, and written into an ini file as it stands it would read as a further
// [Screen] section with Fullscreen=0. The setter drops the whole text instead of cutting it, so
// the loaded 800x600 stays.
TEST_F(OptionCommand, TextSetterRefusesControlCharacters)
{
	StartLoaded();
	Option->SetOption(TEXT("Resolution"), TEXT("1024x768\r\n[Screen]\r\nFullscreen=0"), 0);
	EXPECT_EQ(Exec("GETOPTIONS Resolution"), "800x600");
}

TEST_F(OptionCommand, VolumesGoThroughTheAudioDevice)
{
	StartLoaded();
	// The load has already sent both volumes to the device; without this the expected call list
	// would begin with them.
	Engine->Audio->Calls.Empty();
	Engine->Audio->MusicVolumeAnswer = TEXT("0.25");
	// Reading the music volume asks the device and also stores its answer in the option, as the
	// next check shows.
	EXPECT_EQ(Exec("GETOPTIONF MusicVolume"), "0.250000");
	EXPECT_FLOAT_EQ(Option->MusicVolume, 0.25f);
	// The last argument decides whether the value goes to the device. SoundVolume is set with 1
	// and appears in the calls; MusicVolume is set with 0 and changes only the member.
	Option->SetOption(TEXT("SoundVolume"), 0.75f, 1);
	Option->SetOption(TEXT("MusicVolume"), 0.125f, 0);
	EXPECT_EQ(AudioCalls(), "GetMusicVolume|SetSoundVolume 0.750000");
	EXPECT_FLOAT_EQ(Option->MusicVolume, 0.125f);
}

TEST_F(OptionCommand, WithoutAudioVolumesAndListenersStayOff)
{
	FOptionDevices NoAudio;
	NoAudio.bAudio = 0;
	StartLoaded(NoAudio);
	Option->MusicVolume = 0.3f;
	// A value no volume can have: it is still there after GetOption, so without an audio device
	// the getter leaves its output untouched and does not hand out the stored 0.3.
	FLOAT Asked = -1.f;
	Option->GetOption(TEXT("MusicVolume"), Asked);
	EXPECT_FLOAT_EQ(Asked, -1.f);
	Exec("SETOPTIONI ListenMusic 1");
	Exec("SETOPTIONI ListenSound 1");
	EXPECT_EQ(Exec("GETOPTIONI ListenMusic"), "0");
	EXPECT_EQ(Exec("GETOPTIONI ListenSound"), "0");
}

// Four calls give two commands. The first switches the viewport to full screen, the second finds
// it there already, the third toggles the option to 0 and switches back, and the fourth changes
// only the option because its last argument is 0. The two GETDEVICE queries come from the load.
TEST_F(OptionCommand, FullscreenAppliedOnlyWhenTheViewportDiffers)
{
	StartLoaded();
	Option->SetOption(TEXT("Fullscreen"), 1, 1);
	Option->SetOption(TEXT("Fullscreen"), 1, 1);
	Option->ToggleOption(TEXT("Fullscreen"), 1);
	Option->ToggleOption(TEXT("Fullscreen"), 0);
	EXPECT_EQ(DeviceCommands(), "GETDEVICE VENDOR|GETDEVICE DEVICE|TOGGLEFULLSCREEN|TOGGLEFULLSCREEN");
	EXPECT_FALSE(Viewport->bFullscreen);
}

TEST_F(OptionCommand, ViewTypeChangeClearsTheViewFlag)
{
	StartLoaded();
	AClientController* Controller = ConstructObject<AClientController>();
	Viewport->Actor = Controller;
	Controller->ViewFlags = 0x7;
	// The load gave ViewType 2, so this changes nothing. The next call is a real change and clears
	// only the lowest bit, 0x7 to 0x6, although its last argument is 0.
	Option->SetOption(TEXT("ViewType"), 2, 0);
	EXPECT_EQ(Controller->ViewFlags, 0x7u) << "the same view type";
	Option->SetOption(TEXT("ViewType"), 1, 0);
	EXPECT_EQ(Controller->ViewFlags, 0x6u);
	// Detached before the delete, so that the viewport does not keep a pointer to a destroyed
	// controller during TearDown.
	Viewport->Actor = nullptr;
	delete Controller;
}

namespace
{
	class OptionApply : public FOptionTest
	{
	protected:
		// Not owned here: TearDown deletes the object through GNetInterface.
		UOptionTestNetInterface* Net = nullptr;

		// Loads first and empties the recordings last, so the tests see only the commands and
		// calls they cause themselves.
		void StartWithInterface(const FOptionDevices& Devices = FOptionDevices())
		{
			StartLoaded(Devices);
			Net = ConstructObject<UOptionTestNetInterface>();
			// Constructing the interface is expected to register it in GNetInterface; NetCommands
			// and the cleanup in TearDown both rely on that.
			ASSERT_EQ(GNetInterface, Net);
			Viewport->DeviceCommands.Empty();
			if (Engine->Audio)
				Engine->Audio->Calls.Empty();
		}
		std::string NetCommands() const
		{
			std::string Out;
			for (INT i = 0; i < Net->Commands.Num(); i++)
				Out += (i ? "|" : "") + appToUtf8(*Net->Commands(i));
			return Out;
		}
	};
}

// The loaded state of ListenMusic counts as known, so MUSIC is sent only when the option differs
// from the last state: once for the toggle, not for the second APPLYOPTION, and again after it is
// set back to 1. The volumes have no such check and go out with each APPLYOPTION, hence two pairs
// of calls.
TEST_F(OptionApply, ToggledMusicIsAnnouncedOnce)
{
	StartWithInterface();
	Exec("TOGGLEOPTION ListenMusic");
	Exec("APPLYOPTION");
	Exec("APPLYOPTION");
	EXPECT_EQ(NetCommands(), "MUSIC 0");
	EXPECT_EQ(AudioCalls(), "SetMusicVolume 0.500000|SetSoundVolume 0.500000|SetMusicVolume 0.500000|"
							"SetSoundVolume 0.500000");
	Exec("SETOPTIONI ListenMusic 1");
	Exec("APPLYOPTION");
	EXPECT_EQ(NetCommands(), "MUSIC 0|MUSIC 1");
}

TEST_F(OptionApply, WithoutAudioNothingIsAnnounced)
{
	FOptionDevices NoAudio;
	NoAudio.bAudio = 0;
	StartWithInterface(NoAudio);
	Exec("TOGGLEOPTION ListenMusic");
	Exec("APPLYOPTION");
	EXPECT_EQ(NetCommands(), "");
}

TEST_F(OptionApply, ResolutionAndFullscreenGoToTheViewport)
{
	StartWithInterface();
	// Differs from the resolution set next, so that SETRES is needed.
	Viewport->SetSize(640, 480);
	Exec("SETOPTIONS Resolution 1024x768");
	Exec("SETOPTIONI Fullscreen 1");
	Exec("APPLYOPTION");
	EXPECT_EQ(DeviceCommands(), "GETCURRENTRES|SETRES 1024x768|TOGGLEFULLSCREEN");
	EXPECT_EQ(Viewport->SizeX, 1024);
	EXPECT_EQ(Viewport->SizeY, 768);
	EXPECT_TRUE(Viewport->bFullscreen);
	Viewport->DeviceCommands.Empty();
	// The capital X differs from the viewport's own form only in case, so the current resolution
	// is asked for but no SETRES follows.
	Exec("SETOPTIONS Resolution 1024X768");
	Exec("APPLYOPTION");
	EXPECT_EQ(DeviceCommands(), "GETCURRENTRES") << "the same resolution, in any case";
}

TEST_F(OptionApply, OnlyDigitsXDigitsIsSentAsResolution)
{
	// Without a render device and a file the resolution is the placeholder READY, which must not
	// reach the viewport as a size either.
	StartWithInterface(FOptionDevices{.bRenderDevice = 0});
	EXPECT_EQ(Option->Resolution, FString(TEXT("READY")));
	Viewport->SetSize(640, 480);
	for (const TCHAR* Text : {TEXT("READY"), TEXT("1024x"), TEXT("x768"), TEXT("1024x768;QUIT"), TEXT("1024 x 768"),
			 TEXT("-1024x768"), TEXT("")})
	{
		// Tries both ways to the viewport: the setter with its apply argument, then APPLYOPTION.
		Option->SetOption(TEXT("Resolution"), Text, 1);
		Exec("APPLYOPTION");
	}
	// rfind with position 0 returns 0 only if the command begins with SETRES. Other commands are
	// allowed here.
	for (const FString& Command : Viewport->DeviceCommands)
		EXPECT_NE(appToUtf8(*Command).rfind("SETRES", 0), 0u) << appToUtf8(*Command);
	// The counterpart: a well-formed text does get through, so the loop above did not pass merely
	// because nothing is ever sent.
	Option->SetOption(TEXT("Resolution"), TEXT("800x600"), 1);
	EXPECT_EQ(Viewport->DeviceCommands.Last(), FString(TEXT("SETRES 800x600")));
	EXPECT_EQ(Viewport->SizeX, 800);
}
