// The reconnect of the return: which address it takes, the addresses it refuses without a
// connect, the refusals by code, the time limit on the fake clock, and the seventh failed
// reconnect of a return, which ends the program.
#include "ReturnToLobbyFixture.h"

#include "KelClient.h"
#include "Net/ZorMoveManager.h"
#include "Net/ZorNetSession.h"
#include "Net/ZorReturnToLobby.h"

using namespace ZorNetTest;
using namespace std::chrono_literals;

namespace
{
	// Calls ReConnect directly on a session that was logged in and dropped, so a single attempt
	// can be checked without a world. Only the last test goes through a whole return.
	class ReturnReconnect : public FReturnTest
	{
	protected:
		// Logged in on the first server, then off again with a new Client, as a return leaves
		// the session before it reconnects.
		uint16_t LoggedInAndDropped()
		{
			// The login is the server's first accepted connection, so a reconnect that reaches
			// this server is counted from the second on.
			const uint16_t Port = StartReturnServer();
			LogIn(Port);
			FreshClient();
			return Port;
		}
		// A Client that has no server registered yet.
		void FreshClient()
		{
			// The session is closed while its Client still exists; then the move manager and the
			// Client are deleted. The manager stays null because ReConnect is tested without one.
			UZorNetInterface* Net = Interface();
			Net->Disconnect();
			delete Net->MoveManager;
			Net->MoveManager = nullptr;
			delete Net->Client;
			Net->Client = new Client(false);
		}
		void SetLoginServer(const TCHAR* Host, const FString& Port)
		{
			GConfig->SetString(TEXT("ZorvanthaUI.GAME_Login"), TEXT("ServerHost"), Host);
			GConfig->SetString(TEXT("ZorvanthaUI.GAME_Login"), TEXT("ServerPort"), *Port);
		}
		// A second server that decides every reconnect as Options say.
		uint16_t StartOtherServer(const AreaTest::ReturnOptions& Options)
		{
			// Login and lobby are copied from the fixture, but Return is replaced as a whole, so
			// the fixture's token source does not carry over unless Options bring one.
			AreaTest::ServerOptions Other = ServerOptions;
			Other.Return = Options;
			// The assignment destroys the server of an earlier call, so only one second server
			// exists at a time.
			Second = std::make_unique<AreaTest::AreaTestServer>(Other);
			std::string Error;
			EXPECT_TRUE(Second->Start(&Error)) << Error;
			return Second->Port();
		}
		INT LinesOf(const TCHAR* Text) const
		{
			INT Count = 0;
			// Adds 1 for each line that equals Text as a whole; a line that merely contains it
			// does not count.
			for (const FRecordedLine& Line : Log.Lines)
				Count += appStrcmp(*Line.Text, Text) == 0;
			return Count;
		}
		void TearDown() override
		{
			Second.reset();
			FReturnTest::TearDown();
		}
		std::unique_ptr<AreaTest::AreaTestServer> Second;
	};
}

TEST_F(ReturnReconnect, TheLobbyAddressOfGoLobbyExIsUsedOnceThenTheLoginServer)
{
	const uint16_t Port = LoggedInAndDropped();
	// With the ini emptied, only the address in GLobbyHost and GLobbyPort can lead to the server.
	SetLoginServer(TEXT(""), TEXT(""));
	GLobbyHost = TEXT("127.0.0.1");
	GLobbyPort = Port;
	EXPECT_EQ(Interface()->ReConnect(ReturnToken), 0) << "the server holds no token yet: 73";
	EXPECT_EQ(Server->AcceptedCount(), 2u);
	// The address is spent by the attempt itself, even though the server refused it.
	EXPECT_TRUE(GLobbyHost.IsEmpty());
	EXPECT_EQ(GLobbyPort, 0);
	EXPECT_EQ(LinesOf(TEXT("====>Wrong OTP")), 1);
	EXPECT_FALSE(GSessionConnected || GSessionLoginSent || GSessionLoginPending);

	// The next one reads the engine ini, which names no server now: no connect.
	EXPECT_EQ(Interface()->ReConnect(ReturnToken), 0);
	EXPECT_EQ(Server->AcceptedCount(), 2u);
	// With the ini naming the server again, the third accepted connection shows that the login
	// address is read anew on each attempt.
	SetLoginServer(TEXT("127.0.0.1"), FString::Printf(TEXT("%i"), (INT)Port));
	EXPECT_EQ(Interface()->ReConnect(ReturnToken), 0);
	EXPECT_TRUE(Server->WaitForAccepted(3, 2s));
	EXPECT_EQ(LinesOf(TEXT("====>Wrong OTP")), 2);
}

TEST_F(ReturnReconnect, AnEmptyHostOrAPortOutside1To65535IsAFailedAttemptWithoutAConnect)
{
	const uint16_t Port = LoggedInAndDropped();
	// The first five cases go through the ini as text, the last two through GLobbyPort as a
	// number, so both sources of the port are range checked. The low 16 bits of Wrapped are the
	// real port, and a cut value would connect; those of -65536 are 0.
	const FString PortText = FString::Printf(TEXT("%i"), (INT)Port);
	// 65536 + the port would reach the server as a 16-bit value.
	const FString Wrapped = FString::Printf(TEXT("%i"), 65536 + (INT)Port);
	const struct
	{
		const TCHAR* Host;
		FString Port;
		bool ByGoLobbyEx;
	} Cases[] = {
		{TEXT(""), PortText, false},
		{TEXT("127.0.0.1"), TEXT("0"), false},
		{TEXT("127.0.0.1"), TEXT("-1"), false},
		{TEXT("127.0.0.1"), TEXT(""), false},
		{TEXT("127.0.0.1"), Wrapped, false},
		{TEXT("127.0.0.1"), Wrapped, true},
		{TEXT("127.0.0.1"), TEXT("-65536"), true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Host) + ":" + appToUtf8(*Case.Port) + (Case.ByGoLobbyEx ? " by GOTOLOBBYEX" : ""));
		// Emptied for each case, so a refused lobby address can't fall back to a login server left
		// by the case before.
		SetLoginServer(TEXT(""), TEXT(""));
		if (Case.ByGoLobbyEx)
		{
			GLobbyHost = Case.Host;
			GLobbyPort = appAtoi(*Case.Port);
		}
		else
			SetLoginServer(Case.Host, Case.Port);
		// The log runs on over all cases, so the count is compared with the one before. A refused
		// address still logs its try.
		const INT Tried = LinesOf(TEXT("[GameToLobby]Trying Connect to Server..."));
		EXPECT_EQ(Interface()->ReConnect(ReturnToken), 0);
		EXPECT_EQ(LinesOf(TEXT("[GameToLobby]Trying Connect to Server...")), Tried + 1);
		EXPECT_FALSE(GSessionConnecting || GSessionConnected);
	}
	// The login is connection one; a second within 200 ms would mean that some case did connect.
	EXPECT_FALSE(Server->WaitForAccepted(2, 200ms)) << "no connect was made";
	EXPECT_EQ(LinesOf(TEXT("[GameToLobby]Connected to Server!...")), 0);
}

TEST_F(ReturnReconnect, ARefusalLogsItsTextAndEndsTheConnection)
{
	LoggedInAndDropped();
	// Code 5 has no text of its own here and is logged by number. The lines all differ, so each is
	// expected once although the log is not reset between cases.
	const struct
	{
		int Code;
		const TCHAR* Line;
	} Cases[] = {
		{1, TEXT("====>WrongPassword")},
		{16, TEXT("====>AleadyLogin")},
		{18, TEXT("====>TooManyClient")},
		{21, TEXT("====>NoSuchUser")},
		{73, TEXT("====>Wrong OTP")},
		{5, TEXT("====>UnKnownError(5)")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Code);
		FreshClient();
		AreaTest::ReturnOptions Options;
		Options.ReconnectCode = Case.Code;
		SetLoginServer(TEXT("127.0.0.1"), FString::Printf(TEXT("%i"), (INT)StartOtherServer(Options)));
		EXPECT_EQ(Interface()->ReConnect(ReturnToken), 0);
		EXPECT_EQ(LinesOf(Case.Line), 1);
		EXPECT_FALSE(GSessionConnected || GSessionLoginSent || GSessionLoginPending);
		// Each case has a new server, so its only connection is number 0.
		EXPECT_TRUE(Second->WaitForClosed(0, 2s)) << "the client dropped the connection";
	}

	// A connection closed in place of a reply is a message of another kind: 127.
	FreshClient();
	AreaTest::ReturnOptions Close;
	Close.ReconnectAnswer = AreaTest::ReconnectAnswerMode::Close;
	SetLoginServer(TEXT("127.0.0.1"), FString::Printf(TEXT("%i"), (INT)StartOtherServer(Close)));
	EXPECT_EQ(Interface()->ReConnect(ReturnToken), 0);
	EXPECT_EQ(LinesOf(TEXT("====>UnKnownError(127)")), 1);
}

TEST_F(ReturnReconnect, NoReplyWithinSixtySecondsIsAFailedAttempt)
{
	LoggedInAndDropped();
	AreaTest::ReturnOptions Silent;
	Silent.ReconnectAnswer = AreaTest::ReconnectAnswerMode::None;
	SetLoginServer(TEXT("127.0.0.1"), FString::Printf(TEXT("%i"), (INT)StartOtherServer(Silent)));
	// appSeconds reads the fake clock, so the sixty seconds pass in ticks and not in real time.
	// The upper bound of 61 shows that the attempt ends right at its limit.
	const DOUBLE Start = appSeconds();
	EXPECT_EQ(Interface()->ReConnect(ReturnToken), 0);
	EXPECT_GE(appSeconds() - Start, 60.0);
	EXPECT_LT(appSeconds() - Start, 61.0);
	EXPECT_EQ(LinesOf(TEXT("[GameToLobby]Connected to Server!...")), 1);
	// The connect itself succeeded; a missing reply must not be logged as a refusal with a code.
	for (const FRecordedLine& Line : Log.Lines)
		EXPECT_EQ(Line.Text.InStr(TEXT("====>")), INDEX_NONE) << appToUtf8(*Line.Text);
	EXPECT_FALSE(GSessionConnected || GSessionLoginSent || GSessionLoginPending);
	EXPECT_TRUE(Second->WaitForClosed(0, 2s));
}

TEST_F(ReturnReconnect, TheSeventhFailedReconnectOfAReturnEndsTheProgram)
{
	ServerOptions.Return.ReconnectCode = 73;
	LogIn(StartReturnServer());
	EnterWorld();
	// The end of the program arrives as an exception out of GoLobby's wait. If GoLobby comes back
	// instead, the test fails.
	try
	{
		GoLobby();
		ADD_FAILURE() << "the return went on";
	}
	catch (const FFatalError& Fatal)
	{
		EXPECT_TEXTEQ(Fatal.GetMessage(), LocalizeError(TEXT("GameToLobbyFailed"), TEXT("Zorvantha")));
	}
	EXPECT_EQ(GReconnectFailures, 7);
	EXPECT_EQ(LinesOf(TEXT("====>Wrong OTP")), 7);
	EXPECT_EQ(LinesOf(TEXT("GameToLobby : Reconnect is FAILED")), 7);
	const std::vector<AreaTest::ReconnectRequest> Reconnects = Server->ReconnectRequests();
	// One request for each failure, and the token is the same in all seven, so a retry must not
	// use it up.
	ASSERT_EQ(Reconnects.size(), 7u);
	for (const AreaTest::ReconnectRequest& Request : Reconnects)
		EXPECT_EQ(Request.Token, ReturnToken);
	EXPECT_EQ(LinesOf(TEXT("Begin unloading ZOR_DynamicUnloadMapAll")), 0) << "the world stays until the end";
}
