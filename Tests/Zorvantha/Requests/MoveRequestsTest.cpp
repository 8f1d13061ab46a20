// NotiMove and NotiJump: the pawn's snapshot sent at once through the movement
// manager, and nothing at all when the manager, the Client, the pawn or the
// level's game manager is missing.
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <functional>
#include <memory>
#include <utility>

namespace
{
	// Starts each test with all that a move request needs: a possessed pawn, a game manager on the
	// level and a movement manager tied to the Client. Tests then remove single pieces or change
	// the log flags.
	class MoveRequests : public FWorldTest
	{
	protected:
		APawn* Pawn = nullptr;
		AGameManager* Manager = nullptr;
		FOutputDeviceRecorder Log;
		// Held by pointer so that the redirection of GLog can begin after the base set-up and end
		// before the base tear-down. It refers to Log, which must outlive it.
		std::unique_ptr<TGuardValue<FOutputDevice*>> LogGuard;

		void SetUp() override
		{
			FWorldTest::SetUp();
			LogGuard = std::make_unique<TGuardValue<FOutputDevice*>>(GLog, &Log);
			Pawn = Spawn<APawn>();
			Controller->Possess(Pawn);
			Pawn->Location = FVector(100.f, 200.f, 30.f);
			Pawn->GroundSpeed = 500.f;
			// The destination lies straight along X, so the predicted position differs from the
			// current one in X only: 500 x 0.3 x 0.6 = 90.
			Controller->Destination = FVector(1100.f, 200.f, 30.f);
			Manager = Spawn<AGameManager>();
			Level->GetLevelInfo()->Game = Manager;
			Interface->MoveManager = new MoveManager(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, Interface->Client);
			Interface->MoveManager->Pawn = Pawn;
			// A sent snapshot stamps LastSendTime with this value, which is how the tests
			// recognise a send.
			Interface->MoveManager->Time = 12.5;
		}
		void TearDown() override
		{
			LogGuard.reset();
			FWorldTest::TearDown();
		}
		MoveManager& Moves() { return *Interface->MoveManager; }
	};
}

TEST_F(MoveRequests, ASnapshotGoesOutAndTheIntervalStartsAgain)
{
	for (const TCHAR* Native : {TEXT("NotiMove"), TEXT("NotiJump")})
	{
		SCOPED_TRACE(appToUtf8(Native));
		// Both values are cleared for each native, or NotiJump could pass on what NotiMove left
		// behind.
		Moves().LastSent = FMoveState();
		Moves().LastSendTime = 0.0;
		appCallNative(Interface, Native, {});
		EXPECT_EQ(Moves().LastSendTime, 12.5);
		EXPECT_EQ(Moves().LastSent.Location, Pawn->Location);
		// 0.3 x 0.6 x the ground speed toward the destination.
		EXPECT_FLOAT_EQ(Moves().LastSent.Predicted.X, 100.f + 90.f);
		// No parameters: one is an error.
		EXPECT_THROW(appCallNative(Interface, Native, {FScriptValue(1)}), FError);
	}
}

TEST_F(MoveRequests, AnythingMissingSendsNothingAndChangesNothing)
{
	class Client* const SavedClient = Interface->Client;
	// Each case takes one thing away (bTake) and gives it back.
	const std::pair<const char*, std::function<void(bool)>> Cases[] = {
		{"no pawn", [&](bool bTake) { Moves().Pawn = bTake ? nullptr : Pawn; }},
		{"no Client", [&](bool bTake) { Interface->Client = bTake ? nullptr : SavedClient; }},
		{"no game manager", [&](bool bTake) { Level->GetLevelInfo()->Game = bTake ? nullptr : Manager; }},
	};
	for (const auto& [Name, Take] : Cases)
	{
		SCOPED_TRACE(Name);
		Take(true);
		for (const TCHAR* Native : {TEXT("NotiMove"), TEXT("NotiJump")})
		{
			// Any time other than the manager's 12.5 would do; a send would overwrite it. Nothing
			// is sent in this test, so the last location also stays at zero although the pawn
			// stands elsewhere.
			Moves().LastSendTime = 3.0;
			appCallNative(Interface, Native, {});
			EXPECT_EQ(Moves().LastSendTime, 3.0);
			EXPECT_EQ(Moves().LastSent.Location, FVector(0.f, 0.f, 0.f));
		}
		// Given back before the next case, so that exactly one thing is missing at a time.
		Take(false);
	}
	// No movement manager at all (the lobby).
	delete Interface->MoveManager;
	// Cleared right after the delete, so the request finds no manager instead of a freed one.
	Interface->MoveManager = nullptr;
	EXPECT_NO_THROW(appCallNative(Interface, TEXT("NotiMove"), {}));
}

TEST_F(MoveRequests, EntryLinesFollowTheirOwnBits)
{
	struct FCase
	{
		DWORD Flags;
		const TCHAR* Native;
		INT Lines;
	};
	// Each native is tried with its own bit and with the other's: NotiMove logs under the top bit,
	// NotiJump under value 4.
	const FCase Cases[] = {
		{4, TEXT("NotiMove"), 0},
		{0x80000000u, TEXT("NotiMove"), 1},
		{4, TEXT("NotiJump"), 1},
		{0x80000000u, TEXT("NotiJump"), 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(appToUtf8(Case.Native));
		Interface->LogFlags = Case.Flags;
		// The recorder keeps the lines of earlier cases, so only the difference counts.
		const INT Before = Log.Lines.Num();
		appCallNative(Interface, Case.Native, {});
		ASSERT_EQ(Log.Lines.Num() - Before, Case.Lines);
		if (Case.Lines)
		{
			// Comparing through FString compares the text, not the addresses of two literals.
			EXPECT_TEXTEQ(Log.Lines.Last().Text,
				Case.Native == FString(TEXT("NotiMove")) ? TEXT("UZorNetInterface::execMove")
														 : TEXT("UZorNetInterface::execJump"));
		}
	}
}
