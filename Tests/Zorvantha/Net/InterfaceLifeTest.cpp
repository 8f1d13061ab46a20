// The interface's construction and end, its settings, and the session helpers.
#include "NetTestSupport.h"
#include "ObjectSystemFixture.h"
#include "Utf16Printers.h"

#include <cctype>

using namespace ZorNetTest;

namespace
{
	class InterfaceLife : public FObjectSystemTest
	{
	protected:
		void TearDown() override
		{
			// These globals outlive the test, so they are reset before the base tears down the
			// object system that the interface belongs to.
			GNetInterface = nullptr;
			appResetSession();
			FObjectSystemTest::TearDown();
		}

		static UZorNetInterface* Make() { return ConstructObject<UZorNetInterface>(); }

		static void SetEverySessionValue()
		{
			// Each value differs from its reset state, so ExpectSessionReset cannot pass on
			// something that was simply never set.
			GSessionConnecting = GSessionConnected = GSessionLoginPending = GSessionLoginSent = GSessionPlaying = 1;
			GConnectElapsed = 12.5f;
			GConnectParams.Host = TEXT("example.org");
			GConnectParams.Port = 7000;
			GConnectParams.User = TEXT("someone");
			GConnectParams.Password = TEXT("secret");
			GConnectParams.TimeLimit = 60.f;
			GAuthKeyLogin = 1;
			GAccountName = TEXT("someone");
		}

		static void ExpectSessionReset()
		{
			EXPECT_FALSE(GSessionConnecting || GSessionConnected || GSessionLoginPending || GSessionLoginSent
				|| GSessionPlaying);
			EXPECT_EQ(GConnectElapsed, 0.f);
			EXPECT_TRUE(
				GConnectParams.Host.IsEmpty() && GConnectParams.User.IsEmpty() && GConnectParams.Password.IsEmpty());
			EXPECT_EQ(GConnectParams.Port, 0);
			// What the scripts read of the last login stays.
			EXPECT_EQ(GAuthKeyLogin, 1);
			EXPECT_TEXTEQ(GAccountName, TEXT("someone"));
		}
	};

	std::string Upper(std::string Text)
	{
		// toupper is undefined for negative values, which a plain char can hold; the cast keeps
		// the argument in range.
		for (char& C : Text)
			C = (char)std::toupper((unsigned char)C);
		return Text;
	}
}

// Creating the class default object runs the constructor too, and that must neither make a Client
// nor take the global pointer.
TEST_F(InterfaceLife, TheClassDefaultObjectIsNoSession)
{
	auto* Default = (UZorNetInterface*)UZorNetInterface::StaticClass()->GetDefaultObject();
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(Default->Client, nullptr);
	EXPECT_EQ(GNetInterface, nullptr);
}

TEST_F(InterfaceLife, ConstructionAndExitResetTheSession)
{
	SetEverySessionValue();
	UZorNetInterface* Session = Make();
	EXPECT_EQ(GNetInterface, Session);
	EXPECT_NE(Session->Client, nullptr);
	EXPECT_EQ(Session->MoveManager, nullptr);
	EXPECT_EQ(Session->bReturnToLobby, 0);
	ExpectSessionReset();

	// Filled a second time, because construction has just cleared everything and Exit would
	// otherwise have nothing left to reset.
	SetEverySessionValue();
	Session->Exit();
	ExpectSessionReset();
	EXPECT_EQ(Session->Client, nullptr);
	EXPECT_EQ(GNetInterface, nullptr);

	// Without a Client the session calls do nothing to it.
	Session->Disconnect();
	Session->Logout();
	Session->Exit();
	EXPECT_FALSE(Session->Login(0, TEXT("someone"), TEXT("secret")));
}

// The latest interface built takes GNetInterface. An older one clears it on Exit or deletion only
// if it still points to itself, so ending First late does not cut off Second.
TEST_F(InterfaceLife, ExitLeavesAnotherInterfaceAlone)
{
	UZorNetInterface* First = Make();
	UZorNetInterface* Second = Make();
	EXPECT_EQ(GNetInterface, Second);
	First->Exit();
	EXPECT_EQ(GNetInterface, Second) << "only its own pointer is taken back";
	delete First;
	EXPECT_EQ(GNetInterface, Second);
}

TEST_F(InterfaceLife, ReadsTheListenChannelAndTheDeveloperComputer)
{
	const std::string Computer = appToUtf8(appComputerName());
	{
		FScopedConfig Config(
			"[GameCode]\nListenChannel=Trade\n[Developer]\nAnimationComputer=" + Upper(Computer) + "\n");
		// The settings are read during construction, so each block makes a new interface while its
		// own configuration is in force.
		Make();
		EXPECT_TEXTEQ(GListenChannel, TEXT("Trade"));
		EXPECT_EQ(GDeveloperAnimFlag, 1) << "the name compared without regard to case";
	}
	{
		FScopedConfig Config("[Developer]\nAnimationComputer=" + Computer + "-not\n");
		Make();
		// The missing key empties the channel; "Trade" from the block before does not linger.
		EXPECT_TEXTEQ(GListenChannel, TEXT(""));
		EXPECT_EQ(GDeveloperAnimFlag, 0);
	}
	{
		FScopedConfig Config("[Developer]\nAnimationComputer=\n");
		Make();
		EXPECT_EQ(GDeveloperAnimFlag, 0) << "an empty name never matches";
	}
	Make();
	EXPECT_EQ(GDeveloperAnimFlag, 0) << "no configuration at all";
}

TEST_F(InterfaceLife, DeveloperAccountsMatchWholeNamesIgnoringCase)
{
	// Entries are trimmed, so " Anna " in the list matches "anna", but the name asked for is not,
	// so " Anna " fails. The empty entries between and after the commas don't let an empty name
	// in.
	FScopedConfig Config("[Developer]\nDeveloperAccounts= Anna ,bert,,\n");
	for (const TCHAR* Name : {TEXT("anna"), TEXT("ANNA"), TEXT("Bert")})
		EXPECT_TRUE(appIsDeveloperAccount(Name)) << appToUtf8(Name);
	for (const TCHAR* Name : {TEXT("ann"), TEXT("anna bert"), TEXT(""), TEXT(" Anna ")})
		EXPECT_FALSE(appIsDeveloperAccount(Name)) << appToUtf8(Name);
	EXPECT_FALSE(appIsDeveloperAccount(nullptr));
}
