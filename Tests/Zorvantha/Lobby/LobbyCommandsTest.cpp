// The interface's lobby commands over loopback: the bytes of the create, delete and start
// requests as the test area server receives them, the pending records they fill, the quick
// start of a created character, BATCHSTARTPLAY, and the commands that are not the lobby's.
#include "Net/LoopbackFixture.h"
#include "LobbyFixture.h"

#include <thread>

using namespace ZorNetTest;
using namespace std::chrono_literals;

namespace
{
	class LobbyCommands : public FLoopbackTest
	{
	protected:
		void SetUp() override
		{
			FLoopbackTest::SetUp();
			ResetLobbyState();
			// Set before the test body runs, since LogIn is what starts the server.
			ServerOptions.Lobby.Enabled = true;
			AreaTest::LobbyCharacter Ann;
			Ann.Name = "Ann";
			Ann.Race = "TestRace";
			Ann.Male = true;
			Ann.Job = "Warrior";
			Ann.Level = 3;
			AreaTest::LobbyCharacter Bo = Ann;
			Bo.Name = "Bo";
			ServerOptions.Lobby.Characters = {Ann, Bo};
			Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_NewCharacterResult);
		}
		void TearDown() override
		{
			ResetLobbyState();
			FLoopbackTest::TearDown();
		}

		// The console is emptied at the end because BatchStartPlay stops at the first printed
		// line; a leftover LOGINSUCCESS would keep it from sending anything. A failed ASSERT
		// leaves this helper only, and the calling test runs on.
		void LogIn()
		{
			BatchConnect(StartServer());
			ASSERT_TRUE(Console.Contains(TEXT("LOGINSUCCESS")));
			Console.Lines.Empty();
		}
		INT Exec(const TCHAR* Cmd) { return Interface()->Exec(Cmd, Console); }
		// The body the server received last once it has Count of them.
		std::string ToldOnceThere(size_t Count)
		{
			EXPECT_TRUE(Server->WaitForType(AreaTest::PacketType::CZTellPacket, Count));
			const std::vector<AreaTest::Bytes> Told = ToldAppData();
			// Count is one-based, so the body wanted sits at Count - 1. When the wait ran out, an
			// empty string comes back in place of a read past the end, and the caller's comparison
			// fails too.
			return Told.size() >= Count ? std::string(Told[Count - 1].begin(), Told[Count - 1].end()) : std::string();
		}
		// BATCHSTARTPLAY until it answered (the lobby's messages may still be on their way).
		void BatchStartPlay(const TCHAR* Name)
		{
			// Needs an empty console on entry. With 500 tries and 10 ms between them it gives up
			// after about five seconds, leaving the console empty for the caller's check to
			// report.
			for (INT Try = 0; Try < 500 && !Console.Lines.Num(); Try++)
			{
				EXPECT_EQ(Exec(*FString::Printf(TEXT("BATCHSTARTPLAY %s"), Name)), 1);
				if (!Console.Lines.Num())
					std::this_thread::sleep_for(10ms);
			}
		}
	};

	// The start of each request: two id bytes, taken by explicit length, then four zero bytes
	// before the fields.
	std::string Lobby(const char* IdBytes, const std::string& Fields)
	{
		return std::string(IdBytes, 2) + std::string(4, '\0') + Fields;
	}
	// The count includes the closing zero: "Ann" becomes 04 00 00 00 41 6E 6E 00, and an empty
	// text is 01 00 00 00 00. The count is copied in the machine's byte order, which has to be
	// little-endian to match.
	std::string Text(const std::string& S)
	{
		const uint32_t Count = (uint32_t)S.size() + 1;
		return std::string((const char*)&Count, 4) + S + std::string(1, '\0');
	}
}

TEST_F(LobbyCommands, StartDeleteAndCreateSendTheirRequestsAndFillThePendingRecords)
{
	LogIn();
	// Messages already sent during log-in are the baseline; each ++Told below then stands for
	// exactly one request per command.
	size_t Told = ToldAppData().size();
	EXPECT_EQ(Exec(TEXT("StartPlay Ann")), 1);
	// The last byte is the job-changed flag, 0 here and 1 for STARTPLAYJOBCHANGED. It is built as
	// std::string(1, '\0') because a "\0" literal would append nothing.
	EXPECT_EQ(ToldOnceThere(++Told), Lobby("\xEC\x03", Text("Ann") + std::string(1, '\0')));
	EXPECT_EQ(Exec(TEXT("STARTPLAYJOBCHANGED Ann")), 1);
	EXPECT_EQ(ToldOnceThere(++Told), Lobby("\xEC\x03", Text("Ann") + "\x01"));
	EXPECT_EQ(Exec(TEXT("DELETECHARACTER Bo")), 1);
	EXPECT_EQ(ToldOnceThere(++Told), Lobby("\xEB\x03", Text("Bo")));
	EXPECT_TEXTEQ(GLobbyDeleteCharacter.Name, TEXT("Bo"));

	EXPECT_EQ(Exec(TEXT("CREATECHARACTER Eve TestRace 1 HairShort a b Northhold Mage")), 1);
	// The fields travel in the order of the command's tokens, with the 1 sent as a single byte and
	// the rest as texts.
	EXPECT_EQ(ToldOnceThere(++Told), Lobby("\xEA\x03", Text("Eve") + Text("TestRace") + "\x01" + Text("HairShort")
														 + Text("a") + Text("b") + Text("Northhold") + Text("Mage")));
	EXPECT_TEXTEQ(GLobbyNewCharacter.Name, TEXT("Eve"));
	EXPECT_EQ(GLobbyNewCharacter.Race, FName(TEXT("TestRace")));
	EXPECT_EQ(GLobbyNewCharacter.bIsMale, 1);
	EXPECT_EQ(GLobbyNewCharacter.Hair, FName(TEXT("HairShort")));
	EXPECT_EQ(GLobbyNewCharacter.Castle, FName(TEXT("Northhold")));
	EXPECT_EQ(GLobbyNewCharacter.Job, FName(TEXT("Mage")));
	EXPECT_EQ(GLobbyNewCharacter.PlayLevel, 1);

	// Missing tokens are empty texts, and two blanks make an empty token between them.
	EXPECT_EQ(Exec(TEXT("CREATECHARACTER Fay  0")), 1);
	EXPECT_EQ(ToldOnceThere(++Told), Lobby("\xEA\x03", Text("Fay") + Text("") + std::string(1, '\0') + Text("")
														 + Text("") + Text("") + Text("") + Text("")));
	EXPECT_EQ(GLobbyNewCharacter.Race, NAME_None);
	// Two starts, one delete and two creates make five requests, so index 3 is the create for Eve.
	ASSERT_TRUE(Server->WaitForLobbyRequests(5));
	EXPECT_TRUE(Server->LobbyRequests()[3].Complete) << "the server read every field of the create";
}

TEST_F(LobbyCommands, QuickStartSendsTheCreatedNameOnly)
{
	LogIn();
	EXPECT_EQ(Exec(TEXT("LOBBYQUICKSTART 1")), 1);
	EXPECT_EQ(GLobbyQuickStart, 1);
	GLobbyNewCharacter.Name = TEXT("Ann");
	// Counted before the handler is called, since CBSRepNewAva itself sends the start request.
	const size_t Told = ToldAppData().size();
	const std::unique_ptr<AppData> Reply = ZorLobbyTest::ReplyBody(5002, std::string(1, '\0')).Make();
	Interface()->CBSRepNewAva(Reply.get(), 0);
	// The body ends after the name. StartPlay adds a job-changed byte there and the quick start
	// does not, which is why the server reports no JobChanged value below.
	EXPECT_EQ(ToldOnceThere(Told + 1), ZorTest::Hex("EC 03 00 00 00 00 04 00 00 00 41 6E 6E 00"));
	EXPECT_TEXTEQ(LastText(ZORVANTHA_NetRecv_NewCharacterResult), TEXT("Success"));
	ASSERT_TRUE(Server->WaitForLobbyRequests(1));
	EXPECT_FALSE(Server->LobbyRequests()[0].JobChanged.has_value());

	EXPECT_EQ(Exec(TEXT("LOBBYQUICKSTART 0")), 1);
	EXPECT_EQ(GLobbyQuickStart, 0);
}

TEST_F(LobbyCommands, BatchStartPlayTakesTheListThenStartsPlayForAListedName)
{
	LogIn();
	BatchStartPlay(TEXT("Bo"));
	EXPECT_TRUE(Console.Contains(TEXT("STARTPLAYSUCCESS")));
	EXPECT_EQ(GLobbyCharacterLoaded, 1);
	ASSERT_EQ(GLobby.Characters.Characters.Num(), 2);
	EXPECT_NE(ZORVANTHA::FindActor(FName(TEXT("Ann"))), nullptr) << "the heroes stand in the driver's level";
	ASSERT_TRUE(Server->WaitForLobbyRequests(1));
	EXPECT_EQ(Server->LobbyRequests()[0].Name, "Bo");
	// Unlike the quick start, BATCHSTARTPLAY does send the job-changed byte, with the value 0.
	EXPECT_EQ(Server->LobbyRequests()[0].JobChanged, std::optional<uint8_t>(0));

	// The list is taken: the queue holds nothing more, and nothing is printed.
	Console.Lines.Empty();
	// Exec is called directly: nothing will be printed, so BatchStartPlay would go through all its
	// 500 tries.
	EXPECT_EQ(Exec(TEXT("BATCHSTARTPLAY Bo")), 1);
	EXPECT_EQ(Console.Lines.Num(), 0);
}

TEST_F(LobbyCommands, BatchStartPlayForAnUnlistedNameSendsNothing)
{
	LogIn();
	const size_t Told = ToldAppData().size();
	// The list holds "Bo", so this differs in case alone and shows that the name is compared
	// exactly.
	BatchStartPlay(TEXT("bo"));
	EXPECT_TRUE(Console.Contains(TEXT("STARTPLAYERROR -1")));
	// Gives a wrongly sent request time to reach the server; without the pause the count could
	// match merely because it was read too early.
	std::this_thread::sleep_for(50ms);
	EXPECT_EQ(ToldAppData().size(), Told);
}

TEST_F(LobbyCommands, LobbyStartStartsPlayAndOtherCommandsAreNotTheLobbys)
{
	LogIn();
	GSessionPlaying = 0;
	EXPECT_EQ(Exec(TEXT("LobbyStart")), 1);
	EXPECT_EQ(GSessionPlaying, 1);
	EXPECT_EQ(Exec(TEXT("GETLOBBYPLAYERNUM")), 1) << "the lobby's own queries";
	// No list has been taken in this test, so the number of characters is 0.
	EXPECT_TRUE(Console.Contains(TEXT("0")));
	// Longer words that merely begin with or contain a command, and the empty text, have to come
	// back as 0, not handled.
	for (const TCHAR* Cmd : {TEXT("GOTOLOBBYNOW"), TEXT("StartPlayNow Ann"), TEXT(""), TEXT("Jukeboxes")})
		EXPECT_EQ(Exec(Cmd), 0) << appToUtf8(Cmd);
}
