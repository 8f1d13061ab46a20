// The own pawn's moves (payload bytes, intervals, immediate sends, the clock
// after many hours) and other players' moves applied to their pawns.
#include "NetTestSupport.h"
#include "AreaTestServer.h"
#include "Support/WorldFixture.h"
#include "KelClient.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace
{
	using AreaTest::Bytes;

	// Writes the lowest byte first: 1000, which is 0x3E8, becomes E8 03 00 00. The shift works on
	// the unsigned value, so -1 gives four FF bytes.
	void PutInt(Bytes& Out, INT Value)
	{
		for (INT i = 0; i < 4; i++)
			Out.push_back(BYTE((DWORD)Value >> (8 * i)));
	}
	// The float's bit pattern is written, not its rounded value, so comparisons of payloads are
	// exact to the bit.
	void PutFloat(Bytes& Out, FLOAT Value)
	{
		PutInt(Out, std::bit_cast<INT>(Value));
	}

	// A payload as the wire carries it, built by hand.
	Bytes Payload(INT Z, DWORD Clock, FRotator R, FVector Predicted, BYTE Kind, std::initializer_list<FLOAT> Tail)
	{
		// Offsets that the tests below rely on: the id at 0, Z at 2, the clock at 6, six rotation
		// ints from 10, the predicted position at 34, 38 and 42, the kind at 46 and the tail from
		// 47. Two floats in the tail make 47 + 8 = 55 bytes, four make 63.
		Bytes Out{1, 0};
		PutInt(Out, Z);
		PutInt(Out, (INT)Clock);
		for (INT V : {R.Pitch, R.Yaw, R.Roll, 0, 0, 0})
			PutInt(Out, V);
		// The plain cast needs values within the range of INT, so the test of saturation reads
		// single fields instead of comparing with a payload built here.
		for (FLOAT V : {Predicted.X, Predicted.Y, Predicted.Z})
			PutInt(Out, (INT)V);
		Out.push_back(Kind);
		for (FLOAT V : Tail)
			PutFloat(Out, V);
		return Out;
	}

	AppData MakeAppData(const Bytes& Body)
	{
		AppData Data;
		Data.SetSize((uint32_t)Body.size());
		// An empty vector's data() may be null, which memcpy must not be given even for zero
		// bytes.
		if (!Body.empty())
			std::memcpy(Data.GetBody(), Body.data(), Body.size());
		return Data;
	}

	// Reads the lowest byte first, the reverse of PutInt. Nothing checks the size, so B must hold
	// at least Off + 4 bytes.
	INT ReadI32(const Bytes& B, size_t Off)
	{
		DWORD V = 0;
		for (INT i = 0; i < 4; i++)
			V |= DWORD(B[Off + i]) << (8 * i);
		return (INT)V;
	}
}

// The own pawn, possessed by the player controller, and a movement manager
// without a Client: a send shows as LastSendTime moving on.
class FOwnMoveTest : public FWorldTest
{
protected:
	APawn* Pawn = nullptr;
	// Holds plain pointers to the pawn and, in the wire tests, to the client, so it has to be
	// destroyed before either of them.
	std::unique_ptr<MoveManager> Manager;
	FFakeClock Clock;
	std::unique_ptr<TScopedInstall<FClock>> ClockGuard;

	void SetUp() override
	{
		FWorldTest::SetUp();
		// The fake clock is installed before the manager exists. It is separate from
		// Manager->Time, which the tests move on through Tick.
		ClockGuard = std::make_unique<TScopedInstall<FClock>>(&appSetClock, &Clock);
		Pawn = Spawn<APawn>();
		Controller->Possess(Pawn);
		Pawn->Location = FVector(1000.f, 2000.f, 300.f);
		Manager = std::make_unique<MoveManager>(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, nullptr);
		Manager->Pawn = Pawn;
	}
	void TearDown() override
	{
		// Undoes SetUp in reverse: the manager goes while its pawn is still there, and the clock
		// is put back before the world closes.
		Manager.reset();
		ClockGuard.reset();
		FWorldTest::TearDown();
	}

	// Runs Frames frames of Step seconds, moving the pawn by Walk each frame; the
	// times (Manager->Time) at which a move went out.
	std::vector<DOUBLE> Run(INT Frames, FLOAT Step, FVector Walk = FVector(0.f, 0.f, 0.f))
	{
		// The pawn is moved before the tick, so the manager sees the new place in the same frame.
		// A send is recognised by a changed LastSendTime, hence at most one is counted for each
		// frame.
		std::vector<DOUBLE> Sent;
		for (INT i = 0; i < Frames; i++)
		{
			Pawn->Location += Walk;
			const DOUBLE Before = Manager->LastSendTime;
			Manager->Tick(Step);
			if (Manager->LastSendTime != Before)
				Sent.push_back(Manager->Time);
		}
		return Sent;
	}
	// Every gap between two sends is more than Interval and at most a frame more.
	static void ExpectGaps(const std::vector<DOUBLE>& Times, DOUBLE Interval, DOUBLE Step)
	{
		// A list with fewer than two times passes without a check, which is why callers first
		// assert a minimum size. With frames of 0.05 s and an interval of 0.3 s, a gap may reach
		// 0.35 s; the 1e-6 allows for rounding in the sums.
		for (size_t i = 1; i < Times.size(); i++)
		{
			EXPECT_GT(Times[i] - Times[i - 1], Interval) << i;
			EXPECT_LE(Times[i] - Times[i - 1], Interval + Step + 1e-6) << i;
		}
	}
};

TEST_F(FOwnMoveTest, MakeMoveStateSamplesThePawnAndPredictsAlongTheDestination)
{
	Pawn->Rotation = FRotator(1, 2, 3);
	Pawn->Velocity = FVector(4.f, 5.f, 6.f);
	Pawn->JumpZ = 500.f;
	Pawn->GroundSpeed = 600.f;
	// A Destination of all zeros counts as none, so the prediction stays at the pawn's own
	// location.
	Controller->Destination = FVector(0.f, 0.f, 0.f);
	FMoveState State = MakeMoveState(Pawn);
	EXPECT_EQ(State.Predicted, Pawn->Location); // no destination
	EXPECT_EQ(State.Rotation, FRotator(1, 2, 3));
	EXPECT_EQ(State.Rotation2, FRotator());
	EXPECT_EQ(State.Velocity, FVector(4.f, 5.f, 6.f));
	EXPECT_FLOAT_EQ(State.JumpZ, 500.f);
	EXPECT_FLOAT_EQ(State.GameValue, 0.f);

	// The destination gives the direction only, not a limit: it lies 10 units away, yet the
	// predicted X is 1000 + 0.3 * 0.6 * 600 = 1108, well beyond it.
	Controller->Destination = Pawn->Location + FVector(10.f, 0.f, 0.f);
	State = MakeMoveState(Pawn);
	EXPECT_FLOAT_EQ(State.Predicted.X, 1000.f + 0.3f * 0.6f * 600.f);
	EXPECT_FLOAT_EQ(State.Predicted.Y, 2000.f);
}

TEST_F(FOwnMoveTest, AMovingPawnSendsEveryThreeTenthsAStandingOneEveryNineTenths)
{
	// 0.05 s frames: the first send comes once more than the interval has passed.
	const std::vector<DOUBLE> Moving = Run(40, 0.05f, FVector(5.f, 0.f, 0.f));
	// 40 frames make 2 s, and with gaps of at most 0.35 s that leaves room for five sends.
	ASSERT_GE(Moving.size(), 5u);
	ExpectGaps(Moving, 0.3, 0.05);
	EXPECT_FLOAT_EQ(Manager->Interval, 0.3f);

	// The pawn stops here. The gap between the last moving send and the first standing one is in
	// neither list, so the change of interval is not itself measured.
	const std::vector<DOUBLE> Standing = Run(100, 0.05f);
	ASSERT_GE(Standing.size(), 3u);
	ExpectGaps(Standing, 0.9, 0.05);
	EXPECT_FLOAT_EQ(Manager->Interval, 0.9f);
}

TEST_F(FOwnMoveTest, TheMovementFlagTriplesTheIntervalOfAMovingPawn)
{
	// A moving pawn with this flag keeps the 0.9 s of a standing one: 80 frames are 4 s, enough
	// for at least three sends.
	Controller->MoveFlags = 1;
	const std::vector<DOUBLE> Sent = Run(80, 0.05f, FVector(5.f, 0.f, 0.f));
	ASSERT_GE(Sent.size(), 3u);
	ExpectGaps(Sent, 0.9, 0.05);
	Controller->MoveFlags = 2; // another bit does nothing
	// One frame is enough, since the interval is worked out anew in the tick and not only at a
	// send.
	Run(1, 0.05f, FVector(5.f, 0.f, 0.f));
	EXPECT_FLOAT_EQ(Manager->Interval, 0.3f);
}

TEST_F(FOwnMoveTest, TheRingBetweenTheSpecialBoxesSendsFiveTimesLessOftenWhileTheEventIsOn)
{
	// The event switch lives on the engine object, so the level needs one for this test.
	UGameEngine* Engine = (UGameEngine*)UObject::StaticConstructObject(UGameEngine::StaticClass());
	Level->Engine = Engine;
	struct
	{
		FVector Where;
		INT bEvent;
		FLOAT Interval;
	} Cases[] = {
		{FVector(-297000.f, 846000.f, 0.f), 1, 1.5f}, // the ring
		{FVector(-294000.f, 850000.f, 0.f), 1, 0.3f}, // the inner box
		{FVector(-297000.f, 846000.f, 0.f), 0, 0.3f}, // event off
		{FVector(-297820.f, 846000.f, 0.f), 1, 0.3f}, // on the outer bound
	};
	// The cases share one manager. Resetting LastSent makes the pawn differ from what was last
	// sent, so it counts as moving, and a tick of zero seconds works out the interval without time
	// passing. In the ring 0.3 s becomes 5 * 0.3 = 1.5 s; a pawn exactly on the outer bound is not
	// in the ring.
	for (const auto& Case : Cases)
	{
		Engine->SpecialEvent = Case.bEvent;
		Pawn->Location = Case.Where;
		Manager->LastSent = FMoveState(); // moving
		Manager->Tick(0.f);
		EXPECT_FLOAT_EQ(Manager->Interval, Case.Interval) << Case.Where.X << " " << Case.bEvent;
	}
	// The level lets go of the engine before it is deleted, so that the fixture's shutdown finds
	// no dangling pointer.
	Level->Engine = nullptr;
	delete Engine;
}

TEST_F(FOwnMoveTest, ADifferenceEqualToTheIntervalDoesNotSendTheNextFrameDoes)
{
	// A place other than the default LastSent makes the pawn a moving one, with an interval of 0.3
	// s. The elapsed time must exceed the interval: 0.3 does not send, 0.301 does.
	Pawn->Location = FVector(1.f, 2.f, 3.f);
	Manager->Tick(0.3f);
	EXPECT_EQ(Manager->LastSendTime, 0.0);
	Manager->Tick(0.001f);
	EXPECT_GT(Manager->LastSendTime, 0.0);
}

// Without a pawn even the manager's time stands still, so a pawn that comes later does not find an
// interval already used up.
TEST_F(FOwnMoveTest, NoPawnNoTimeAndNoSend)
{
	Manager->Pawn = nullptr;
	Manager->Tick(5.f);
	Manager->SendNow(MOVE_Jump);
	EXPECT_EQ(Manager->Time, 0.0);
	EXPECT_EQ(Manager->LastSendTime, 0.0);
}

TEST_F(FOwnMoveTest, AnImmediateSendRestartsTheInterval)
{
	// Five frames are 0.25 s, short of the 0.3 s interval, so the immediate send is the first one.
	Run(5, 0.05f, FVector(5.f, 0.f, 0.f));
	Manager->SendNow(MOVE_Walk);
	EXPECT_EQ(Manager->LastSendTime, Manager->Time);
	EXPECT_EQ(Manager->LastSent.Location, Pawn->Location);
	// Standing right after: nothing goes out for 0.9 s.
	const std::vector<DOUBLE> Sent = Run(17, 0.05f);
	// 17 frames are 0.85 s. Had the interval not restarted at the immediate send, the 0.25 s from
	// before would bring this to 1.1 s and a move would have gone out.
	EXPECT_TRUE(Sent.empty());
}

TEST_F(FOwnMoveTest, TheClockStillCountsFramesAfterDaysOfPlay)
{
	// A float sum stops growing by a 240th of a second well before this.
	Manager->Time = Manager->LastSendTime = 100.0 * 3600.0;
	// At 360000 s neighbouring floats are 1/32 s apart, so adding 1/240 s would round back to the
	// same value and the interval would never pass. Here 240 frames make one second, in which at
	// least two moves fit.
	const std::vector<DOUBLE> Sent = Run(240, 1.f / 240.f, FVector(5.f, 0.f, 0.f));
	EXPECT_GE(Sent.size(), 2u);
}

// The payload on the wire: a Client connected to the test area server.
class FMoveWireTest : public FOwnMoveTest
{
protected:
	// The same key file goes to the server's options below, so both ends of the connection work
	// with one key.
	ZorNetTest::FScopedKeySetting Key{ZorNetTest::TestKeyFile()};
	std::unique_ptr<AreaTest::AreaTestServer> Server;
	std::unique_ptr<Client> Area;

	void SetUp() override
	{
		// The connection must stand before the manager gets its client. The wait runs on the
		// steady clock, because the clock installed by the base fixture moves only when a test
		// advances it.
		FOwnMoveTest::SetUp();
		AreaTest::ServerOptions Options;
		Options.KeyFile = ZorNetTest::TestKeyFile();
		Server = std::make_unique<AreaTest::AreaTestServer>(Options);
		std::string Error;
		ASSERT_TRUE(Server->Start(&Error)) << Error;
		Area = std::make_unique<Client>(false);
		Area->SetMoveBound(1000);
		Area->RegisterServer(CAddr(AreaTest::AreaTestServer::Address(), Server->Port()));
		Area->Connect();
		const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (Area->GetConnectedServer().IsNull() && std::chrono::steady_clock::now() < End)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		ASSERT_FALSE(Area->GetConnectedServer().IsNull());
		Manager->Client = Area.get();
	}
	void TearDown() override
	{
		// The manager points at the client, so it goes first, and the client closes before its
		// server. The base TearDown resets the manager again, which does nothing on an empty
		// pointer.
		Manager.reset();
		Area.reset();
		Server.reset();
		FOwnMoveTest::TearDown();
	}

	// Returns all the moves received so far, not just Count of them, so a test asserts the exact
	// size to notice an extra send.
	std::vector<AreaTest::ReceivedPacket> Moves(size_t Count)
	{
		EXPECT_TRUE(Server->WaitForType(AreaTest::PacketType::CZReqMovePacket, Count));
		return Server->ReceivedOfType(AreaTest::PacketType::CZReqMovePacket);
	}
};

TEST_F(FMoveWireTest, AMoveIsFiftyFiveBytesAndAJumpSixtyThree)
{
	Pawn->Location = FVector(1234.9f, -567.9f, 89.7f);
	Pawn->Rotation = FRotator(-5, 16384, 7);
	Pawn->GroundSpeed = 440.f;
	Pawn->Velocity = FVector(1.5f, -2.5f, 3.5f);
	Pawn->JumpZ = 420.f;
	Controller->Destination = FVector(0.f, 0.f, 0.f);
	// Both payloads must carry exactly this time, as the fake clock is not advanced between here
	// and the sends.
	const DWORD Now = timeGetTime();

	Manager->SendNow(MOVE_Walk);
	Manager->SendNow(MOVE_Jump);
	const auto Sent = Moves(2);
	ASSERT_EQ(Sent.size(), 2u);

	// With no destination the predicted position is the pawn's own. Z is 89.7 cut to 89; a walk's
	// tail is the ground speed and a zero, a jump's the velocity and JumpZ.
	const FVector P = Pawn->Location;
	EXPECT_EQ(Sent[0].AppData, Payload(89, Now, Pawn->Rotation, P, 0, {440.f, 0.f}));
	EXPECT_EQ(Sent[1].AppData, Payload(89, Now, Pawn->Rotation, P, 1, {1.5f, -2.5f, 3.5f, 420.f}));
	EXPECT_EQ(Sent[0].AppData.size(), 55u);
	EXPECT_EQ(Sent[1].AppData.size(), 63u);
	for (const auto& Packet : Sent)
	{
		// sequence, then the position truncated toward zero, then direction 0
		EXPECT_EQ(ReadI32(Packet.Body, 2), 1234);
		EXPECT_EQ(ReadI32(Packet.Body, 6), -567);
		EXPECT_EQ(ReadI32(Packet.Body, 10), 0);
	}
}

TEST_F(FMoveWireTest, ConversionsSaturateAndNaNGivesZero)
{
	const FLOAT NaN = std::numeric_limits<FLOAT>::quiet_NaN();
	// Both X and Y lie far outside the range of a 32-bit integer, about 2.1e9 either way. X must
	// also saturate as the predicted X, which equals the location when there is no destination.
	Pawn->Location = FVector(3e10f, -3e10f, NaN);
	Controller->Destination = FVector(0.f, 0.f, 0.f);
	Manager->SendNow(MOVE_Walk);
	const auto Sent = Moves(1);
	ASSERT_EQ(Sent.size(), 1u);
	EXPECT_EQ(ReadI32(Sent[0].Body, 2), MAXINT);
	EXPECT_EQ(ReadI32(Sent[0].Body, 6), (INT)0x80000000);
	EXPECT_EQ(ReadI32(Sent[0].AppData, 2), 0); // Z
	EXPECT_EQ(ReadI32(Sent[0].AppData, 34), MAXINT); // predicted X
	EXPECT_EQ(ReadI32(Sent[0].AppData, 42), 0); // predicted Z
}

TEST_F(FMoveWireTest, AStandingPawnRepeatsItsPayloadApartFromTheClock)
{
	Manager->SendNow(MOVE_Walk);
	// The two clocks are moved separately: Advance changes the time written into the payload by
	// 1000 ms, while the 20 frames move the manager's time by 1 s, past the 0.9 s of a standing
	// pawn and so to one further send.
	Clock.Advance(1.0);
	Run(20, 0.05f);
	const auto Sent = Moves(2);
	ASSERT_EQ(Sent.size(), 2u);
	Bytes First = Sent[0].AppData, Second = Sent[1].AppData;
	EXPECT_EQ(ReadI32(Second, 6) - ReadI32(First, 6), 1000);
	// Blanks the four clock bytes at offset 6 in both payloads so that all the remaining bytes can
	// be compared at once.
	std::memset(First.data() + 6, 0, 4);
	std::memset(Second.data() + 6, 0, 4);
	EXPECT_EQ(First, Second);
}

// Other players' moves: a remote pawn with its client controller and record.
class FRemoteMoveTest : public FWorldTest
{
protected:
	APawn* Pawn = nullptr;
	AClientController* Remote = nullptr;
	APlayerServerInfo* Record = nullptr;
	UClientNetDriver* Driver = nullptr;

	void SetUp() override
	{
		// Builds the chain by which a move finds its pawn: the occupant id 77 leads through
		// GServerInfoMap to the record, its Owner is the remote controller, and that one possesses
		// the pawn. The interface also needs a driver, since moves are dropped while it is
		// inactive.
		FWorldTest::SetUp();
		Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_PlayerMove);
		Pawn = Spawn<APawn>();
		Remote = Spawn<AClientController>();
		Remote->Possess(Pawn);
		Record = Spawn<APlayerServerInfo>();
		Record->ServerId = 77;
		Record->Owner = Remote;
		Remote->PSI = Record;
		GServerInfoMap.Set(77, Record);
		Driver = ConstructObject<UClientNetDriver>();
		Interface->Driver = Driver;
	}
	void TearDown() override
	{
		Interface->Driver = nullptr;
		FWorldTest::TearDown();
	}

	// X and Y travel in the message itself, Z in the payload. The message points at the local
	// Data, which lives until the handler has returned.
	void Receive(INT X, INT Y, const Bytes& Body, uint32_t Id = 77)
	{
		AppData Data = MakeAppData(Body);
		NearOccupantMoved Msg(Id, Pos(X, Y), 0.f, &Data);
		ZOR_NearOccupantMoved(Interface, Msg);
	}
	static Bytes Move(INT Z, FLOAT Speed = 500.f)
	{
		return Payload(Z, 0, FRotator(0, 100, 0), FVector(), 0, {Speed, 0.f});
	}
	INT Raised() const { return Events.Count(ZORVANTHA_NetRecv_PlayerMove); }
};

// Follows one pawn through a row of moves, each judged against the state the previous one left, so
// their order matters. The last received location is updated by each of them, whether the pawn is
// walked, placed or left alone.
TEST_F(FRemoteMoveTest, TheFirstMoveRecordsTheSecondWalksAFarOnePlaces)
{
	// There is no earlier location to walk from, so this move is recorded without raising an
	// event.
	Receive(1000, 1000, Move(50));
	EXPECT_EQ(Raised(), 0);
	EXPECT_EQ(ZOR_LastReceivedLocation(Record), FVector(1000.f, 1000.f, 50.f));
	EXPECT_EQ(Record->ServerLocation, FVector(1000.f, 1000.f, 50.f));

	Receive(1031, 1000, Move(50)); // 31 away: the scripts walk it
	ASSERT_EQ(Raised(), 1);
	const FRecordedEvent* Event = Events.FindLast(ZORVANTHA_NetRecv_PlayerMove);
	EXPECT_EQ(Event->Find(FName(TEXT("Location")))->Vector, FVector(1031.f, 1000.f, 50.f));
	EXPECT_EQ(Event->Find(FName(TEXT("Flags")))->Int, 0);
	EXPECT_EQ(Pawn->Physics, PHYS_Walking);

	Receive(3600, 1000, Move(50)); // 2569 away: put there
	EXPECT_EQ(Raised(), 1);
	EXPECT_EQ(Pawn->Location.X, 3600.f);
	EXPECT_EQ(Pawn->Physics, PHYS_None);

	Receive(3610, 1000, Move(50)); // 10 away: put there
	EXPECT_EQ(Pawn->Location.X, 3610.f);
	Receive(3610, 1000, Move(900)); // only Z changes: recorded, not placed
	EXPECT_EQ(Pawn->Location.Z, 50.f);
	EXPECT_EQ(ZOR_LastReceivedLocation(Record).Z, 900.f);
}

// Unlike a walk, a jump raises its event even as the first move received. Flags carries the
// payload's kind and Value the jump's fourth float.
TEST_F(FRemoteMoveTest, AJumpPlacesThePawnAndRaisesTheMoveWithItsVelocity)
{
	Receive(500, 600, Payload(70, 0, FRotator(1, 2, 3), FVector(), 1, {1.f, 2.f, 3.f, 410.f}));
	ASSERT_EQ(Raised(), 1);
	const FRecordedEvent* Event = Events.FindLast(ZORVANTHA_NetRecv_PlayerMove);
	EXPECT_EQ(Event->Find(FName(TEXT("Velocity")))->Vector, FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(Event->Find(FName(TEXT("Flags")))->Int, 1);
	EXPECT_FLOAT_EQ(Event->Find(FName(TEXT("Value")))->Float, 410.f);
	EXPECT_EQ(Event->Find(FName(TEXT("Rotation")))->Rotator, FRotator(1, 2, 3));
	EXPECT_EQ(Pawn->Location.X, 500.f);
	EXPECT_EQ(ZOR_LastReceivedLocation(Record), FVector(500.f, 600.f, 70.f));
}

TEST_F(FRemoteMoveTest, GroundSpeedOutsideItsRangeOrNotFiniteIsTheDefault)
{
	const FLOAT Inf = std::numeric_limits<FLOAT>::infinity();
	const FLOAT NaN = std::numeric_limits<FLOAT>::quiet_NaN();
	// Both bounds, 400 and 1000, are themselves accepted; anything outside gives 580. NaN fails
	// every ordered comparison, so it must end at the default too. The place is the same in each
	// case, which shows that the speed is taken even when the pawn does not move.
	struct
	{
		FLOAT Sent, Used;
	} Cases[] = {{399.9f, 580.f}, {400.f, 400.f}, {1000.f, 1000.f}, {1000.1f, 580.f}, {Inf, 580.f}, {-Inf, 580.f},
		{NaN, 580.f}};
	for (const auto& Case : Cases)
	{
		Receive(1000, 1000, Move(0, Case.Sent));
		EXPECT_EQ(Pawn->GroundSpeed, Case.Used) << Case.Sent;
	}
}

TEST_F(FRemoteMoveTest, CutWrongKindWrongIdAndUnknownOccupantsAreDropped)
{
	Bytes Jump = Payload(70, 0, FRotator(), FVector(), 1, {1.f, 2.f, 3.f, 410.f});
	Bytes WrongKind = Move(0);
	WrongKind[46] = 2;
	Bytes WrongId = Move(0);
	WrongId[0] = 2;
	const Bytes Walk = Move(0);
	// The first two are one byte short of a whole walk and a whole jump. The third has the 55
	// bytes that would do for a walk but says it is a jump, so the length has to be judged by the
	// kind.
	const Bytes Cases[] = {Bytes(Walk.begin(), Walk.begin() + 54), Bytes(Jump.begin(), Jump.begin() + 62),
		Bytes(Jump.begin(), Jump.begin() + 55), WrongKind, WrongId, Bytes{1}, Bytes{}};
	for (const Bytes& Body : Cases)
		Receive(1000, 1000, Body);
	Receive(1000, 1000, Move(0), 78); // nobody
	EXPECT_EQ(Raised(), 0);
	EXPECT_EQ(ZOR_LastReceivedLocation(Record).X, 0.f);
	EXPECT_EQ(Record->ServerLocation, FVector());
	// The pawn still has its initial speed; a dropped walk that was partly applied would have left
	// 500.
	EXPECT_FLOAT_EQ(Pawn->GroundSpeed, 440.f);

	Receive(1000, 1000, Jump);
	EXPECT_EQ(Raised(), 1); // the whole jump goes on
}

TEST_F(FRemoteMoveTest, NothingWhileTheDriverIsInactiveOrForAnotherKindOfRecord)
{
	Driver->bActive = 0;
	Receive(1000, 1000, Move(0));
	EXPECT_EQ(Record->ServerLocation, FVector());
	// Active again, so that the second half depends on the kind of record alone.
	Driver->bActive = 1;

	AServerInfo* Other = Spawn<AServerInfo>();
	// This record has the same owner as the real one and is found under its id, so only its class
	// can be the reason for ignoring the move.
	Other->Owner = Remote;
	GServerInfoMap.Set(80, Other);
	Receive(1000, 1000, Move(0), 80);
	EXPECT_EQ(Record->ServerLocation, FVector());
}

TEST_F(FRemoteMoveTest, ANewRecordInTheSameSlotStartsWithoutALastLocation)
{
	Receive(1000, 1000, Move(0));
	EXPECT_EQ(ZOR_LastReceivedLocation(Record).X, 1000.f);
	// The new record must land in the same object slot, or the test would prove nothing; the
	// assertion below makes sure of it. A last location remembered by slot alone would then give
	// 1000 instead of 0.
	const INT Slot = FObjectHandle(Record).Index;
	// The controller drops its pointer before the record is destroyed.
	Remote->PSI = nullptr;
	DestroyObject(Record);
	APlayerServerInfo* Next = Spawn<APlayerServerInfo>();
	ASSERT_EQ(FObjectHandle(Next).Index, Slot);
	EXPECT_EQ(ZOR_LastReceivedLocation(Next).X, 0.f);
}
