// The lobby after a login against a raw client: the character list in the layout the client
// reads, the answers to create, delete and start play, the scripted answers and the log line.
#include "HandshakeKey.h"
#include "LobbyMessages.h"
#include "LoginMessages.h"
#include "RawAreaClient.h"
#include "ScriptedServer.h"
#include "ServerProgram.h"
#include "ServerScript.h"
#include "Wire/TestKey.h"

#include <gtest/gtest.h>

using namespace AreaTest;
using namespace std::chrono_literals;

namespace
{
	// Name, race, sex, job and level are required; last and equip are optional. The second name is
	// in hex and spells Mira-2. Place 8 is scripted before place 2 on purpose, so the list test
	// can tell place order from script order.
	const char* const Characters = "auth-key K-1\n"
								   "character Kaelen Human male Warrior 12 last 1700000000 equip 8 Sword01 equip 2 Plate\n"
								   "character hex:4d6972612d32 Elf female Archer 3\n";

	// Fixture for one scripted server and one main client. The order is Start, Connect, then
	// Login, as each step uses what the one before set up. Connect, Login and Next take the client
	// as an argument so that a test can open further sessions, while Ask works on the member
	// Client alone.
	class AreaServerLobby : public ::testing::Test
	{
	protected:
		// Loads the key that Connect needs for the handshake and brings the server up. A second
		// call puts a new server in place of the old one, so clients of the old one cannot be used
		// further. A failed assertion here leaves only this helper, not the calling test.
		void Start(const std::string& scriptText)
		{
			std::string error;
			ASSERT_TRUE(Key.Load(ZorWire::TestKeyFile(), error)) << error;
			Server = StartScriptedServer(scriptText);
			ASSERT_TRUE(Server);
		}

		void Connect(RawAreaClient& client)
		{
			ASSERT_TRUE(client.Connect(Server->Port()));
			ASSERT_TRUE(client.Handshake(Key));
			ASSERT_TRUE(client.SendPacket(PacketType::CZNewClientPacket));
			ASSERT_EQ(client.ReadPacket()->Type, PacketType::ZCConnectOKPacket);
		}

		// Logs in with the key form and gives the app data of the notice and the list.
		std::pair<Bytes, Bytes> Login(RawAreaClient& client)
		{
			// The script must name auth-key K-1. The reply expected below is result 0, then the
			// count 9 for the eight letters of Test Set and their closing zero, then the id 1 as
			// int32 and a developer byte of 0: the defaults of a key without a server-set.
			EXPECT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-1"})));
			EXPECT_EQ(Next(client), LoginReply(Bytes{0, 9, 0, 0, 0, 'T', 'e', 's', 't', ' ', 'S', 'e', 't', 0, 1, 0, 0, 0, 0}));
			// The notice is read into a variable first because it comes before the list on the
			// stream.
			Bytes notice = Next(client);
			return {notice, Next(client)};
		}

		// Takes one packet off the stream. Without a packet it records a failure and gives empty
		// bytes, so the caller's comparison fails as well instead of reading a missing value. A
		// packet of another type is a failure too, but its app data is still returned.
		Bytes Next(RawAreaClient& client)
		{
			const std::optional<RawPacket> packet = client.ReadPacket();
			EXPECT_TRUE(packet);
			if (!packet)
				return {};
			EXPECT_EQ(packet->Type, PacketType::ZCTellPacket);
			return packet->AppData;
		}

		// The answer; a start of play of a listed character brings the bind and the activation
		// after it (the world tests look at those).
		Bytes Ask(const Bytes& request)
		{
			EXPECT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, request));
			Bytes answer = Next(Client);
			// Only the success code 0 brings the two further packets. They are taken off here, or
			// the next Ask would read the bind as its answer. A scripted code such as 9 does not
			// match and nothing more is awaited.
			if (answer == Reply(5004, {0}))
			{
				EXPECT_EQ(Client.ReadPacket()->Type, PacketType::ZCBindOccuPacket);
				EXPECT_EQ(Client.ReadPacket()->Type, PacketType::ZCAvatarActivatePacket);
			}
			return answer;
		}

		HandshakeKey Key;
		std::unique_ptr<AreaTestServer> Server;
		RawAreaClient Client;
	};
}

TEST_F(AreaServerLobby, SendsTheNoticeAndTheScriptedCharactersAfterALogin)
{
	Start(Characters);
	Connect(Client);
	const auto [notice, list] = Login(Client);
	// 0xB9, 0x0B is 3001 with the low byte first; the notice is that id alone.
	EXPECT_EQ(notice, (Bytes{0xB9, 0x0B}));

	Expected expected;
	// Message id 3002, then the number of characters in one byte.
	expected.Word(3002).Byte(2);
	CharacterHead(expected, "Kaelen", "Human", true, "Warrior", 1700000000, 12);
	// Places 0 to 24 in order, whatever order the script named them in.
	expected.Byte(0).Byte(0).Byte(1).Equip("Plate");
	// Each empty place is a single 0 byte: places 0 and 1 above, 3 to 7 here and 9 to 24 below,
	// which with the two worn models makes 25.
	for (int place = 3; place < 8; place++)
		expected.Byte(0);
	expected.Byte(1).Equip("Sword01");
	for (int place = 9; place < 25; place++)
		expected.Byte(0);
	expected.Byte(0); // no job change
	// Without a last statement the time is 0. The 26 zeros are the 25 empty places and the
	// job-change byte.
	CharacterHead(expected, "Mira-2", "Elf", false, "Archer", 0, 3).Zeros(25 + 1);
	EXPECT_EQ(list, expected.Out);
}

TEST_F(AreaServerLobby, ALobbyWithoutCharactersListsNoneAndAFailedLoginOpensNoLobby)
{
	// The start-answer line is what opens a lobby here, as the script lists no character. K-2 is a
	// known key whose login is answered with code 16.
	Start("auth-key K-1\nauth-key K-2 code 16\nstart-answer ok\n");
	Connect(Client);
	// Id 3002 and a count of 0: an empty list is still sent.
	EXPECT_EQ(Login(Client).second, (Bytes{0xBA, 0x0B, 0}));

	RawAreaClient refused;
	Connect(refused);
	ASSERT_TRUE(refused.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-2"})));
	EXPECT_EQ(Next(refused), LoginReply(Bytes{1, 16}));
	// Neither a list nor an answer to a request: the heartbeat's answer comes next.
	ASSERT_TRUE(refused.SendPacket(PacketType::CZTellPacket, {}, Request(1004, {"Kaelen"})));
	ASSERT_TRUE(refused.SendPacket(PacketType::CZHeartBeatPacket));
	// Packets come in order, so reading the heartbeat's AB here proves that nothing was sent
	// between the refusal and it.
	EXPECT_EQ(Next(refused), (Bytes{0x41, 0x42}));
}

TEST_F(AreaServerLobby, NoLobbyUnlessTheScriptHasOne)
{
	// A key alone lets the login succeed but names neither a character nor a lobby answer.
	Start("auth-key K-1\n");
	Connect(Client);
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-1"})));
	// Takes the login reply only. Had a notice or a list followed, the read after the heartbeat
	// would find it in place of AB.
	Next(Client);
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, Request(1003, {"Kaelen"})));
	ASSERT_TRUE(Client.SendPacket(PacketType::CZHeartBeatPacket));
	EXPECT_EQ(Next(Client), (Bytes{0x41, 0x42}));
	// Without a lobby the request is not even recorded.
	EXPECT_TRUE(Server->LobbyRequests().empty());
}

TEST_F(AreaServerLobby, RequestsBeforeALoginAreNotAnswered)
{
	Start(Characters);
	Connect(Client);
	// Kaelen is in the script and would start after a login, so the silence comes from the missing
	// login and not from the name.
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, Request(1004, {"Kaelen"}, 0)));
	ASSERT_TRUE(Client.SendPacket(PacketType::CZHeartBeatPacket));
	EXPECT_EQ(Next(Client), (Bytes{0x41, 0x42}));
}

TEST_F(AreaServerLobby, AnswersEachRequestAgainstTheSessionsCharacters)
{
	Start(Characters);
	Connect(Client);
	Login(Client);
	// A refused create carries 1 and then a reason code, such as 14 or 44. Delete and start have
	// no separate reason: their single byte is the result itself.
	const Bytes Created = Reply(5002, {0});
	const Bytes Taken = Reply(5002, {1, 14});
	const Bytes NotPlain = Reply(5002, {1, 44});
	const Bytes Deleted = Reply(5003, {0});
	const Bytes NotDeleted = Reply(5003, {1});
	const Bytes Started = Reply(5004, {0});
	const Bytes NotStarted = Reply(5004, {1});
	// The rows run in order on one session and build on each other: Brenna is created in row 6,
	// counting from 0, so row 7 finds the name taken and row 8 can start it. Kaelen is deleted in
	// row 12, fails in rows 13 and 14 and is created anew in row 15. The record checks below use
	// the same row numbers, so a row put in or moved shifts them.
	const struct
	{
		const char* What;
		Bytes Request;
		Bytes Answer;
	} Cases[] = {
		{"a listed name is taken", CreateRequest("Kaelen"), Taken},
		{"names compare exactly", CreateRequest("kaelen"), Created},
		{"a blank", CreateRequest("Bad Name"), NotPlain},
		{"a dash", CreateRequest("Ka-1"), NotPlain},
		{"the empty name", CreateRequest(""), NotPlain},
		{"a byte above ASCII", CreateRequest("K\xE9n"), NotPlain},
		{"a new plain name", CreateRequest("Brenna", 0), Created},
		{"the created name is listed", CreateRequest("Brenna"), Taken},
		{"start the created one, with the byte", Request(1004, {"Brenna"}, 0), Started},
		{"start with the job-changed byte", Request(1004, {"Mira-2"}, 1), Started},
		{"start with the name only", Request(1004, {"Kaelen"}), Started},
		{"start an unknown name", Request(1004, {"Nobody"}, 0), NotStarted},
		{"delete a listed name", Request(1003, {"Kaelen"}), Deleted},
		{"a deleted name no longer starts", Request(1004, {"Kaelen"}), NotStarted},
		{"nor deletes", Request(1003, {"Kaelen"}), NotDeleted},
		{"and is free again", CreateRequest("Kaelen"), Created},
		{"a text running past the end", Bytes{0xEB, 0x03, 0, 0, 0, 0, 9, 0, 0, 0, 'K'}, NotDeleted},
		{"a create cut after its name", Request(1002, {"Tomas"}), Reply(5002, {1, 1})},
		{"a header cut short", Bytes{0xEC, 0x03, 0}, NotStarted},
	};
	for (const auto& c : Cases)
		EXPECT_EQ(Ask(c.Request), c.Answer) << c.What;

	// The records: what each request read, and the code it got.
	const std::vector<AreaTest::LobbyRequest> requests = Server->LobbyRequests();
	// Malformed requests are recorded too, so there is one record for each row. This has to hold
	// before the records are indexed.
	ASSERT_EQ(requests.size(), std::size(Cases));
	EXPECT_EQ(requests[6].Created.Name, "Brenna");
	EXPECT_EQ(requests[6].Created.Job, "Mage");
	EXPECT_FALSE(requests[6].Created.Male);
	EXPECT_EQ(requests[0].Result, 14);
	// A sent byte of 0 and a missing byte must stay distinct: row 8 sends 0, row 9 sends 1 and row
	// 10 ends after the name.
	EXPECT_EQ(requests[8].JobChanged, std::optional<uint8_t>(0));
	EXPECT_EQ(requests[9].JobChanged, std::optional<uint8_t>(1));
	EXPECT_EQ(requests[10].JobChanged, std::nullopt);
	// Row 16 claims a text of 9 bytes and brings one.
	EXPECT_FALSE(requests[16].Complete);

	// A new session starts from the script's characters; this one's changes went with it.
	RawAreaClient second;
	Connect(second);
	Expected expected;
	expected.Word(3002).Byte(2);
	const Bytes list = Login(second).second;
	// Makes sure there are at least three bytes to slice, and that characters follow the count.
	ASSERT_GT(list.size(), 20u);
	EXPECT_EQ(Bytes(list.begin(), list.begin() + 3), expected.Out);

	// The first session's list now ends with the created characters, in the order they came.
	ASSERT_TRUE(Client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-1"})));
	// Skips the login reply and the notice; the list is the third packet.
	Next(Client);
	Next(Client);
	Expected created;
	// Two scripted characters less the deleted Kaelen, plus the three created ones, makes four.
	// The new Kaelen stands last, not in its old place, and has level 1 and the job Mage from its
	// create request.
	created.Word(3002).Byte(4);
	CharacterHead(created, "Mira-2", "Elf", false, "Archer", 0, 3).Zeros(26);
	CharacterHead(created, "kaelen", "Human", true, "Mage", 0, 1, "Hair02", "Keep").Zeros(26);
	CharacterHead(created, "Brenna", "Human", false, "Mage", 0, 1, "Hair02", "Keep").Zeros(26);
	CharacterHead(created, "Kaelen", "Human", true, "Mage", 0, 1, "Hair02", "Keep").Zeros(26);
	EXPECT_EQ(Next(Client), created.Out) << "a login lists the session's characters anew";
}

TEST_F(AreaServerLobby, ScriptedAnswersReplaceTheDecidedOnes)
{
	// Each scripted answer is chosen to differ from what the server would decide for the request
	// that follows.
	Start(std::string(Characters) + "create-answer 31\ndelete-answer ok\nstart-answer 9\n");
	Connect(Client);
	Login(Client);
	EXPECT_EQ(Ask(CreateRequest("Brenna")), Reply(5002, {1, 31})) << "a plain new name";
	EXPECT_EQ(Ask(Request(1003, {"Nobody"})), Reply(5003, {0})) << "an unknown name";
	EXPECT_EQ(Ask(Request(1004, {"Kaelen"}, 0)), Reply(5004, {9})) << "a listed name";
	EXPECT_EQ(Ask(Request(1003, {"Kaelen"})), Reply(5003, {0}));
	EXPECT_EQ(Ask(Request(1004, {"Kaelen"})), Reply(5004, {9})) << "deleted, and still the scripted code";

	// ok creates the character, once, even for a name that is no plain word or is listed.
	Start(std::string(Characters) + "create-answer ok\n");
	// Start has replaced the server that Client was joined to, so this part needs a client of its
	// own.
	RawAreaClient other;
	Connect(other);
	Login(other);
	for (const char* name : {"Bad Name", "Bad Name", "Kaelen"})
	{
		// Sent by hand because Ask works on the member Client.
		ASSERT_TRUE(other.SendPacket(PacketType::CZTellPacket, {}, CreateRequest(name)));
		EXPECT_EQ(Next(other), Reply(5002, {0})) << name;
	}
	ASSERT_TRUE(other.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-1"})));
	Next(other);
	Next(other);
	// Byte 2 is the count, after the two bytes of the id. The second Bad Name and the listed
	// Kaelen were answered with 0 but added nothing.
	EXPECT_EQ(Next(other)[2], 3) << "Kaelen, Mira-2 and one Bad Name";
}

TEST(AreaServerLobbyScript, RefusesBadStatementsWithTheirReason)
{
	// The numbers sit just outside their ranges: level 2147483648 is one above the largest signed
	// 32-bit value, place 25 is one above the last place, and the codes 0 and 256 lie on either
	// side of 1 to 255. hex:4 is half a byte.
	const ScriptRefusal Cases[] = {
		{"character Kaelen Human", "character takes NAME RACE male|female JOB LEVEL"},
		{"character Kaelen Human man Warrior 1", "character takes NAME RACE male|female JOB LEVEL"},
		{"character Kaelen Human male Warrior twelve", "character takes NAME RACE male|female JOB LEVEL"},
		{"character Kaelen Human male Warrior 2147483648", "character takes NAME RACE male|female JOB LEVEL"},
		{"character hex:4 Human male Warrior 1", "character takes NAME RACE male|female JOB LEVEL"},
		{"character Kaelen Human male Warrior 1 equip 25 Sword01", "expected last T (once, signed 32-bit) or equip"},
		{"character Kaelen Human male Warrior 1 equip 3", "expected last T (once, signed 32-bit) or equip"},
		{"character Kaelen Human male Warrior 1 last 1 last 2", "expected last T (once, signed 32-bit) or equip"},
		{"character Kaelen Human male Warrior 1 wears Helm", "or equip PLACE (0 to 24) MODEL at wears"},
		{"character Kaelen Human male Warrior 1 equip 3 A equip 3 B", "character wears place 3 twice"},
		{"character Kaelen Human male Warrior 1\ncharacter Kaelen Elf female Archer 2", "line 2: character Kaelen is listed twice"},
		{"create-answer 0", "create-answer takes ok or a code from 1 to 255"},
		{"delete-answer 256", "delete-answer takes ok or a code from 1 to 255"},
		{"start-answer", "start-answer takes ok or a code from 1 to 255"},
		{"start-answer ok 3", "start-answer takes ok or a code from 1 to 255"},
	};
	ExpectRefused(Cases);

	std::string many;
	for (int i = 0; i < 128; i++)
		many += "character C" + std::to_string(i) + " Human male Warrior 1\n";
	ServerScript script;
	std::string error;
	EXPECT_FALSE(ParseServerScript(many, script, error));
	EXPECT_EQ(error, "line 128: at most 127 characters");
}

TEST(ZorAreaServerProgram, LogsEachLobbyRequestWithItsResult)
{
	// The heartbeat, message 30001, ends the program, which also brings the reading of its output
	// to an end.
	ServerProgram program(std::string(Characters) + "on 30001 exit\n");
	RawAreaClient client;
	ASSERT_TRUE(program.ConnectClient(client));
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-1"})));
	// The login reply, the notice and the list.
	for (int i = 0; i < 3; i++)
		ASSERT_TRUE(client.ReadPacket());
	for (const Bytes& request : {CreateRequest("Kaelen"), CreateRequest("Bad\nName"), Request(1003, {"Mira-2"}),
			 Request(1004, {"Kaelen"}, 0)})
	{
		ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, request));
		// One answer is read for each request. The start of play is last in the list, so the
		// packets that follow its answer cannot be mistaken for another answer.
		ASSERT_TRUE(client.ReadPacket());
	}
	ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));

	std::vector<std::string> lobbyLines;
	// Reads until an empty line marks the end of the output, and keeps the lobby lines only.
	for (std::string line; !(line = program.Line()).empty();)
		if (line.find(": lobby ") != std::string::npos)
			lobbyLines.push_back(line);
	// Names that are not plain words are logged in hex, so the line break in Bad\nName (the byte
	// 0a) cannot split a log line. The dash puts Mira-2 in hex as well.
	EXPECT_EQ(lobbyLines, (std::vector<std::string>{
							  "session 0: lobby 1002 Kaelen result 14\n",
							  "session 0: lobby 1002 hex:4261640a4e616d65 result 44\n",
							  "session 0: lobby 1003 hex:4d6972612d32 result 0\n",
							  "session 0: lobby 1004 Kaelen result 0\n",
						  }));
	EXPECT_EQ(program.WaitExit(5s), 0);
}
