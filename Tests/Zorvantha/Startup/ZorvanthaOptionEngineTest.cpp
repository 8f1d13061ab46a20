// The game's engine object with the real client options: Setting.ini beside the engine ini.
#include "EngineObjectFixture.h"

#include <filesystem>

namespace
{
	class OptionAtEngineStart : public FEngineObjectTest
	{
	protected:
		// Set in the constructor, so the class name is in place before the test body calls
		// StartEngine.
		OptionAtEngineStart() { Options.OptionClass = "Zorvantha.ZorvanthaOption"; }
	};
}

TEST_F(OptionAtEngineStart, LoadsAtStartAndSavesAtExitInTheBaseFolder)
{
	StartEngine();
	ASSERT_NE(Cast<UZorvanthaOption>(Engine->ClientOption), nullptr);
	// Read before any option is changed: the load at engine start already writes the file with its
	// defaults.
	const std::string Started = RunFolder().Read("System/Setting.ini");
	EXPECT_NE(Started.find("[Screen]\r\nResolution=800x600\r\n"), std::string::npos) << Started;
	EXPECT_NE(Started.find("UseEdgeTurn=1\r\n"), std::string::npos) << Started;
	EXPECT_TRUE(Log.Contains(TEXT("Set Resolution to 800x600 for 0:0")));
	EXPECT_TRUE(Log.Contains(TEXT("MusicVolume=0.500")));

	// The engine's console reaches the options.
	EXPECT_EQ(Exec(TEXT("SETOPTIONF CameraTurnSpeed 65")), FString());
	EXPECT_EQ(Exec(TEXT("GETOPTIONF CameraTurnSpeed")), FString(TEXT("65.000000")));
	// Exit is what saves the changed turn speed; SETOPTIONF alone changes only the object.
	Engine->Exit();
	delete Engine;
	// Cleared so that the fixture is not left with a pointer to the deleted engine.
	Engine = nullptr;
	EXPECT_NE(RunFolder().Read("System/Setting.ini").find("CameraTurnSpeed=65.000000\r\n"), std::string::npos);
	EXPECT_FALSE(Content().Exists("System/Setting.ini"));
	EXPECT_FALSE(std::filesystem::exists("Setting.ini")) << "nothing in the working folder of the test run";
}
