// The movement manager of the network interface: it samples the own pawn and
// sends its moves through the interface's Client. So far it is only made on a
// successful login and freed with the interface; the sampling and sending come
// with the movement.
#pragma once

#include "ZorvanthaApi.h"

class APawn;
class Client;

class ZORVANTHA_API MoveManager
{
public:
	MoveManager(FLOAT InBaseInterval, FLOAT InScale, Client* InClient)
		: BaseInterval(InBaseInterval), Interval(InBaseInterval), Scale(InScale), Client(InClient)
	{
	}
	MoveManager(const MoveManager&) = delete;
	MoveManager& operator=(const MoveManager&) = delete;

	FLOAT BaseInterval; // seconds between two sends
	FLOAT Interval; // the interval in force this frame
	FLOAT Scale; // divisor of the position a move request carries
	class Client* Client; // the interface's; not owned
	FLOAT Time = 0.f; // the sum of the frames' time steps since it was made
	FLOAT LastSendTime = 0.f;
	APawn* Pawn = nullptr; // the own pawn, once the world is active
};

// The interval and scale of the interface's movement manager.
constexpr FLOAT ZOR_MOVE_INTERVAL = 0.3f;
constexpr FLOAT ZOR_MOVE_SCALE = 1.0f;
