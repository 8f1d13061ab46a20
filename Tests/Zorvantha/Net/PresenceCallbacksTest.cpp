// The presence callbacks' log lines and their simple work, and the world's game time and
// music bodies reaching the driver's game manager.
#include "PresenceFixture.h"

#include <functional>

using namespace ZorTest;

namespace
{
	using PresenceCallbacksTest = FPresenceTest;
}

// Runs each callback twice, first with bits 2 and 4 set and bit 1 clear, then with bit 1 alone.
// The log is not cleared in between, so the zero after the first call is what ties the single line
// to the second call.
TEST_F(PresenceCallbacksTest, EachCallbackLogsItsQualifiedNameAtTheCallbackBit)
{
	ClientUnboundTheAvatar Unbound(1);
	ClientBoundTheAvatar Bound(1, nullptr);
	ClientNearOccupantMovedIn In(5, 0, Pos(0, 0), 0.f, nullptr);
	ClientNearOccupantMovedOut Out(5);
	ClientDisconnected Dropped(0);
	TheAvatarActivated Activated(1, 0, Pos(0, 0), 0.f);
	TheAvatarDeactivated Deactivated(1);
	TheAvatarMoved Moved(1, false, Pos(0, 0), 0.f, 0, nullptr);
	NearOccupantMoved OccupantMoved(5, Pos(0, 0), 0.f, nullptr);
	// The lambdas capture the messages above by reference, so those must be declared outside the
	// loop and outlive the table.
	struct
	{
		const TCHAR* Name;
		std::function<void()> Call;
	} Cases[] = {
		{TEXT("CBClientBoundTheAvatar"), [&] { Interface->CBClientBoundTheAvatar(&Bound); }},
		{TEXT("CBClientUnboundTheAvatar"), [&] { Interface->CBClientUnboundTheAvatar(&Unbound); }},
		{TEXT("CBClientNearOccupantMovedIn"), [&] { Interface->CBClientNearOccupantMovedIn(&In); }},
		{TEXT("CBClientNearOccupantMovedOut"), [&] { Interface->CBClientNearOccupantMovedOut(&Out); }},
		{TEXT("CBClientDisconnected"), [&] { Interface->CBClientDisconnected(&Dropped); }},
		{TEXT("CBTheAvatarActivated"), [&] { Interface->CBTheAvatarActivated(&Activated); }},
		{TEXT("CBTheAvatarDeactivated"), [&] { Interface->CBTheAvatarDeactivated(&Deactivated); }},
		{TEXT("CBTheAvatarMoved"), [&] { Interface->CBTheAvatarMoved(&Moved); }},
		{TEXT("CBNearOccupantMoved"), [&] { Interface->CBNearOccupantMoved(&OccupantMoved); }},
	};
	for (const auto& Case : Cases)
	{
		// Searching for the class-qualified name keeps other lines that merely mention the
		// callback's name out of the count.
		const FString Line = FString(TEXT("UZorNetInterface::")) + Case.Name;
		Interface->LogFlags = 2 | 4;
		Case.Call();
		EXPECT_EQ(LinesWith(*Line), 0) << appToUtf8(Case.Name);
		Interface->LogFlags = 1;
		Case.Call();
		EXPECT_EQ(LinesWith(*Line), 1) << appToUtf8(Case.Name);
	}
}

TEST_F(PresenceCallbacksTest, ABindWithABodyGoesToTheOwnPlayerHandlerWithTheAvatarsId)
{
	// Bit 2 makes the message handlers log their names, which is how the test sees whether the
	// bind was passed on.
	Interface->LogFlags = 2;
	// A bind without AppData has nothing to hand over, so the handler must not be entered.
	ClientBoundTheAvatar Empty(7, nullptr);
	Interface->CBClientBoundTheAvatar(&Empty);
	EXPECT_EQ(LinesWith(TEXT("UZorNetInterface::CBSNotiPlrInfo")), 0);
	// The body stays owned by the test; the callback message gets a bare pointer, so Body must
	// live until the call returns.
	std::unique_ptr<AppData> Body = FMessageBuilder(3003).Make();
	ClientBoundTheAvatar WithBody(7, Body.get());
	Interface->CBClientBoundTheAvatar(&WithBody);
	EXPECT_EQ(LinesWith(TEXT("UZorNetInterface::CBSNotiPlrInfo")), 1);
}

TEST_F(PresenceCallbacksTest, ADroppedConnectionTellsTheControllerDisconnected)
{
	ClientDisconnected Dropped(3);
	Interface->CBClientDisconnected(&Dropped);
	// The recorder sees the event because the fixture's SetUp attached it to AClientController.
	const FRecordedEvent* Raised = Events.FindLast(ZORVANTHA_NetRecv_Disconnected);
	ASSERT_NE(Raised, nullptr);
	EXPECT_EQ(Raised->Object.Get(), Controller);
	EXPECT_EQ(Raised->Params(0).Value.String, FString(TEXT("Disconnected")));
}

TEST_F(PresenceCallbacksTest, TimeAndMusicBodiesReachTheDriversGameManagerOnly)
{
	AMusicPlayer* Music = Spawn<AMusicPlayer>();
	// The fixture sets up no music player, so the manager is given one to receive the song list.
	Manager->MusicPlayer = Music;
	std::unique_ptr<AppData> Songs = FMessageBuilder(22001).Int(1).Str("Dawn").Int(0).Make();
	Interface->CBSNotiBGMInfo(Songs.get(), 0);
	ASSERT_EQ(Music->DayMusic.Num(), 1);
	EXPECT_EQ(Music->DayMusic(0), FString(TEXT("Dawn")));

	// The game manager is reached through the driver's GameInfo. With that cleared, the song and
	// time bodies have nowhere to go, and the calls must still return normally. The last call has
	// no body either.
	Driver->GameInfo = nullptr;
	std::unique_ptr<AppData> More = FMessageBuilder(22001).Int(1).Str("Dusk").Int(0).Make();
	Interface->CBSNotiBGMInfo(More.get(), 0);
	std::unique_ptr<AppData> Time = FMessageBuilder(3450).Int(600).Make();
	Interface->CBSNotiTime(Time.get(), 0);
	Interface->CBSNotiTime(nullptr, 0);
	EXPECT_EQ(Music->DayMusic.Num(), 1);
}
