// The return to the lobby as a whole, over loopback on a fake clock: the play context and the
// reconnect as the server records them, the log lines in order, the world gone and the lobby
// map in, the lobby's messages held for LobbyStart, a second entry into the world, and the
// 5005 notices that start nothing.
#include "ReturnToLobbyFixture.h"

#include "Lobby/ZorLobby.h"
#include "Net/ZorNetSession.h"
#include "Net/ZorReturnToLobby.h"
#include "Support/MessageBuilder.h"
#include "World/AGameManager.h"
#include "World/APlayerServerInfo.h"

using namespace ZorNetTest;
using namespace std::chrono_literals;

namespace
{
	class ReturnToLobby : public FReturnTest
	{
	protected:
		// Whether Expected occur in the log in this order (other lines between them).
		::testing::AssertionResult LogHasInOrder(const std::vector<std::string>& Expected) const
		{
			size_t Next = 0;
			for (const std::string& Line : LogLines())
				if (Next < Expected.size() && Line == Expected[Next])
					Next++;
			if (Next == Expected.size())
				return ::testing::AssertionSuccess();
			return ::testing::AssertionFailure() << "missing from \"" << Expected[Next] << "\" on";
		}
		INT LinesOf(const std::string& Text) const
		{
			INT Count = 0;
			for (const std::string& Line : LogLines())
				Count += Line == Text;
			return Count;
		}
		AreaTest::Bytes RequestBytes(uint16_t Id) const
		{
			for (const AreaTest::AppDataRequest& Request : Server->Requests())
				if (Request.Id == Id)
					return Request.Data;
			return {};
		}
		// The own record's context: A, B (empty) and C, ten slots of three kinds, a kind 0 among
		// them holding a text that must not go.
		void FillPlayContext(APlayerServerInfo* Record)
		{
			Record->AssignedSkillNames[0] = TEXT("Fireball");
			Record->AssignedSkillNames[1] = TEXT("");
			Record->AssignedSkillNames[2] = TEXT("Heal");
			Record->Shortcuts.Empty();
			const struct
			{
				BYTE Kind;
				const TCHAR* Text;
			} Slots[] = {{1, TEXT("Potion")}, {0, TEXT("Stale")}, {2, TEXT("Blink")}, {1, TEXT("")}, {0, TEXT("")},
				{3, TEXT("Scroll")}, {0, TEXT("")}, {0, TEXT("")}, {2, TEXT("Dash")}, {1, TEXT("Elixir")}};
			for (INT i = 0; i < (INT)ARRAY_COUNT(Slots); i++)
			{
				FShortcutEntry Entry;
				Entry.Slot = (BYTE)i;
				Entry.bUsed = Slots[i].Kind;
				Entry.ItemName = Slots[i].Text;
				Record->Shortcuts.AddItem(Entry);
			}
		}
		static std::string Text(const std::string& S) { return ZorTest::FMessageBuilder().Str(S).GetBody().substr(2); }
	};
}

TEST_F(ReturnToLobby, SavesTheContextReconnectsWithTheTokenAndLeavesTheWorldForTheLobbyMap)
{
	const uint16_t Port = StartReturnServer();
	LogIn(Port);
	EnterWorld();
	FillPlayContext(OwnRecord());
	GoLobby();

	EXPECT_TRUE(LogHasInOrder({"Saving Play Context", "====>Disconnect", "delete KelClient", "new KelClient",
		"Reconnect", "[GameToLobby]Trying Connect to Server...", "[GameToLobby]Connected to Server!...",
		"Begin unloading ZOR_DynamicUnloadMapAll", "End unloading ZOR_DynamicUnloadMapAll"}));
	EXPECT_EQ(LinesOf("GameToLobby : Reconnect is FAILED"), 0);
	EXPECT_EQ(Events.Count(ZORVANTHA_PreMapChange), 1);

	// Message 2: the three texts, ten slots from the record (kind 0 without its text), 26 more of kind 0.
	ASSERT_TRUE(Server->WaitForRequest(2, 1, 2s));
	std::string Context = std::string("\x02\x00", 2) + Text("Fireball") + Text("") + Text("Heal");
	Context += std::string(1, '\x01') + Text("Potion") + std::string(1, '\0') + std::string(1, '\x02') + Text("Blink")
		+ std::string(1, '\x01') + Text("") + std::string(1, '\0') + std::string(1, '\x03') + Text("Scroll")
		+ std::string(2, '\0') + std::string(1, '\x02') + Text("Dash") + std::string(1, '\x01') + Text("Elixir")
		+ std::string(26, '\0');
	const AreaTest::Bytes Sent = RequestBytes(2);
	EXPECT_EQ(std::string(Sent.begin(), Sent.end()), Context);

	// Message 1008 on a new session: lobby form, the version, the token.
	const int32_t Token = ReturnToken;
	const std::string Reconnect =
		std::string("\xF0\x03\0\0\0\0\0\x6C", 8) + std::string((const char*)&Token, sizeof(Token));
	const AreaTest::Bytes Told = RequestBytes(1008);
	EXPECT_EQ(std::string(Told.begin(), Told.end()), Reconnect);
	const std::vector<AreaTest::ReconnectRequest> Reconnects = Server->ReconnectRequests();
	ASSERT_EQ(Reconnects.size(), 1u);
	EXPECT_EQ(Reconnects[0].Session, 1);
	EXPECT_EQ(Reconnects[0].Result, 0);

	// Connected and logged in, not playing; the world's records gone, the lobby map in.
	EXPECT_TRUE(GSessionConnected && GSessionLoginSent);
	EXPECT_FALSE(GSessionConnecting || GSessionLoginPending || GSessionPlaying);
	EXPECT_EQ(GReconnectFailures, 0);
	EXPECT_EQ(Interface()->bReturnToLobby, 0);
	EXPECT_EQ(Interface()->PlayerInfo, nullptr);
	EXPECT_EQ(Interface()->PetInfo, nullptr);
	EXPECT_NE(Interface()->MoveManager, nullptr);
	EXPECT_EQ(GServerInfoMap.Num(), 0);
	ASSERT_NE(GameEngine->GLevel, nullptr);
	EXPECT_TEXTEQ(GameEngine->GLevel->GetOuter()->GetName(), TEXT("Gray_SEL"));
	EXPECT_TRUE(EngineClient->Viewports(0)->TravelURL.IsEmpty());
	EXPECT_EQ(Interface()->GetController(), Cast<AClientController>(EngineClient->Viewports(0)->Actor))
		<< "the lobby's play actor is the interface's controller";
}

TEST_F(ReturnToLobby, TheLobbyWaitsForLobbyStartAndTheWorldCanBeEnteredAgain)
{
	const uint16_t Port = StartReturnServer();
	LogIn(Port);
	EnterWorld();
	GoLobby();
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 0) << "emptied by the return";
	for (int i = 0; i < 20; i++)
		Tick(0.f);
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 0) << "the list waits for LobbyStart";

	EnterWorld();
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 1) << "the lobby's list came once play was started";
	EXPECT_EQ(LinesOf("UZorNetInterface::Callback_Activated"), 2);
	EXPECT_NE(OwnRecord(), nullptr);
	EXPECT_EQ(Interface()->PlayerInfo, OwnRecord());
	ASSERT_GE(Server->LobbyRequests().size(), 2u);
	EXPECT_EQ(Server->LobbyRequests().back().Session, 1) << "the start of play went over the new connection";
	EXPECT_EQ(Server->LobbyRequests().back().Result, 0);
}

TEST_F(ReturnToLobby, NoticesThatGrantNoReturnStartNothing)
{
	const uint16_t Port = StartReturnServer();
	LogIn(Port);
	EnterWorld();
	const FObjectHandle Record(OwnRecord());
	const std::unique_ptr<AppData> Notice = ZorTest::FMessageBuilder(5005).Int(ReturnToken).Make();

	// Without the flag, and from a near occupant with it.
	Interface()->CBSNotiLobbyOk(Notice.get(), 0);
	Interface()->bReturnToLobby = 1;
	Interface()->CBSNotiLobbyOk(Notice.get(), 7);
	EXPECT_EQ(Interface()->bReturnToLobby, 1);
	EXPECT_EQ(LinesOf("====>Disconnect"), 0);
	EXPECT_EQ(Events.Count(ZORVANTHA_PreMapChange), 0);
	EXPECT_EQ(Record.Get(), OwnRecord());
	EXPECT_TRUE(GSessionPlaying);
	EXPECT_EQ(Server->AcceptedCount(), 1u);
}
