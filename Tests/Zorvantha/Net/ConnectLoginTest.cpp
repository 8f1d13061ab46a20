// CONNECT through the driver and the dispatch ticks, against the test area server.
#include "LoopbackFixture.h"

using namespace ZorNetTest;
using namespace std::chrono_literals;

namespace
{
	// The names hold their texts once the fixture has run InitZorvantha.
	const FName& NAME_ConnectResult = ZORVANTHA_NetRecv_ConnectResult;
	// A reference, not a copy: a copy made during static initialization would keep the value from
	// before InitZorvantha ran.
	const FName& NAME_LoginResult = ZORVANTHA_NetRecv_LoginResult;

	// Expected texts come from the same localization lookup as the real ones, so a changed wording
	// does not break the tests.
	FString Texts(const TCHAR* Section, const TCHAR* Key)
	{
		return FString(Localize(Section, Key, TEXT("Zorvantha")));
	}

	// Connect only starts the attempt. TickUntil and TickUntilEvent then drive the dispatch until
	// a session flag or an event shows the outcome, while Tick moves the session's time by an
	// exact amount.
	class ConnectLogin : public FLoopbackTest
	{
	};

	// Each test of this suite runs twice, with the server's cipher off and on.
	class ConnectLoginCipher : public FLoopbackTest, public ::testing::WithParamInterface<bool>
	{
	};
}

TEST_P(ConnectLoginCipher, LogsInInTheTickThatSeesTheConnection)
{
	ServerOptions.Cipher = GetParam();
	Connect(StartServer());
	UZorNetInterface* Session = Interface();
	ASSERT_NE(Session, nullptr);
	// The global and the controller's pointer are set by Connect itself, before any tick.
	EXPECT_EQ(GNetInterface, Session);
	EXPECT_EQ(Controller->NetInterface, Session);
	EXPECT_TRUE(GSessionConnecting);

	// The wait stops at the first tick that sets the flag, so the checks below see what that same
	// tick has done.
	ASSERT_TRUE(TickUntil([] { return GSessionConnected != 0; }));
	EXPECT_FALSE(GSessionConnecting);
	// Sent in the tick that saw the connection (whose reply may even have come in that tick).
	EXPECT_TRUE(GSessionLoginSent);
	EXPECT_TRUE(GConnectParams.Password.IsEmpty()) << "gone once the request is out";
	EXPECT_EQ(Events.Count(NAME_ConnectResult), 0) << "no progress within the first second";

	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
	EXPECT_TEXTEQ(LastText(NAME_LoginResult), TEXT("Success"));
	EXPECT_EQ(LastCode(), 0);
	EXPECT_FALSE(GSessionLoginPending);
	EXPECT_TRUE(GSessionConnected);
	// The manager exists after a successful login, with these starting values and the session's
	// own Client.
	ASSERT_NE(Session->MoveManager, nullptr);
	EXPECT_FLOAT_EQ(Session->MoveManager->BaseInterval, 0.3f);
	EXPECT_FLOAT_EQ(Session->MoveManager->Scale, 1.0f);
	EXPECT_EQ(Session->MoveManager->Client, Session->Client);
	EXPECT_TEXTEQ(GAccountName, TEXT("canary-user-Q7"));
	EXPECT_EQ(GAuthKeyLogin, 0);

	ASSERT_TRUE(Server->WaitForLogins(1, 2s));
	const AreaTest::LoginRequest Request = Server->LoginRequests()[0];
	EXPECT_EQ(Request.Message, 1001);
	EXPECT_TRUE(Request.Decrypted);
	EXPECT_EQ(Request.User, CanaryUser);
	EXPECT_EQ(Request.Password, CanaryPassword);
	const std::vector<AreaTest::Bytes> Told = ToldAppData();
	ASSERT_EQ(Told.size(), 1u);
	// 530 is 8 + 2 * (4 + 257): the head, then for user and password a 4-byte length and an
	// encrypted text of 256 characters with its closing zero.
	ASSERT_EQ(Told[0].size(), 530u);
	// E9 03 is 1001 with the low byte first, and 01 01 00 00 is 257, the length of the first text.
	// The bytes after that are encrypted and are checked through the server's decrypted request
	// above.
	EXPECT_EQ(AreaTest::Bytes(Told[0].begin(), Told[0].begin() + 12),
		(AreaTest::Bytes{0xE9, 0x03, 0, 0, 0, 0, 0, 0x6C, 0x01, 0x01, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(CipherOnAndOff, ConnectLoginCipher, ::testing::Bool());

// The steps 0.5, 0.5, 59 and 0.25 are exact in binary floating point, so the elapsed time is
// exactly 1.0 and then 60.0 and both borders can be tested without a tolerance.
TEST_F(ConnectLogin, ReportsProgressFromOneSecondAndFailsOnlyPastTheLimit)
{
	// A silent server keeps the connect open without an end, so only the ticked time decides.
	ServerOptions.Silent = true;
	Connect(StartServer());
	Tick(0.5f);
	EXPECT_EQ(Events.Count(NAME_ConnectResult), 0);
	Tick(0.5f);
	// The text carries the elapsed seconds and the limit.
	EXPECT_TEXTEQ(LastText(NAME_ConnectResult), TEXT("CONNECTING 1.000000 60.000000"));
	Tick(59.f);
	EXPECT_TEXTEQ(LastText(NAME_ConnectResult), TEXT("CONNECTING 60.000000 60.000000")) << "60.0 is not past it";
	EXPECT_TRUE(GSessionConnecting);
	// The password has to stay while the connect may still succeed, since the login request needs
	// it.
	EXPECT_FALSE(GConnectParams.Password.IsEmpty());

	// 60.25 seconds is the first value past the limit.
	Tick(0.25f);
	EXPECT_TEXTEQ(LastText(NAME_ConnectResult), Texts(TEXT("Errors"), TEXT("FailedConnection")));
	EXPECT_FALSE(GSessionConnecting);
	EXPECT_FALSE(GSessionConnected);
	EXPECT_TRUE(GConnectParams.Password.IsEmpty()) << "the connect ended without a request";
	// The count is taken after the failure, and one more tick must not add to it: the failure is
	// reported once.
	const INT Results = Events.Count(NAME_ConnectResult);
	Tick(1.f);
	EXPECT_EQ(Events.Count(NAME_ConnectResult), Results) << "idle again";
	EXPECT_EQ(Events.Count(NAME_LoginResult), 0);
}

// A refused connection is an answer, so the failure comes without waiting for the time limit.
TEST_F(ConnectLogin, AServerThatIsNotThereFailsAtOnce)
{
	Connect(ClosedPort());
	ASSERT_TRUE(TickUntilEvent(NAME_ConnectResult));
	EXPECT_TEXTEQ(LastText(NAME_ConnectResult), Texts(TEXT("Errors"), TEXT("FailedConnection")));
	EXPECT_FALSE(GSessionConnecting);
	EXPECT_TRUE(GConnectParams.Password.IsEmpty());
}

TEST_F(ConnectLogin, AFailedLoginGivesItsTextAndCodeAndDisconnects)
{
	AreaTest::LoginAccount Busy;
	Busy.User = "busy-user";
	Busy.Password = CanaryPassword;
	// For this account the server answers with code 16 although the password is right, which gives
	// a failure that does not depend on the credentials.
	Busy.Code = 16;
	ServerOptions.Login.Accounts.push_back(Busy);
	const uint16_t Port = StartServer();
	struct FCase
	{
		const char* User;
		const char* Password;
		INT Code;
		const TCHAR* Key;
	};
	const FCase Cases[] = {
		{CanaryUser, "canary-pass-wrong", 1, TEXT("WrongPasswd")},
		{"canary-user-unknown", CanaryPassword, 21, TEXT("NoSuchUser")},
		{"busy-user", CanaryPassword, 16, TEXT("AlreadyLogin")},
	};
	for (const FCase& Case : Cases)
	{
		// The wait below counts events, so one from the previous case would end it too early.
		Events.Clear();
		Log.Reset();
		Connect(Port, Case.User, Case.Password);
		ASSERT_TRUE(TickUntilEvent(NAME_LoginResult)) << Case.Code;
		EXPECT_EQ(LastCode(), Case.Code);
		EXPECT_TEXTEQ(LastText(NAME_LoginResult), Texts(TEXT("Errors"), Case.Key));
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("Login Fail Code = %d"), Case.Code)));
		EXPECT_FALSE(GSessionConnected || GSessionLoginPending || GSessionLoginSent || GSessionConnecting);
		// A failed login leaves no movement manager behind.
		EXPECT_EQ(Interface()->MoveManager, nullptr);
	}
}

TEST_F(ConnectLogin, AServerThatClosesInsteadOfReplyingFailsWith127)
{
	ServerOptions.Login.Answer = AreaTest::LoginAnswerMode::Close;
	Connect(StartServer());
	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
	EXPECT_EQ(LastCode(), 127);
	EXPECT_TEXTEQ(LastText(NAME_LoginResult), Texts(TEXT("Errors"), TEXT("UnknownError")));
	EXPECT_TRUE(Log.Contains(TEXT("Login Fail Code = 127")));
	EXPECT_FALSE(GSessionConnected);
}

// The limit also holds for the wait after the request has gone out. Its end is reported as a
// connect result, not a login result, and this wait gives no CONNECTING progress.
TEST_F(ConnectLogin, AReplyThatDoesNotComeWithinTheLimitEndsTheSession)
{
	ServerOptions.Login.Answer = AreaTest::LoginAnswerMode::None;
	Connect(StartServer());
	ASSERT_TRUE(TickUntil([] { return GSessionLoginSent != 0; }));
	// The server must have the request before time is moved, so that it is really the answer that
	// is missing.
	ASSERT_TRUE(Server->WaitForLogins(1, 2s));
	Tick(60.f);
	EXPECT_TRUE(GSessionLoginPending) << "60.0 is not past the limit";
	EXPECT_EQ(Events.Count(NAME_ConnectResult), 0);
	Tick(0.25f);
	EXPECT_TEXTEQ(LastText(NAME_ConnectResult), Texts(TEXT("Errors"), TEXT("FailedConnection")));
	EXPECT_EQ(Events.Count(NAME_LoginResult), 0);
	EXPECT_FALSE(GSessionConnected || GSessionLoginPending || GSessionLoginSent || GSessionConnecting);
	EXPECT_TRUE(Server->WaitForClosed(0, 2s)) << "disconnected";
}

TEST_F(ConnectLogin, ATextThatCannotBeEncryptedSendsNothing)
{
	const uint16_t Port = StartServer();
	struct FCase
	{
		bool bNoKey;
		size_t UserPad; // past 117 bytes with the canary's 14
		size_t PasswordPad;
		const TCHAR* Field;
	};
	// The canary user and password have 14 characters each. With 104 more they have 118, one past
	// the 117 that can be encrypted. Without a key the user name fails first, so the log names
	// that field.
	const FCase Cases[] = {
		{true, 0, 0, TEXT("user name")},
		{false, 104, 0, TEXT("user name")},
		{false, 0, 104, TEXT("password")},
	};
	for (const FCase& Case : Cases)
	{
		Events.Clear();
		Log.Reset();
		// Held by pointer so that the empty key is set in the first case alone and goes at the end
		// of that round.
		std::unique_ptr<FScopedKeySetting> NoKey;
		if (Case.bNoKey)
			NoKey = std::make_unique<FScopedKeySetting>("");
		const std::string User = CanaryUser + std::string(Case.UserPad, 'u');
		const std::string Password = CanaryPassword + std::string(Case.PasswordPad, 'p');
		Connect(Port, User.c_str(), Password.c_str());
		ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
		EXPECT_EQ(LastCode(), 127);
		EXPECT_TEXTEQ(LastText(NAME_LoginResult), Texts(TEXT("Errors"), TEXT("UnknownError")));
		EXPECT_TRUE(Log.Contains(TEXT("Login Fail Code = 127")));
		EXPECT_TRUE(Log.Contains(Case.Field)) << "the log names the field";
		EXPECT_FALSE(GSessionConnected || GSessionLoginPending || GSessionLoginSent);
		EXPECT_TRUE(GConnectParams.Password.IsEmpty());
	}
	// Checked after all cases: in none of them did a request leave, not even one with a single
	// good field.
	EXPECT_TRUE(ToldAppData().empty()) << "no request went out, not even 256 '0'";
}

// The value is compared whole and without case: the mixed spelling still picks message 1009, while
// one extra letter falls back to 1001, as does an empty command line.
TEST_F(ConnectLogin, ThePartnerPortalIsChosenByTheCompanyOnTheCommandLine)
{
	const uint16_t Port = StartServer();
	struct FCase
	{
		const TCHAR* CmdLine;
		uint16_t Message;
	};
	const FCase Cases[] = {
		{TEXT("-company=Kaldrun"), 1009},
		{TEXT("-log -company=kALDRUN"), 1009},
		{TEXT("-company=Other"), 1001},
		{TEXT("-company=KaldrunX"), 1001},
		{TEXT(""), 1001},
	};
	size_t Logins = 0;
	for (const FCase& Case : Cases)
	{
		// Set before each Connect, since the choice is made anew for every login.
		appSetCmdLine(Case.CmdLine);
		Log.Reset();
		Events.Clear();
		Connect(Port);
		ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
		EXPECT_EQ(LastCode(), 0);
		// The server keeps its count over the loop, so each round waits for one login more than
		// the last.
		ASSERT_TRUE(Server->WaitForLogins(++Logins, 2s));
		EXPECT_EQ(Server->LoginRequests().back().Message, Case.Message) << appToUtf8(Case.CmdLine);
		EXPECT_EQ(Log.Contains(TEXT("Kaldrun Login")), Case.Message == 1009);
	}
}

TEST_F(ConnectLogin, ASecondConnectAfterALoginLogsInAgain)
{
	const uint16_t Port = StartServer();
	Connect(Port);
	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
	// Kept for the comparison of addresses below; it must not be followed after the second
	// Connect.
	UZorNetInterface* First = Interface();
	// Set by hand, because a login does not start play and the reset would otherwise not show.
	GSessionPlaying = 1;
	Connect(Port);
	EXPECT_NE(Interface(), First);
	EXPECT_FALSE(GSessionLoginSent || GSessionPlaying) << "a new interface starts a new session";
	EXPECT_TEXTEQ(GAccountName, TEXT("canary-user-Q7")) << "kept";
	// The events were not cleared, so the second login result has to be awaited.
	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult, 2));
	EXPECT_EQ(LastCode(), 0);
	EXPECT_EQ(Server->LoginRequests().size(), 2u);
}

TEST_F(ConnectLogin, LogoutSendsMessageOne)
{
	Connect(StartServer());
	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
	Interface()->Logout();
	// The login request was the first packet of this type, so the logout is the second.
	ASSERT_TRUE(Server->WaitForType(AreaTest::PacketType::CZTellPacket, 2, 2s));
	EXPECT_EQ(ToldAppData().back(), (AreaTest::Bytes{0x01, 0x00}));
}

// The disconnect comes in the middle of a connect, when the password is still held and the elapsed
// time is not zero. Both must be reset, along with the global and the controller's pointer to the
// interface.
TEST_F(ConnectLogin, DisconnectAndExitEndTheSession)
{
	ServerOptions.Silent = true;
	Connect(StartServer());
	UZorNetInterface* Session = Interface();
	Tick(0.5f);
	Driver->Disconnect();
	EXPECT_EQ(Driver->Interface, nullptr);
	EXPECT_FALSE(GSessionConnecting || GSessionConnected || GSessionLoginPending);
	EXPECT_EQ(GConnectElapsed, 0.f);
	EXPECT_TRUE(GConnectParams.Password.IsEmpty());
	EXPECT_TRUE(GConnectParams.Host.IsEmpty()) << "reset by Exit";
	EXPECT_EQ(GNetInterface, nullptr);
	EXPECT_EQ(Controller->NetInterface, nullptr);
	(void)Session;
}

TEST_F(ConnectLogin, ASuccessGivesTheEngineObjectTheServerSet)
{
	Connect(StartServer());
	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
	EXPECT_TEXTEQ(GameEngine->ServerSetName, TEXT("Aster Reach"));
	EXPECT_EQ(GameEngine->ServerSetId, 7);
	EXPECT_EQ(GIsHacked, 0) << "the reply's developer flag is off";
	FStringOutputDevice Name, Id;
	// The console commands give the same two values as text.
	GameEngine->Exec(TEXT("SERVERSETNAME"), Name);
	GameEngine->Exec(TEXT("SERVERSETID"), Id);
	EXPECT_TEXTEQ(Name, TEXT("Aster Reach"));
	EXPECT_TEXTEQ(Id, TEXT("7"));
}

TEST_F(ConnectLogin, StatusZeroAloneIsASuccessWithoutServerSet)
{
	ServerOptions.Login.Answer = AreaTest::LoginAnswerMode::Packets;
	// The bytes 89 13 are 5001 with the low byte first, and the rest is zero: a success that ends
	// before the server set.
	ServerOptions.Login.AnswerPackets = {AreaTest::MakeTell({0x89, 0x13, 0, 0, 0, 0, 0})};
	Connect(StartServer());
	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
	EXPECT_EQ(LastCode(), 0);
	EXPECT_TEXTEQ(GameEngine->ServerSetName, TEXT(""));
	// The largest signed 32-bit value stands for an id the reply did not give. It differs from 0,
	// which the engine object holds when no reply has reached it.
	EXPECT_EQ(GameEngine->ServerSetId, 2147483647);
	EXPECT_EQ(GIsHacked, 0);
	EXPECT_NE(Interface()->MoveManager, nullptr);
}

TEST_F(ConnectLogin, AnEngineThatIsNotTheGamesGetsNoServerSet)
{
	UGameEngine* Plain = ConstructObject<UGameEngine>();
	Plain->Client = EngineClient;
	// The driver finds its engine through the level, so a level of a plain UGameEngine hides the
	// game's own engine object from the login.
	Driver->Level = new (UObject::CreatePackage(nullptr, TEXT("PlainWorld")), FName(TEXT("MyLevel"))) ULevel(Plain, 1);
	Connect(StartServer());
	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
	EXPECT_EQ(LastCode(), 0);
	EXPECT_TEXTEQ(GameEngine->ServerSetName, TEXT(""));
	EXPECT_EQ(GameEngine->ServerSetId, 0);
	// Plain merely borrowed the fixture's client and lets go of it before teardown.
	Plain->Client = nullptr;
}

TEST_F(ConnectLogin, TheConsoleCommandsOfTheEngineObjectLogIn)
{
	// CONNECT takes ports up to 9999 only: the server takes a free one of them.
	uint16_t Port = 0;
	// Goes down in steps of 7, from 9999 and 9992 to 9005 at the lowest. Port stays 0 if none of
	// them could be opened.
	for (uint16_t Candidate = 9999; !Port && Candidate > 9000; Candidate -= 7)
	{
		// Each try needs a new server, because the port is handed over in the options at
		// construction.
		ServerOptions.Port = Candidate;
		Server = std::make_unique<AreaTest::AreaTestServer>(ServerOptions);
		if (Server->Start())
			Port = Candidate;
	}
	ASSERT_NE(Port, 0);
	// The engine object passes the commands on to this driver. The link is taken back at the end,
	// since the driver belongs to the fixture.
	GameEngine->ClientNetDriver = Driver;
	GameEngine->Exec(*FString::Printf(TEXT("CONNECT Host=127.0.0.1 PORT=%i USER=%s PASSWORD=%s"), (INT)Port,
						 TEXT("canary-user-Q7"), TEXT("canary-pass-Z9")),
		Console);
	ASSERT_TRUE(TickUntilEvent(NAME_LoginResult));
	EXPECT_EQ(LastCode(), 0);
	GameEngine->Exec(
		*FString::Printf(TEXT("BATCHCONNECT Host=127.0.0.1 PORT=%i AUTHKEY=%s"), (INT)Port, TEXT("canary-key-X3")),
		Console);
	// CONNECT needed ticks to finish, while BATCHCONNECT has its result ready on return.
	EXPECT_TEXTEQ(Console.Lines.Last().Text, TEXT("LOGINSUCCESS"));
	EXPECT_TEXTEQ(GameEngine->ServerSetName, TEXT("Key Set"));
	GameEngine->ClientNetDriver = nullptr;
}
