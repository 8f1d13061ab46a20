// The messages the area servers' packets turn into. Field orders are binding: the game module
// reads them directly. A message never owns its AppData; DeleteClientMsg frees both.
#pragma once

#include "KelPos.h"

#include <cstdint>

class AppData;

// The numbers are explicit and skip 12. Each concrete class below passes its own value to the base
// constructor, so code that holds a ClientMsg pointer can choose the right cast from GetType.
// Renumbering would break a reader that was built with the old values.
enum ClientMsgType : int32_t
{
	ClientToldType = 0,
	ClientBoundTheAvatarType = 1,
	ClientUnboundTheAvatarType = 2,
	ClientNearOccupantMovedInType = 3,
	ClientNearOccupantMovedOutType = 4,
	ClientDisconnectedType = 5,
	TheAvatarActivatedType = 6,
	TheAvatarDeactivatedType = 7,
	TheAvatarMovedType = 8,
	TheAvatarMovedToOtherMapType = 9,
	NearOccupantToldType = 10,
	NearOccupantMovedType = 11,
	ClientToldAtType = 13,
};

// The tag is set once by the derived constructor and has no setter, so it always agrees with the
// class that was built. The virtual destructor allows deletion through this base, but no derived
// destructor touches its Data pointer: a plain delete frees the message and leaves the AppData to
// whoever holds it.
class ClientMsg
{
public:
	virtual ~ClientMsg() {}
	ClientMsgType GetType() const { return Type; }

protected:
	// Protected, so that a bare ClientMsg cannot be created with a tag that matches no derived
	// class.
	explicit ClientMsg(ClientMsgType type) : Type(type) {}

private:
	ClientMsgType Type;
};

// Deletes a message together with the AppData it carries.
void DeleteClientMsg(ClientMsg* message);
// The AppData a message carries, or null (also for kinds that carry none).
AppData* GetClientMsgAppData(const ClientMsg* message);

// Carries no occupant id; NearOccupantTold is the variant that has one.
class ClientTold : public ClientMsg
{
public:
	explicit ClientTold(AppData* data) : ClientMsg(ClientToldType), Data(data) {}
	AppData* GetAppData() const { return Data; }

private:
	AppData* Data;
};

// Data is stored before ID although the constructor takes the id first. Swapping the fields to
// match the parameters would move both for a module that reads them directly.
class ClientBoundTheAvatar : public ClientMsg
{
public:
	ClientBoundTheAvatar(uint32_t id, AppData* data) : ClientMsg(ClientBoundTheAvatarType), Data(data), ID(id) {}
	AppData* GetAppData() const { return Data; }
	uint32_t GetID() const { return ID; }

private:
	AppData* Data;
	uint32_t ID;
};

// Has no AppData field, so GetClientMsgAppData answers null for this kind.
class ClientUnboundTheAvatar : public ClientMsg
{
public:
	explicit ClientUnboundTheAvatar(uint32_t id) : ClientMsg(ClientUnboundTheAvatarType), ID(id) {}
	uint32_t GetID() const { return ID; }

private:
	uint32_t ID;
};

// Map is the second parameter but is stored after Direction. The initializer list follows the
// declaration order, which is the order C++ initializes in. Map takes two bytes and the pointer
// after it needs wider alignment, so the compiler leaves padding between Map and Data.
class ClientNearOccupantMovedIn : public ClientMsg
{
public:
	ClientNearOccupantMovedIn(uint32_t id, uint16_t map, const Pos& position, float direction, AppData* data)
		: ClientMsg(ClientNearOccupantMovedInType), ID(id), Position(position), Direction(direction), Map(map),
		  Data(data)
	{
	}
	uint32_t GetID() const { return ID; }
	Pos GetPosition() const { return Position; }
	float GetDirection() const { return Direction; }
	uint16_t GetMap() const { return Map; }
	AppData* GetAppData() const { return Data; }

private:
	uint32_t ID;
	Pos Position;
	float Direction;
	uint16_t Map;
	AppData* Data;
};

class ClientNearOccupantMovedOut : public ClientMsg
{
public:
	explicit ClientNearOccupantMovedOut(uint32_t id) : ClientMsg(ClientNearOccupantMovedOutType), ID(id) {}
	uint32_t GetID() const { return ID; }

private:
	uint32_t ID;
};

// The state number is handed on as received, with no check or mapping here.
class ClientDisconnected : public ClientMsg
{
public:
	explicit ClientDisconnected(int32_t state) : ClientMsg(ClientDisconnectedType), State(state) {}
	int32_t GetState() const { return State; }

private:
	int32_t State;
};

// Stores ID, Position, Direction and Map in the same order as ClientNearOccupantMovedIn, but ends
// there because activation brings no AppData.
class TheAvatarActivated : public ClientMsg
{
public:
	TheAvatarActivated(uint32_t id, uint16_t map, const Pos& position, float direction)
		: ClientMsg(TheAvatarActivatedType), ID(id), Position(position), Direction(direction), Map(map)
	{
	}
	uint32_t GetID() const { return ID; }
	Pos GetPosition() const { return Position; }
	float GetDirection() const { return Direction; }
	uint16_t GetMap() const { return Map; }

private:
	uint32_t ID;
	Pos Position;
	float Direction;
	uint16_t Map;
};

class TheAvatarDeactivated : public ClientMsg
{
public:
	explicit TheAvatarDeactivated(uint32_t id) : ClientMsg(TheAvatarDeactivatedType), ID(id) {}
	uint32_t GetID() const { return ID; }

private:
	uint32_t ID;
};

// Confirm sits between ID and Position as a single byte, so padding follows it before the
// four-byte coordinates. A direct reader must take it as one byte, not as a 32-bit flag.
class TheAvatarMoved : public ClientMsg
{
public:
	TheAvatarMoved(uint32_t id, bool confirm, const Pos& position, float direction, int32_t serverTime, AppData* data)
		: ClientMsg(TheAvatarMovedType), ID(id), Confirm(confirm), Position(position), Direction(direction),
		  ServerTime(serverTime), Data(data)
	{
	}
	uint32_t GetID() const { return ID; }
	bool IsConfirm() const { return Confirm; }
	Pos GetPosition() const { return Position; }
	float GetDirection() const { return Direction; }
	int32_t GetServerTime() const { return ServerTime; }
	AppData* GetAppData() const { return Data; }

private:
	uint32_t ID;
	bool Confirm;
	Pos Position;
	float Direction;
	int32_t ServerTime;
	AppData* Data;
};

// Here Map comes before Position, unlike in TheAvatarActivated and ClientNearOccupantMovedIn. The
// three cannot be read through one shared layout even though they carry much the same values.
class TheAvatarMovedToOtherMap : public ClientMsg
{
public:
	TheAvatarMovedToOtherMap(uint32_t id, uint16_t map, const Pos& position, float direction, AppData* data)
		: ClientMsg(TheAvatarMovedToOtherMapType), ID(id), Map(map), Position(position), Direction(direction),
		  Data(data)
	{
	}
	uint32_t GetID() const { return ID; }
	uint16_t GetMap() const { return Map; }
	Pos GetPosition() const { return Position; }
	float GetDirection() const { return Direction; }
	AppData* GetAppData() const { return Data; }

private:
	uint32_t ID;
	uint16_t Map;
	Pos Position;
	float Direction;
	AppData* Data;
};

class NearOccupantTold : public ClientMsg
{
public:
	NearOccupantTold(uint32_t id, AppData* data) : ClientMsg(NearOccupantToldType), ID(id), Data(data) {}
	uint32_t GetID() const { return ID; }
	AppData* GetAppData() const { return Data; }

private:
	uint32_t ID;
	AppData* Data;
};

// Has no map field; a reader that needs the map must keep it from the earlier
// ClientNearOccupantMovedIn with the same id.
class NearOccupantMoved : public ClientMsg
{
public:
	NearOccupantMoved(uint32_t id, Pos position, float direction, AppData* data)
		: ClientMsg(NearOccupantMovedType), ID(id), Position(position), Direction(direction), Data(data)
	{
	}
	uint32_t GetID() const { return ID; }
	Pos GetPosition() const { return Position; }
	float GetDirection() const { return Direction; }
	AppData* GetAppData() const { return Data; }

private:
	uint32_t ID;
	Pos Position;
	float Direction;
	AppData* Data;
};

class ClientToldAt : public ClientMsg
{
public:
	ClientToldAt(const Pos& position, AppData* data) : ClientMsg(ClientToldAtType), Position(position), Data(data) {}
	// Returns a reference into the message, while the GetPosition methods of the other classes
	// return copies. Copy the result if it is needed after the message is deleted.
	const Pos& GetPos() const { return Position; }
	AppData* GetAppData() const { return Data; }

private:
	Pos Position;
	AppData* Data;
};
