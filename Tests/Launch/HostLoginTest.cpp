// The host's login against the in-process test area server: the main job's sequence with a
// canary account that must never show in the log.
#include "HostLoginFixture.h"
#include "Net/NetTestSupport.h"
#include "Support/MessageBuilder.h"
#include "ZorHost.h"
#include "ZorTestContent.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

using namespace HostLoginTest;

namespace
{
	// The host in a client folder of its own against Server, without the walk, its log on Log.
	void RunHostAgainst(const AreaTest::AreaTestServer& Server, FOutputDeviceRecorder& Log)
	{
		FTestFolder Folder;
		WriteClientFolder(Folder);
		FScopedBaseDir BaseDir(Folder.Text("System/"));
		TGuardValue<FOutputDevice*> UseLog(GLog, &Log);
		FScopedCmdLine KeepCmdLine;
		ZorRunHost(*FString::Printf(TEXT("-server=127.0.0.1:%i -walk=0"), (INT)Server.Port()));
	}
}

TEST(HostLogin, RefusesAWrongPasswordLogsInAndGoesOnToTheWorld)
{
	ZorNetTest::FScopedKeySetting Key(ZorNetTest::TestKeyFile());
	const std::unique_ptr<AreaTest::AreaTestServer> Server = StartServer();
	ASSERT_NE(Server, nullptr);
	FOutputDeviceRecorder Log;
	RunHostAgainst(*Server, Log);
	EXPECT_TRUE(Log.Contains(TEXT("Login result: The password does not match this account. 1")));
	EXPECT_TRUE(Log.Contains(TEXT("Login result: Success 0")));
	EXPECT_TRUE(Log.Contains(TEXT("Server set: Aster Reach, id 3")));
	EXPECT_TRUE(Log.Contains(TEXT("Batch connect: LOGINSUCCESS")));
	EXPECT_TRUE(Log.Contains(TEXT("Loaded Base in 16 frames")));
	std::vector<int> Results;
	for (const AreaTest::LoginRequest& Request : Server->LoginRequests())
		Results.push_back(Request.Result);
	EXPECT_EQ(Results, (std::vector<int>{1, 0, 0}));
	for (const FRecordedLine& Line : Log.Lines)
	{
		const std::string Text = appToUtf8(*Line.Text);
		EXPECT_EQ(Text.find("canary"), std::string::npos) << Text;
	}
}

TEST(HostLogin, TheOccupantsThatFollowTheLoginBecomeRecordsOnceTheWorldHasLoaded)
{
	auto Bytes = [](const ZorTest::FMessageBuilder& B) {
		return AreaTest::Bytes(B.GetBody().begin(), B.GetBody().end());
	};
	ZorTest::FMessageBuilder Monster(3401), Stone(3407);
	Monster.Byte(0).Str("Orc").Str("Grunt").Int(3).Float(1.5f).Int(50).Int(12).Int(0);
	Stone.Str("Gate").Str("TidalStone").Int(0).Int(2).Str("Wolves").Int(40).Int(100);
	ZorNetTest::FScopedKeySetting Key(ZorNetTest::TestKeyFile());
	const std::unique_ptr<AreaTest::AreaTestServer> Server = StartServer(
		{AreaTest::MakeNewOccupant(501, 100, 200, 0.f, Bytes(Monster)),
			AreaTest::MakeNewOccupant(502, 300, 400, 0.f, Bytes(Stone))});
	ASSERT_NE(Server, nullptr);
	FOutputDeviceRecorder Log;
	RunHostAgainst(*Server, Log);
	std::vector<std::string> Order;
	for (const FRecordedLine& Line : Log.Lines)
	{
		const std::string Text = appToUtf8(*Line.Text);
		if (Text.rfind("Loaded ", 0) == 0 || Text.rfind("Record ", 0) == 0)
			Order.push_back(Text.substr(0, Text.find(" in ")));
	}
	EXPECT_EQ(Order, (std::vector<std::string>{"Loaded Base", "Record 501 MonsterServerInfo model Orc",
						 "Record 502 GuardStoneServerInfo model TidalStone"}));
}
