// NearOccupant: an occupant near the client's avatar, as threaded mode follows it.
#pragma once

#include "KelPos.h"

#include <cstdint>

class AppData;
class MessagePumpThread;

class NearOccupant
{
public:
	NearOccupant() : ID(0), Direction(0.0f), Map(0) {}
	virtual ~NearOccupant() {}

	virtual bool CBTold(AppData*) { return true; }
	virtual bool CBMoved(AppData*) { return true; }

	uint32_t GetID() const { return ID; }
	Pos GetPosition() const { return Position; }
	float GetDirection() const { return Direction; }
	uint16_t GetMap() const { return Map; }

private:
	friend class MessagePumpThread;

	uint32_t ID;
	Pos Position;
	float Direction;
	uint16_t Map;
};
