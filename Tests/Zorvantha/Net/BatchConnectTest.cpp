// BATCHCONNECT and the blocking connect without a login, against the test area server.
#include "LoopbackFixture.h"

using namespace ZorNetTest;
using namespace std::chrono_literals;

namespace
{
	// BATCHCONNECT writes its outcome as a line on the output device it is given, here Console,
	// and returns when the login has ended. The tests can therefore read the last line and the
	// session globals straight after the call, without ticking.
	class BatchLogin : public FLoopbackTest
	{
	protected:
		// The lines the console output got, in order.
		std::vector<std::string> ConsoleLines() const
		{
			std::vector<std::string> Lines;
			for (const FRecordedLine& Line : Console.Lines)
				Lines.push_back(appToUtf8(*Line.Text));
			return Lines;
		}
		std::string LastConsoleLine() const
		{
			// Last needs at least one line, so an empty console gives an empty text and the
			// comparison fails normally.
			return Console.Lines.Num() ? appToUtf8(*Console.Lines.Last().Text) : std::string();
		}
	};

	class BatchLoginCipher : public BatchLogin, public ::testing::WithParamInterface<bool>
	{
	};
}

// Both logins go to one server, first by user and password, then by key. The second starts from
// the session the first left, so it also shows that account name and credentials are replaced.
TEST_P(BatchLoginCipher, LogsInWithUserAndPasswordOrWithTheKey)
{
	// Options go in before the start, because the server is built from them.
	ServerOptions.Cipher = GetParam();
	const uint16_t Port = StartServer();
	BatchConnect(Port);
	EXPECT_EQ(LastConsoleLine(), "LOGINSUCCESS");
	EXPECT_FALSE(GSessionConnecting || GSessionLoginPending);
	EXPECT_TRUE(GSessionConnected && GSessionLoginSent);
	EXPECT_TRUE(GConnectParams.Password.IsEmpty());
	EXPECT_NE(Interface()->MoveManager, nullptr);
	EXPECT_EQ(Controller->NetInterface, Interface());
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_LoginResult), 0) << "the batch form reports on its device";

	BatchConnectWithKey(Port);
	EXPECT_EQ(LastConsoleLine(), "LOGINSUCCESS");
	EXPECT_EQ(GAuthKeyLogin, 1);
	EXPECT_TEXTEQ(GAccountName, TEXT("")) << "the key is no account name";
	EXPECT_TRUE(GConnectParams.User.IsEmpty()) << "the key is wiped once sent";
	// The server counts logins over its whole life, so the key login is the second one, at index
	// 1.
	ASSERT_TRUE(Server->WaitForLogins(2, 2s));
	const AreaTest::LoginRequest Key = Server->LoginRequests()[1];
	EXPECT_EQ(Key.Message, 1006);
	EXPECT_EQ(Key.User, CanaryKey) << "the key travels as plain text";
	const AreaTest::Bytes Told = ToldAppData().back();
	// The bytes EE 03 are 1006 with the low byte first. The length 0x0E is 14: a key of 13
	// characters, such as canary-key-X3, and its closing zero. The explicit lengths keep the
	// embedded zeros, at which a plain C string would end.
	const std::string Expected =
		std::string("\xEE\x03\0\0\0\0\0\x6C", 8) + std::string("\x0E\0\0\0", 4) + CanaryKey + std::string(1, '\0');
	EXPECT_EQ(std::string(Told.begin(), Told.end()), Expected);
}

INSTANTIATE_TEST_SUITE_P(CipherOnAndOff, BatchLoginCipher, ::testing::Bool());

TEST_F(BatchLogin, ReportsLoginErrorsWithTheirCode)
{
	const uint16_t Port = StartServer();
	BatchConnect(Port, CanaryUser, "canary-pass-wrong");
	EXPECT_EQ(LastConsoleLine(), "LOGINERROR 1");
	EXPECT_TRUE(Log.Contains(TEXT("Login Fail Code = 1")));
	// A refused login takes the connection down too, so no session flag stays set for the next
	// attempt.
	EXPECT_FALSE(GSessionConnected || GSessionLoginPending || GSessionLoginSent);

	BatchConnectWithKey(Port, "canary-key-unknown");
	EXPECT_EQ(LastConsoleLine(), "LOGINERROR 21");
	{
		// With the key setting empty the credentials cannot be encrypted, and the login ends with
		// 127 before a request is sent. The setting lasts for this block.
		FScopedKeySetting NoKey("");
		BatchConnect(Port);
		EXPECT_EQ(LastConsoleLine(), "LOGINERROR 127");
	}
	EXPECT_EQ(Server->LoginRequests().size(), 2u) << "nothing went out without a key";
}

// The connection was made before the server closed it, so the outcome is a LOGINERROR and not a
// CONNECTERROR.
TEST_F(BatchLogin, ServerClosingInsteadOfReplyingIsLoginError127)
{
	ServerOptions.Login.Answer = AreaTest::LoginAnswerMode::Close;
	BatchConnect(StartServer());
	EXPECT_EQ(LastConsoleLine(), "LOGINERROR 127");
}

TEST_F(BatchLogin, MinusTwoWhenNoServerIsLeft)
{
	BatchConnect(ClosedPort());
	EXPECT_EQ(LastConsoleLine(), "CONNECTERROR -2");
	EXPECT_FALSE(GSessionConnecting);
	EXPECT_TRUE(GConnectParams.Password.IsEmpty());
	// A failed blocking connect without a login behaves differently: there the driver's Interface
	// is null afterwards.
	EXPECT_NE(Driver->Interface, nullptr) << "the driver keeps the interface of a batch connect";
}

// One limit covers two waits: first the connection does not come about, then the connection stands
// but the login gets no answer. Both end in the same line.
TEST_F(BatchLogin, MinusOneWhenTheConnectOrTheReplyTakesTooLong)
{
	ServerOptions.Silent = true;
	const DOUBLE Start = appSeconds();
	BatchConnect(StartServer());
	EXPECT_EQ(LastConsoleLine(), "CONNECTERROR -1");
	// The limit is 60 seconds and must be passed, not just reached. The upper bound of 60.1 shows
	// that the wait moves in small steps and stops soon after.
	EXPECT_GT(appSeconds() - Start, 60.0) << "on the fake clock";
	EXPECT_LT(appSeconds() - Start, 60.1);
	EXPECT_FALSE(GSessionConnecting);
	EXPECT_TRUE(GConnectParams.Password.IsEmpty());

	Server.reset();
	ServerOptions.Silent = false;
	ServerOptions.Login.Answer = AreaTest::LoginAnswerMode::None;
	BatchConnect(StartServer());
	EXPECT_EQ(LastConsoleLine(), "CONNECTERROR -1");
	EXPECT_FALSE(GSessionConnected || GSessionLoginPending || GSessionLoginSent);
	EXPECT_TRUE(Server->WaitForClosed(0, 2s)) << "disconnected";
	// One line for each of the two connects, so nothing else was written while waiting.
	EXPECT_EQ(ConsoleLines().size(), 2u);
}

TEST_F(BatchLogin, BlockingConnectWithoutLoginBothWays)
{
	EXPECT_TRUE(ConnectWithoutLogin(StartServer()));
	EXPECT_TEXTEQ(LastText(ZORVANTHA_NetRecv_ConnectResult), TEXT("Success"));
	EXPECT_NE(Interface()->MoveManager, nullptr);
	EXPECT_TRUE(Server->ReceivedOfType(AreaTest::PacketType::CZTellPacket).empty()) << "no login";

	// The first connect left a Success event, which would spoil the count of zero below.
	Events.Clear();
	EXPECT_FALSE(ConnectWithoutLogin(ClosedPort()));
	EXPECT_EQ(Driver->Interface, nullptr) << "the driver drops an interface whose connect failed";
	EXPECT_TEXTEQ(Console.Lines.Last().Text, Localize(TEXT("Connect"), TEXT("FailedConnection"), TEXT("Zorvantha")));
	// This failure is told on the console alone; the scripts get no event.
	EXPECT_EQ(Events.Count(ZORVANTHA_NetRecv_ConnectResult), 0);
	EXPECT_EQ(GNetInterface, nullptr);
}

TEST_F(BatchLogin, AReplacedMovementManagerIsFreedFirst)
{
	const uint16_t Port = StartServer();
	ASSERT_TRUE(ConnectWithoutLogin(Port));
	UZorNetInterface* Session = Interface();
	// The same interface connects again: the first manager goes (the leak check sees any left).
	Session->Client->Disconnect();
	// Connect is called on the interface itself. Going through the driver would make a new
	// interface, and the old manager would not be replaced in place.
	EXPECT_TRUE(Session->Connect(TEXT("127.0.0.1"), Port, Console));
	EXPECT_NE(Session->MoveManager, nullptr);
}

// A plain APlayerController is not the class that takes the net events, so GetController gives
// null. Login must work all the same, in the batch, ticked and blocking forms.
TEST_F(BatchLogin, WithoutAClientControllerNoEventAndNoBackPointer)
{
	Viewport->Actor = Cast<APlayerController>(Level->SpawnActor(APlayerController::StaticClass()));
	const uint16_t Port = StartServer();
	BatchConnect(Port);
	EXPECT_EQ(LastConsoleLine(), "LOGINSUCCESS");
	EXPECT_EQ(Interface()->GetController(), nullptr);
	EXPECT_EQ(Controller->NetInterface, nullptr);

	Connect(Port);
	// No event can be awaited here, so the session flags tell when the reply has been handled.
	ASSERT_TRUE(TickUntil([] { return GSessionLoginSent && !GSessionLoginPending; }));
	EXPECT_TRUE(GSessionConnected);
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	EXPECT_TRUE(ConnectWithoutLogin(Port));
	EXPECT_EQ(Events.GetEvents().Num(), 0);

	// Nor without any viewport.
	delete Viewport;
	Viewport = nullptr;
	Connect(Port);
	ASSERT_TRUE(TickUntil([] { return GSessionLoginSent && !GSessionLoginPending; }));
	EXPECT_EQ(Events.GetEvents().Num(), 0);
}

TEST_F(BatchLogin, DeveloperAccountsAndTheReplysFlagOpenTheDeveloperMode)
{
	AreaTest::LoginAccount Developer;
	Developer.User = "canary-user-dev";
	Developer.Password = CanaryPassword;
	Developer.Developer = true;
	ServerOptions.Login.Accounts.push_back(Developer);
	const uint16_t Port = StartServer();

	// An ordinary login comes first and leaves the flag at 0, so the 1 after the second login must
	// come from that account's reply.
	BatchConnect(Port);
	EXPECT_EQ(GIsHacked, 0) << "no developer account configured, no flag in the reply";

	BatchConnect(Port, "canary-user-dev");
	EXPECT_EQ(LastConsoleLine(), "LOGINSUCCESS");
	EXPECT_EQ(GIsHacked, 1) << "the reply's developer flag";
}

namespace
{
	class DeveloperAccounts : public FLoopbackTest
	{
	protected:
		// The configured entry has spaces around it and other letter case than canary-user-Q7, so
		// a match needs trimming and a comparison without case.
		DeveloperAccounts() : FLoopbackTest("[Developer]\nDeveloperAccounts=someone, CANARY-USER-q7 ,other\n") {}
	};
}

TEST_F(DeveloperAccounts, AMatchingUserOpensTheModeBeforeTheRequestGoesOut)
{
	// With no reply from the server, the flag can come from nothing but the configured list.
	ServerOptions.Login.Answer = AreaTest::LoginAnswerMode::None;
	const uint16_t Port = StartServer();
	// The key has the same text as a listed account, yet must not match. This batch connect runs
	// into the time limit, which does no harm here.
	BatchConnectWithKey(Port, CanaryUser);
	EXPECT_EQ(GIsHacked, 0) << "a key is no user name";
	Connect(Port);
	ASSERT_TRUE(TickUntil([] { return GSessionLoginSent != 0; }));
	EXPECT_EQ(GIsHacked, 1);
	EXPECT_TRUE(GSessionLoginPending) << "before any reply";
}
