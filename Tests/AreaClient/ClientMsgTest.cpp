/*
 * Builds one message of each kind from a table of factory lambdas, eight holding an AppData and
 * two not, and passes each through GetClientMsgAppData and then DeleteClientMsg. The getter must
 * return the very pointer that went in, or null for the kinds without one, and the delete must
 * free both.
 */
#include "KelAppData.h"
#include "KelClientMsg.h"

#include <gtest/gtest.h>
#include <memory>

TEST(ClientMsg, DeleteClientMsgFreesTheAppDataOfEveryKindThatCarriesOne)
{
	struct Case
	{
		const char* Name;
		ClientMsg* (*Make)(AppData*);
		bool Carries;
	};
	const Case cases[] = {
		{"told", [](AppData* d) -> ClientMsg* { return new ClientTold(d); }, true},
		{"bound", [](AppData* d) -> ClientMsg* { return new ClientBoundTheAvatar(3, d); }, true},
		{"moved in", [](AppData* d) -> ClientMsg* { return new ClientNearOccupantMovedIn(1, 2, Pos(3, 4), 0.5f, d); },
			true},
		{"avatar moved", [](AppData* d) -> ClientMsg* { return new TheAvatarMoved(1, true, Pos(), 0.0f, 9, d); }, true},
		{"other map", [](AppData* d) -> ClientMsg* { return new TheAvatarMovedToOtherMap(1, 2, Pos(), 0.0f, d); },
			true},
		{"occupant told", [](AppData* d) -> ClientMsg* { return new NearOccupantTold(1, d); }, true},
		{"occupant moved", [](AppData* d) -> ClientMsg* { return new NearOccupantMoved(1, Pos(), 0.0f, d); }, true},
		{"told at", [](AppData* d) -> ClientMsg* { return new ClientToldAt(Pos(1, 2), d); }, true},
		{"disconnected", [](AppData*) -> ClientMsg* { return new ClientDisconnected(0); }, false},
		{"activated", [](AppData*) -> ClientMsg* { return new TheAvatarActivated(1, 2, Pos(), 0.0f); }, false},
	};
	for (const Case& c : cases)
	{
		// A payload on the heap: the leak checker reports it if the helper leaves it behind.
		auto data = std::make_unique<AppData>();
		data->SetSize(1000);
		ClientMsg* message = c.Make(c.Carries ? data.get() : nullptr);
		EXPECT_EQ(GetClientMsgAppData(message), c.Carries ? data.get() : nullptr) << c.Name;
		// Ownership passes to the message here. If data kept the pointer, the payload would be
		// freed twice: in DeleteClientMsg and again at the end of the pass.
		if (c.Carries)
			data.release();
		DeleteClientMsg(message);
	}
	// A null message must be accepted.
	DeleteClientMsg(nullptr);
}
