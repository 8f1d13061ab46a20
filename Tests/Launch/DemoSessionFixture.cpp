/*
 * Runs the host against a scripted server in the same process and hands back what the host logged.
 * The script is parsed into options, which start the server, and replies, which are applied to it
 * before the host is pointed at its port. The host works from a temporary client folder and writes
 * to a recorder that stands in for the global log while the session lasts. Tests then pick the
 * lines they care about out of that recorder with a pattern.
 */
#include "DemoSessionFixture.h"
#include "Net/NetTestSupport.h"
#include "ScopedGlobals.h"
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
			// The section stops before the newline that precedes the next bracket, so one newline
			// is added back. For the last section End is npos, and substr cuts the oversized
			// length at the end of the text.
			const size_t End = Ini.find("\n[", Start);
			return Start == std::string::npos ? std::string() : Ini.substr(Start, End - Start) + "\n";
		}
	}

	AreaTest::ServerScript DemoServerScript()
	{
		AreaTest::ServerScript Script;
		std::string Error;
		// The check does not end the function, so after a parse error the caller still gets Script
		// as far as it was filled.
		EXPECT_TRUE(AreaTest::ParseServerScript(SourceFile("Tools/AreaServer/Demo.script"), Script, Error)) << Error;
		return Script;
	}

	FOutputDeviceRecorder PlayDemoSession(const AreaTest::ServerScript& Script, int Walk, std::string* Error)
	{
		std::vector<int> LoginResults;
		return PlayDemoSession(Script, Walk, Error, LoginResults);
	}

	FOutputDeviceRecorder PlayDemoSession(
		const AreaTest::ServerScript& Script, int Walk, std::string* Error, std::vector<int>& LoginResults)
	{
		FOutputDeviceRecorder Log;
		ZorNetTest::FScopedKeySetting Key(ZorNetTest::TestKeyFile());
		const std::unique_ptr<AreaTest::AreaTestServer> Server = StartServer(Script.Options);
		EXPECT_NE(Server, nullptr);
		if (!Server)
			return Log;
		AreaTest::ApplyReplies(Script, *Server);
		FTestFolder Folder;
		WriteClientFolder(Folder, ModelCacheSection());
		FScopedBaseDir BaseDir(Folder.Text("System/"));
		// Declared after Log, so GLog is put back before the recorder it points to can go away.
		TGuardValue<FOutputDevice*> UseLog(GLog, &Log);
		FScopedCmdLine KeepCmdLine;
		try
		{
			ZorRunHost(*FString::Printf(TEXT("-server=127.0.0.1:%i -walk=%i"), (INT)Server->Port(), Walk));
		}
		catch (const FErrorBase& Failure)
		{
			// Error is written only when the run throws; a caller that passes none gets a test
			// failure with the error history instead.
			if (Error)
				*Error = appToUtf8(Failure.GetMessage());
			else
				ADD_FAILURE() << "The session failed: " << appToUtf8(Failure.GetMessage()) << " <- "
							  << appToUtf8(*GErrorHist);
		}
		// This also runs after a caught error, so the logins of a failed session are reported too.
		// Results are appended to what the vector already holds.
		for (const AreaTest::LoginRequest& Request : Server->LoginRequests())
			LoginResults.push_back(Request.Result);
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
