// TheAvatar: the client's own avatar as threaded mode follows it.
#pragma once

#include "KelLock.h"
#include "KelPos.h"

#include <cstdint>

class AppData;
class MessagePumpThread;

// There are no setters: the fields start as inactive, id 0 and the null position, and the friend
// MessagePumpThread has direct access to change them.
class TheAvatar
{
public:
	TheAvatar() : Active(false), ID(0), Direction(0.0f), MapID(0) {}
	virtual ~TheAvatar() {}

	virtual bool CBActivated() { return true; }
	virtual bool CBDeactivated() { return true; }
	virtual bool CBMovedToOtherMap(AppData*) { return true; }
	virtual bool CBMoved(bool, AppData*) { return true; }

	bool IsActive() const { return Active; }
	uint32_t GetID() const { return ID; }
	Pos GetPosition();
	float GetDirection() const { return Direction; }
	uint16_t GetMapID() const { return MapID; }

private:
	friend class MessagePumpThread;

	// Position is two integers, so reading it unlocked during an update could pair a new x with an
	// old y.
	Lock PositionLock;
	bool Active;
	uint32_t ID;
	Pos Position;
	float Direction;
	uint16_t MapID;
};
