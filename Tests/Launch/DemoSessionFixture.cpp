#include "DemoSessionFixture.h"
#include "Net/NetTestSupport.h"
#include "ScopedGlobals.h"
#include "ServerScript.h"
#include "ZorHost.h"

#include <gtest/gtest.h>

namespace HostLoginTest
{
	namespace
	{
		// The model cache of the game's ini, which names the script classes of the demo's models.
		std::string ModelCacheSection()
		{
			const std::string Ini = SourceFile("System/Data/Zor.ini");
			const size_t Start = Ini.find("[Zorvantha.ModelCache]");
			const size_t End = Ini.find("\n[", Start);
			return Start == std::string::npos ? std::string() : Ini.substr(Start, End - Start) + "\n";
		}
	}

	std::vector<AreaTest::OutPacket> DemoAfterLogin()
	{
		AreaTest::ServerScript Script;
		std::string Error;
		EXPECT_TRUE(AreaTest::ParseServerScript(SourceFile("Tools/AreaServer/Demo.script"), Script, Error)) << Error;
		return Script.Options.AfterLogin;
	}

	FOutputDeviceRecorder PlayDemoSession(std::vector<AreaTest::OutPacket> AfterLogin, int Walk)
	{
		FOutputDeviceRecorder Log;
		ZorNetTest::FScopedKeySetting Key(ZorNetTest::TestKeyFile());
		const std::unique_ptr<AreaTest::AreaTestServer> Server = StartServer(std::move(AfterLogin));
		EXPECT_NE(Server, nullptr);
		if (!Server)
			return Log;
		FTestFolder Folder;
		WriteClientFolder(Folder, ModelCacheSection());
		FScopedBaseDir BaseDir(Folder.Text("System/"));
		TGuardValue<FOutputDevice*> UseLog(GLog, &Log);
		FScopedCmdLine KeepCmdLine;
		try
		{
			ZorRunHost(*FString::Printf(TEXT("-server=127.0.0.1:%i -walk=%i"), (INT)Server->Port(), Walk));
		}
		catch (const FErrorBase& Error)
		{
			ADD_FAILURE() << "The session failed: " << appToUtf8(Error.GetMessage()) << " <- " << appToUtf8(*GErrorHist);
		}
		return Log;
	}

	std::vector<std::string> LinesMatching(const FOutputDeviceRecorder& Log, const std::regex& Pattern)
	{
		std::vector<std::string> Lines;
		for (const FRecordedLine& Line : Log.Lines)
		{
			const std::string Text = appToUtf8(*Line.Text);
			if (std::regex_match(Text, Pattern))
				Lines.push_back(Text);
		}
		return Lines;
	}
}
