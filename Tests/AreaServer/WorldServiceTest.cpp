// The world after a start of play: the bind with the character's own record, the activation,
// the occupants, the moves granted and decoded and what follows them; against a raw client, the
// client library and the program.
#include "HandshakeKey.h"
#include "LibraryClient.h"
#include "LobbyMessages.h"
#include "LoginMessages.h"
#include "RawAreaClient.h"
#include "ScriptedServer.h"
#include "ServerProgram.h"
#include "WorldService.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace AreaTest;
using namespace std::chrono_literals;

namespace
{
	// Tests that use this script must expect one after-login packet, then two packets between the
	// start's answer and the bind, and the occupant after the activation. Adding a statement here
	// shifts what each later read returns.
	const char* const WorldScript = "auth-key K-1\n"
									"after-login ZCTellPacket fields w:25801 t:welcome\n"
									"character Kaelen Human male Warrior 12 last 1700000000 equip 8 Sword01 equip 2 Plate\n"
									"character Mira Elf female Archer 3\n"
									"start-position -227584 942848 1.5\n"
									"before-bind ZCTellPacket game-time 8650\n"
									"before-bind ZCTellPacket fields w:25801 t:soon\n"
									"occupant 7001 -227284 942848 3.5 fields w:3401 b:0 t:Wolf\n";

	// The fields of the own record's full form that a character fills, and where its level lies.
	struct OwnHead
	{
		std::string Name, Race, Job, Hair, Castle;
		bool Male = false;
		int32_t Level = 0;
		// Byte offset into the app data, kept so that a test can patch the level in an expected
		// record.
		size_t LevelAt = 0;
	};

	// Walks the record with one running offset, starting after the 16-bit id. Texts vary in
	// length, so even the fields no test looks at must be read in their exact order to find the
	// ones behind them.
	OwnHead ReadOwnHead(const Bytes& body)
	{
		OwnHead head;
		size_t at = 2;
		// Copies four bytes as they lie, which gives the right value on a little-endian host. Past
		// the end it returns 0 but still moves on, so a following text sees a count of 0 and
		// reports a failure.
		auto integer = [&] {
			int32_t value = 0;
			if (at + 4 <= body.size())
				std::memcpy(&value, body.data() + at, 4);
			at += 4;
			return value;
		};
		// A text is a 32-bit count that includes the closing zero, then that many bytes: "Elf" has
		// count 4 and an empty text count 1. A count below 1 or past the end records a failure and
		// consumes nothing but the count.
		auto text = [&] {
			const int32_t count = integer();
			if (count < 1 || at + size_t(count) > body.size())
			{
				ADD_FAILURE() << "bad text at " << at;
				return std::string();
			}
			std::string value(body.begin() + ptrdiff_t(at), body.begin() + ptrdiff_t(at) + count - 1);
			at += size_t(count);
			return value;
		};
		EXPECT_EQ(body.at(0) | body.at(1) << 8, 3003);
		head.Name = text();
		head.Race = text();
		head.Male = body.at(at++) != 0;
		head.Job = text();
		integer(); // grade
		at++; // transformation flag
		for (int i = 0; i < 5; i++)
			text();
		head.Hair = text();
		text();
		text();
		integer(); // alignment
		at += 3; // armed, running, PK
		head.Castle = text();
		integer();
		// Must be taken before the read below moves the offset past the level.
		head.LevelAt = at;
		head.Level = integer();
		return head;
	}

	// Has the script parser build expected app data, by wrapping the statement as an after-login
	// packet and taking the first one parsed. A statement that yields no packet gives empty bytes.
	Bytes ScriptAppData(const std::string& statement)
	{
		ServerScript script;
		std::string error;
		EXPECT_TRUE(ParseServerScript("after-login ZCTellPacket " + statement, script, error)) << error;
		return script.Options.AfterLogin.empty() ? Bytes() : script.Options.AfterLogin[0].AppData;
	}

	// A move payload as the client writes it: id 1, Z, clock, two rotations, predicted, kind, then
	// ground speed and game value, or velocity and jump speed for a jump.
	Bytes ClientPayload(int32_t z, uint8_t kind, size_t size)
	{
		Expected out;
		out.Word(1).Int(z).Int(1234).Zeros(24).Int(0).Int(0).Int(z).Byte(kind);
		// The fields above take 47 bytes. A move needs 8 more (55) and a jump 16 more (63); the
		// rest is zeros. Size is independent of the kind, so tests can ask for a length that does
		// not fit it.
		out.Out.resize(size, 0);
		return out.Out;
	}

	class AreaServerWorld : public ::testing::Test
	{
	protected:
		// Can be called again within a test: the new server is started before the assignment
		// destroys the old one, and the client then joins the new port. A failed ASSERT leaves
		// this helper but not the calling test.
		void Start(const std::string& scriptText)
		{
			std::string error;
			ASSERT_TRUE(Key.Load(ZorWire::TestKeyFile(), error)) << error;
			Server = StartScriptedServer(scriptText);
			ASSERT_TRUE(Server);
			ASSERT_TRUE(Raw.Join(Server->Port(), Key));
		}

		// A missing packet is recorded as a failure and replaced by an empty one, so callers can
		// compare fields without checking first.
		RawPacket Next()
		{
			std::optional<RawPacket> packet = Raw.ReadPacket();
			EXPECT_TRUE(packet);
			return packet.value_or(RawPacket{});
		}

		// The login's answer, the notice, the list and the after-login packets.
		void Login(size_t afterLogin)
		{
			// The argument must equal the script's number of after-login packets. If it is too
			// small, the leftovers are taken for the answer to the next request.
			ASSERT_TRUE(Raw.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-1"})));
			for (size_t i = 0; i < 3 + afterLogin; i++)
				EXPECT_EQ(Next().Type, PacketType::ZCTellPacket);
		}

		// Nothing else came: the heartbeat's answer is next.
		void ExpectNothingMore()
		{
			// Packets arrive in the order they were sent, so anything the server had sent earlier
			// would be read before this answer. That avoids waiting for a timeout to prove
			// silence.
			ASSERT_TRUE(Raw.SendPacket(PacketType::CZHeartBeatPacket));
			const RawPacket next = Next();
			EXPECT_EQ(next.Type, PacketType::ZCTellPacket);
			EXPECT_EQ(next.AppData, (Bytes{0x41, 0x42}));
		}

		// Returns the app data of the first packet after the request. Whatever follows that answer
		// stays unread for the caller.
		Bytes Ask(const Bytes& request)
		{
			EXPECT_TRUE(Raw.SendPacket(PacketType::CZTellPacket, {}, request));
			return Next().AppData;
		}

		AreaTest::HandshakeKey Key;
		// Members are destroyed in reverse order, so the client goes before the server it is
		// connected to.
		std::unique_ptr<AreaTestServer> Server;
		RawAreaClient Raw;
	};
}

TEST_F(AreaServerWorld, AStartOfPlayBindsTheCharactersRecordAndActivatesItThenTheOccupantsCome)
{
	Start(WorldScript);
	Login(1);
	ExpectNothingMore(); // the occupant waits for the world

	EXPECT_EQ(Ask(Request(1004, {"Kaelen"}, 0)), Reply(5004, {0}));
	// The first two bytes are the id 0x0D7A, then the time as 32 bits: 8650 is 0x21CA, so CA 21 00
	// 00.
	EXPECT_EQ(Next().AppData, (Bytes{0x7A, 0x0D, 0xCA, 0x21, 0, 0})) << "the first before-bind packet";
	EXPECT_EQ(Next().AppData, (Bytes{0xC9, 0x64, 5, 0, 0, 0, 's', 'o', 'o', 'n', 0}));

	const RawPacket bind = Next();
	EXPECT_EQ(bind.Type, PacketType::ZCBindOccuPacket);
	EXPECT_EQ(bind.Body, (Bytes{1, 0, 0, 0}));
	const OwnHead head = ReadOwnHead(bind.AppData);
	EXPECT_EQ(head.Name, "Kaelen");
	EXPECT_EQ(head.Race, "Human");
	EXPECT_TRUE(head.Male);
	EXPECT_EQ(head.Job, "Warrior");
	EXPECT_EQ(head.Level, 12);
	// Apart from the level, the record is the full form of the same player with the worn models.
	Bytes expected = ScriptAppData("player-full Kaelen Human male job Warrior worn 2:Plate:0 worn 8:Sword01:0");
	// Equal sizes are required before the write through LevelAt. The statement gives no level, so
	// its low byte is set by hand; 12 fits in one byte. The script equips 8 before 2 while the
	// statement names 2 first, and the bytes must still match.
	ASSERT_EQ(expected.size(), bind.AppData.size());
	expected[head.LevelAt] = 12;
	EXPECT_EQ(bind.AppData, expected);

	const RawPacket activate = Next();
	EXPECT_EQ(activate.Type, PacketType::ZCAvatarActivatePacket);
	EXPECT_EQ(activate.Body, BodyWriter().U32(1).U16(0).I32(-227584).I32(942848).F32(1.5f).Take());
	const RawPacket occupant = Next();
	EXPECT_EQ(occupant.Type, PacketType::ZCNewOccupantPacket);
	EXPECT_EQ(occupant.Body, BodyWriter().U32(7001).I32(-227284).I32(942848).F32(3.5f).Take());
	ExpectNothingMore();
}

TEST_F(AreaServerWorld, ACreatedCharacterEntersWithItsHairCastleAndLevelOne)
{
	Start(WorldScript);
	Login(1);
	EXPECT_EQ(Ask(CreateRequest("Brenna", 0, "Hair03", "Keep", "Mage")), Reply(5002, {0}));
	EXPECT_EQ(Ask(Request(1004, {"Brenna"})), Reply(5004, {0}));
	// These two reads skip the before-bind packets, so the next packet is the bind.
	Next();
	Next();
	const OwnHead head = ReadOwnHead(Next().AppData);
	EXPECT_EQ(head.Name, "Brenna");
	EXPECT_FALSE(head.Male);
	EXPECT_EQ(head.Job, "Mage");
	EXPECT_EQ(head.Hair, "Hair03");
	EXPECT_EQ(head.Castle, "Keep");
	EXPECT_EQ(head.Level, 1);
}

TEST_F(AreaServerWorld, NoWorldWithoutAGoodStartOfAListedCharacter)
{
	// A good answer alone does not open the world: with "start-answer ok" the unlisted name is
	// answered 0, yet neither the before-bind packets nor a bind may follow. The deletion case
	// also checks that the name can no longer be started.
	const struct
	{
		const char* What;
		std::string Script;
		Bytes Request;
		Bytes Answer;
	} Cases[] = {
		{"an unknown name", WorldScript, Request(1004, {"Nobody"}), Reply(5004, {1})},
		{"a scripted failure", std::string(WorldScript) + "start-answer 9\n", Request(1004, {"Kaelen"}), Reply(5004, {9})},
		{"a scripted success of an unlisted name", std::string(WorldScript) + "start-answer ok\n",
			Request(1004, {"Nobody"}), Reply(5004, {0})},
		{"a deleted character", WorldScript, Request(1003, {"Mira"}), Reply(5003, {0})},
	};
	for (const auto& c : Cases)
	{
		SCOPED_TRACE(c.What);
		// Each case gets its own server and connection, so a character deleted in one is back in
		// the list for the next.
		Raw.Close();
		Start(c.Script);
		Login(1);
		EXPECT_EQ(Ask(c.Request), c.Answer);
		// 0xEB is the low byte of 1003 (0x03EB); the start requests, 1004, begin with 0xEC.
		if (c.Request[0] == 0xEB) // after the delete, its start
		{
			EXPECT_EQ(Ask(Request(1004, {"Mira"})), Reply(5004, {1}));
		}
		ExpectNothingMore();
	}
}

TEST(AreaServerMoveRequests, DecodeTheBodyAndAPayloadOfEitherKind)
{
	const Bytes body = BodyWriter().U16(7).I32(-5).I32(900000).F32(0.5f).Take();
	// Body and payload are judged separately. A payload counts when its id is 1 and it is at least
	// as long as its kind needs, 55 bytes for kind 0 and 63 for kind 1; otherwise Kind stays empty
	// and Z is 0. A body one byte short loses its direction, which reads as 0, but keeps the
	// fields before it, and the payload is still decoded.
	const struct
	{
		const char* What;
		Bytes Body;
		Bytes AppData;
		bool Complete;
		std::optional<uint8_t> Kind;
		int32_t Z;
	} Cases[] = {
		{"a move", body, ClientPayload(-40, 0, 55), true, 0, -40},
		{"a jump", body, ClientPayload(300, 1, 63), true, 1, 300},
		{"a move longer than its payload", body, ClientPayload(8, 0, 63), true, 0, 8},
		{"a move a byte short", body, ClientPayload(8, 0, 54), true, std::nullopt, 0},
		{"a jump of a move's length", body, ClientPayload(8, 1, 55), true, std::nullopt, 0},
		{"another kind", body, ClientPayload(8, 2, 63), true, std::nullopt, 0},
		{"another id", body, [] { Bytes p = ClientPayload(8, 0, 55); p[0] = 2; return p; }(), true, std::nullopt, 0},
		{"no payload", body, {}, true, std::nullopt, 0},
		{"a body cut in its direction", Bytes(body.begin(), body.end() - 1), ClientPayload(8, 0, 55), false, 0, 8},
	};
	for (const auto& c : Cases)
	{
		ReceivedPacket packet;
		packet.Session = 3;
		packet.Type = PacketType::CZReqMovePacket;
		packet.Body = c.Body;
		packet.AppData = c.AppData;
		const MoveRequest move = ReadMoveRequest(packet);
		EXPECT_EQ(move.Session, 3) << c.What;
		EXPECT_EQ(move.Sequence, 7) << c.What;
		EXPECT_EQ(move.X, -5) << c.What;
		EXPECT_EQ(move.Y, 900000) << c.What;
		EXPECT_EQ(move.BodyComplete, c.Complete) << c.What;
		EXPECT_EQ(move.Direction, c.Complete ? 0.5f : 0.0f) << c.What;
		EXPECT_EQ(move.Kind, c.Kind) << c.What;
		EXPECT_EQ(move.Z, c.Z) << c.What;
		// The length is reported even when the payload could not be decoded.
		EXPECT_EQ(move.AppDataLength, c.AppData.size()) << c.What;
	}
}

TEST(AreaServerMoveRequests, AnotherPlayersMoveIsTheClientsMovePayload)
{
	Expected expected;
	// The position travels in the predicted fields, with X 181 and Y -250, while Z and clock stay
	// 0. The sizes add up to 2 + 4 + 4 + 24 + 12 + 1 + 8 = 55, the length of a move.
	expected.Word(1).Int(0).Int(0).Zeros(24).Int(181).Int(-250).Int(0).Byte(0).Int(0x44110000).Int(0);
	EXPECT_EQ(RemoteMovePayload(181, -250), expected.Out);
	EXPECT_EQ(expected.Out.size(), MovePayload::MoveSize);
}

namespace
{
	// The client library against the scripted world: its messages as it decodes them.
	class AreaServerWorldClient : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			KelSetHandshakeKeyFile(ZorWire::TestKeyFile().c_str());
			// No after-login or before-bind packets here, so the login gives three messages and
			// the bind comes right after the start's answer. The two statements for count 2 stand
			// apart on purpose: both must play after the second move, in this order.
			const std::string text = "auth-key K-1\n"
									 "character Kaelen Human male Warrior 12\n"
									 "start-position 100 200 0\n"
									 "after-moves 1 occupant 7005 150 250 0 player-near Brenna Human female\n"
									 "after-moves 2 occupant-move 7005 181 250\n"
									 "after-moves 3 occupant-out 7005\n"
									 "after-moves 2 ZCTellPacket game-time 5\n";
			Server = StartScriptedServer(text);
			ASSERT_TRUE(Server);
			ASSERT_TRUE(ConnectLibraryClient(Player, Server->Port()));
		}

		void Tell(const Bytes& bytes) { TellAppData(Player, bytes); }

		// Passes on the library's own result, which is false while the move window is full.
		bool Move(int32_t x, int32_t y, const Bytes& payload)
		{
			AppData data;
			FillAppData(data, payload);
			return Player.MoveReq(Pos(x, y), 0.0f, &data);
		}

		// Returns null after recording a failure when no message comes, so callers assert on the
		// result before using it. A message of the wrong kind is recorded too but still returned.
		MessagePtr Next(ClientMsgType type)
		{
			MessagePtr message = NextMessage(Player);
			if (!message)
				ADD_FAILURE() << "no message of kind " << int(type);
			else
				EXPECT_EQ(message->GetType(), type);
			return message;
		}

		// The cast is unchecked: the message must be non-null and of the kind that was asked for.
		// The reference is good only while the message lives.
		template <class Message>
		const Message& As(const MessagePtr& message)
		{
			return static_cast<const Message&>(*message);
		}

		std::unique_ptr<AreaTestServer> Server;
		Client Player{false};
	};
}

TEST_F(AreaServerWorldClient, GrantsEveryMoveSoTheWindowFreesAndPlaysWhatFollowsTheirCount)
{
	Tell(LoginAppData(1006, {"K-1"}));
	for (int i = 0; i < 3; i++)
		Next(ClientToldType);
	Tell(Request(1004, {"Kaelen"}));
	EXPECT_EQ(Body(As<ClientTold>(Next(ClientToldType)).GetAppData()), Reply(5004, {0}));
	MessagePtr bound = Next(ClientBoundTheAvatarType);
	ASSERT_TRUE(bound);
	EXPECT_EQ(As<ClientBoundTheAvatar>(bound).GetID(), 1u);
	EXPECT_EQ(ReadOwnHead(Body(As<ClientBoundTheAvatar>(bound).GetAppData())).Level, 12);
	MessagePtr active = Next(TheAvatarActivatedType);
	ASSERT_TRUE(active);
	EXPECT_EQ(As<TheAvatarActivated>(active).GetID(), 1u);
	EXPECT_EQ(As<TheAvatarActivated>(active).GetPosition(), Pos(100, 200));

	// With one move in the window, each move goes out only once the one before it is granted.
	Player.SetMoveBound(1);
	// The first call fills the window of one and the second must be refused; reading the grant
	// frees the window for the next use of this lambda. Refused moves must not reach the server,
	// which the count of four and the unbroken sequence numbers at the end confirm.
	auto move = [&](int32_t x, const Bytes& payload) {
		ASSERT_TRUE(Move(x, 200, payload)) << "the window is still full at " << x;
		EXPECT_FALSE(Move(x, 200, payload)) << "a second move waits for the grant";
		MessagePtr granted = Next(TheAvatarMovedType);
		ASSERT_TRUE(granted);
		EXPECT_TRUE(As<TheAvatarMoved>(granted).IsConfirm());
		EXPECT_EQ(As<TheAvatarMoved>(granted).GetPosition(), Pos(x, 200));
	};
	move(110, ClientPayload(10, 0, 55));
	MessagePtr in = Next(ClientNearOccupantMovedInType);
	ASSERT_TRUE(in);
	EXPECT_EQ(As<ClientNearOccupantMovedIn>(in).GetID(), 7005u);
	EXPECT_EQ(Body(As<ClientNearOccupantMovedIn>(in).GetAppData()).at(0), 0x48); // 3400

	move(120, ClientPayload(20, 0, 55));
	MessagePtr moved = Next(NearOccupantMovedType);
	ASSERT_TRUE(moved);
	EXPECT_EQ(As<NearOccupantMoved>(moved).GetID(), 7005u);
	EXPECT_EQ(As<NearOccupantMoved>(moved).GetPosition(), Pos(181, 250));
	EXPECT_EQ(Body(As<NearOccupantMoved>(moved).GetAppData()), RemoteMovePayload(181, 250));
	EXPECT_EQ(Body(As<ClientTold>(Next(ClientToldType)).GetAppData()), (Bytes{0x7A, 0x0D, 5, 0, 0, 0}));

	move(130, ClientPayload(30, 0, 55));
	MessagePtr out = Next(ClientNearOccupantMovedOutType);
	ASSERT_TRUE(out);
	EXPECT_EQ(As<ClientNearOccupantMovedOut>(out).GetID(), 7005u);
	// The script has nothing for a fourth move, so the grant is the only message read. This one is
	// a jump, to show that both kinds are granted.
	move(140, ClientPayload(40, 1, 63));

	// Waiting first makes sure the list fetched next holds the four moves.
	ASSERT_TRUE(Server->WaitForMoveRequests(4));
	const std::vector<MoveRequest> moves = Server->MoveRequests();
	ASSERT_EQ(moves.size(), 4u);
	// For i = 0 this expects sequence 1, X 110 and Z 10; for i = 3 sequence 4, X 140, Z 40 and the
	// jump's kind 1.
	for (size_t i = 0; i < moves.size(); i++)
	{
		EXPECT_EQ(moves[i].Sequence, i + 1);
		EXPECT_EQ(moves[i].X, int32_t(110 + 10 * i));
		EXPECT_EQ(moves[i].Y, 200);
		EXPECT_EQ(moves[i].Z, int32_t(10 + 10 * i));
		EXPECT_EQ(moves[i].Kind, std::optional<uint8_t>(i == 3 ? 1 : 0));
	}
}

TEST(AreaServerWorldScript, ReadsItsStatements)
{
	ServerScript script;
	std::string error;
	ASSERT_TRUE(ParseServerScript("start-position -1 2147483647 -0.5\n"
								  "after-moves 3 occupant-out 9\n"
								  "after-moves 1 HeartBeat\n"
								  "after-moves 3 occupant-move 9 -4 5\n"
								  "before-bind 5143 body 0100000002000000\n",
		script, error))
		<< error;
	const WorldOptions& world = script.Options.World;
	EXPECT_EQ(world.StartX, -1);
	EXPECT_EQ(world.StartY, 2147483647);
	EXPECT_EQ(world.StartDirection, -0.5f);
	ASSERT_EQ(world.BeforeBind.size(), 1u);
	// A type can be given as a number, here 5143, or as a name; the short form HeartBeat below
	// resolves to the client's heartbeat packet.
	EXPECT_EQ(world.BeforeBind[0].Type, PacketType::ZCTellAtPacket);
	// Three statements make two groups. Groups stand in the order their count first appears, 3
	// before 1, and are not sorted; the later statement for 3 joins the group already there.
	ASSERT_EQ(world.AfterMoves.size(), 2u);
	EXPECT_EQ(world.AfterMoves[0].Moves, 3u);
	ASSERT_EQ(world.AfterMoves[0].Packets.size(), 2u) << "the packets of one count keep their order";
	EXPECT_EQ(world.AfterMoves[0].Packets[0].Type, PacketType::ZCDeleteOccupantPacket);
	EXPECT_EQ(world.AfterMoves[0].Packets[0].Body, (Bytes{9, 0, 0, 0}));
	EXPECT_EQ(world.AfterMoves[0].Packets[1].Type, PacketType::ZCNotiMovePacket);
	// The statement takes no direction, so the packet carries 0.
	EXPECT_EQ(world.AfterMoves[0].Packets[1].Body, BodyWriter().U32(9).I32(-4).I32(5).F32(0).Take());
	EXPECT_EQ(world.AfterMoves[1].Moves, 1u);
	EXPECT_EQ(world.AfterMoves[1].Packets.at(0).Type, PacketType::CZHeartBeatPacket);
}

TEST(AreaServerWorldScript, RefusesBadStatementsNamingTheirLine)
{
	// Numbers are tried just past their range: 2147483648 is one more than a signed 32-bit value
	// holds, 4294967296 one more than an unsigned one. Surplus words are refused like missing
	// ones, and nan is refused as a direction.
	const struct
	{
		const char* Line;
		const char* Error;
	} Cases[] = {
		{"start-position 1 2", "start-position takes X Y (32-bit) DIR (radians)"},
		{"start-position 1 2 nan", "start-position takes X Y (32-bit) DIR (radians)"},
		{"start-position 1 2147483648 0", "start-position takes X Y (32-bit) DIR (radians)"},
		{"start-position 1 2 0 4", "start-position takes X Y (32-bit) DIR (radians)"},
		{"before-bind", "packet type expected"},
		{"before-bind ZCTellPacket app 123", "expected app HEX or fields PIECE..."},
		{"after-moves 0 HeartBeat", "after-moves takes N (1 or more)"},
		{"after-moves -1 HeartBeat", "after-moves takes N (1 or more)"},
		{"after-moves 2", "after-moves takes N (1 or more)"},
		{"after-moves 2 Nothing", "packet type expected"},
		{"after-moves 2 occupant 7 1 2", "occupant takes ID"},
		{"after-moves 2 occupant 7 1 2 0 fields w:3401 extra", "field 2 (extra): unknown piece"},
		{"after-moves 2 occupant-move 7 1", "occupant-move takes ID (32-bit unsigned) X Y (32-bit)"},
		{"after-moves 2 occupant-move 7 1 2 3", "occupant-move takes ID (32-bit unsigned) X Y (32-bit)"},
		{"after-moves 2 occupant-move -7 1 2", "occupant-move takes ID (32-bit unsigned) X Y (32-bit)"},
		{"after-moves 2 occupant-out", "occupant-out takes ID (32-bit unsigned)"},
		{"after-moves 2 occupant-out 4294967296", "occupant-out takes ID (32-bit unsigned)"},
	};
	for (const auto& c : Cases)
	{
		ServerScript script;
		std::string error;
		// The comment and the blank line in front show that skipped lines still count, so the bad
		// statement is reported as the third.
		EXPECT_FALSE(ParseServerScript(std::string("# the world\n\n") + c.Line + "\n", script, error)) << c.Line;
		// Searching backwards from position 0 can match only at the start, so this checks the
		// prefix.
		EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << c.Line << ": " << error;
		EXPECT_NE(error.find(c.Error), std::string::npos) << c.Line << ": " << error;
	}
}

TEST(ZorAreaServerProgram, LogsEachMoveAndThePacketsOfTheWorld)
{
	// Runs the server as a program of its own and reads its log. The last statement lets the test
	// end it: the heartbeat sent after the final read makes the program exit.
	ServerProgram program("auth-key K-1\n"
						  "character Kaelen Human male Warrior 12\n"
						  "start-position 100 200 0\n"
						  "occupant 7001 1 2 0 fields w:3401\n"
						  "after-moves 2 occupant-out 7001\n"
						  "on 30001 exit\n");
	RawAreaClient client;
	ASSERT_TRUE(program.ConnectClient(client));
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, LoginAppData(1006, {"K-1"})));
	for (int i = 0; i < 3; i++)
		ASSERT_TRUE(client.ReadPacket());
	ASSERT_TRUE(client.SendPacket(PacketType::CZTellPacket, {}, Request(1004, {"Kaelen"})));
	// The start's answer, the bind, the activation and the occupant, read here so that the next
	// packet is the first grant.
	for (int i = 0; i < 4; i++)
		ASSERT_TRUE(client.ReadPacket());
	for (uint16_t sequence : {1, 2})
	{
		ASSERT_TRUE(client.SendPacket(PacketType::CZReqMovePacket,
			BodyWriter().U16(sequence).I32(100 + sequence).I32(-7).F32(0).Take(), ClientPayload(0, 0, 55)));
		ASSERT_EQ(client.ReadPacket()->Type, PacketType::ZCMoveGrantPacket);
	}
	// Comes after the second grant, because the script ties it to a count of two moves.
	ASSERT_EQ(client.ReadPacket()->Type, PacketType::ZCDeleteOccupantPacket);
	ASSERT_TRUE(client.SendPacket(PacketType::CZHeartBeatPacket));

	std::vector<std::string> lines;
	// Lines keep their newline, so an empty string means the end of the output and not a blank
	// line. The loop therefore runs until the program has closed its output.
	for (std::string line; !(line = program.Line()).empty();)
		if (line.find(": sent ") != std::string::npos || line.find(": move ") != std::string::npos)
			lines.push_back(line);
	// Move lines show sequence, X and Y. Grants and the login's packets are not among the expected
	// lines, so logging them as sent would break this test.
	EXPECT_EQ(lines, (std::vector<std::string>{
						 "session 0: sent 5124 ZCBindOccuPacket\n",
						 "session 0: sent 5127 ZCAvatarActivatePacket\n",
						 "session 0: sent 5137 ZCNewOccupantPacket\n",
						 "session 0: move 1 101 -7\n",
						 "session 0: move 2 102 -7\n",
						 "session 0: sent 5136 ZCDeleteOccupantPacket\n",
					 }));
	EXPECT_EQ(program.WaitExit(5s), 0);
}
