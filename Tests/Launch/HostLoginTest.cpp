// The host's login against the in-process test area server: the main job's sequence with a
// canary account that must never show in the log.
#include "DemoSessionFixture.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

using namespace HostLoginTest;

TEST(HostLogin, RefusesAWrongPasswordLogsInAndGoesOnToTheLobby)
{
	std::vector<int> Results;
	const FOutputDeviceRecorder Log = PlayDemoSession(DemoServerScript(), 0, nullptr, Results);
	EXPECT_TRUE(Log.Contains(TEXT("Login result: The password does not match this account. 1")));
	EXPECT_TRUE(Log.Contains(TEXT("Login result: Success 0")));
	EXPECT_TRUE(Log.Contains(TEXT("Server set: Aster Reach, id 3")));
	EXPECT_TRUE(Log.Contains(TEXT("Batch connect: LOGINSUCCESS")));
	EXPECT_TRUE(Log.Contains(TEXT("Lobby: 2 characters")));
	EXPECT_EQ(Results, (std::vector<int>{1, 0, 0}));
	for (const FRecordedLine& Line : Log.Lines)
	{
		const std::string Text = appToUtf8(*Line.Text);
		EXPECT_EQ(Text.find("canary"), std::string::npos) << Text;
	}
}
