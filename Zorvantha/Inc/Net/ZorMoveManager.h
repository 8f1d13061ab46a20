// The own pawn's movement and the moves of other players.
//
// The movement manager samples the own pawn every frame and sends a move
// through the interface's Client when the pawn's place or rotation changed and
// the send interval has passed. The same payload comes back from other players
// as NearOccupantMoved messages; LastMove applies one to the remote pawn.
//
// Move payload (message id 1, little-endian, offsets from the first byte):
//    0  2  id 1
//    2  4  Location.Z as int
//    6  4  the sender's clock (timeGetTime, ms)
//   10 12  Rotation pitch, yaw, roll
//   22 12  Rotation2 (zeros)
//   34 12  Predicted X, Y, Z as int
//   46  1  kind: 0 move, 1 jump
//   47  8  move: GroundSpeed, GameValue (raw float bits)
//   47 16  jump: Velocity X, Y, Z, JumpZ (raw float bits)
// A move is 55 bytes, a jump 63. Every float-to-int conversion saturates (NaN 0).
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class AClientController;
class APlayerServerInfo;
class APawn;
class AppData;
class Client;
class NearOccupantMoved;
class OutPMsg;
class UZorNetInterface;

enum EMoveKind : BYTE
{
	MOVE_Walk = 0,
	MOVE_Jump = 1,
};

enum
{
	MOVE_PAYLOAD_ID = 1,
	MOVE_PAYLOAD_SIZE = 55,
	JUMP_PAYLOAD_SIZE = 63,
	MOVE_KIND_OFFSET = 46, // from the first byte, id included
};

// The pawn's state as one move carries it.
struct ZORVANTHA_API FMoveState
{
	FVector Location;
	FRotator Rotation;
	FRotator Rotation2; // nothing sets it
	INT Reserved = 0;
	FVector Velocity;
	FLOAT JumpZ = 0.f;
	FVector Predicted; // where the pawn is heading
	FLOAT GroundSpeed = 0.f;
	FLOAT GameValue = 0.f;

	// The payload of this state, of the kind given, appended to Msg.
	void WritePayload(OutPMsg& Msg, EMoveKind Kind) const;
	// A move (a jump) of this state through C: the position Location / Scale,
	// direction 0. Nothing without a Client; whether the Client took it.
	UBOOL SendMove(Client* C, FLOAT Scale) const;
	UBOOL SendJump(Client* C, FLOAT Scale) const;
	// Equal Location, Rotation and Rotation2.
	UBOOL IsSamePlace(const FMoveState& Other) const;

private:
	UBOOL Send(Client* C, FLOAT Scale, EMoveKind Kind) const;
};

// The pawn's state (GameValue 0); a default state for no pawn.
ZORVANTHA_API FMoveState MakeMoveState(APawn* Pawn);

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
	// The sum of the frames' time steps since it was made: a double, so that it
	// still grows by a frame after days of play.
	DOUBLE Time = 0.0;
	DOUBLE LastSendTime = 0.0;
	APawn* Pawn = nullptr; // the own pawn, once the world is active
	FMoveState LastSent;
	FMoveState Current;

	// Samples the pawn and sends a move once the interval has passed: 0.3 s
	// moving, three times that standing or with bit 0 of the controller's
	// MoveFlags, five times more in the special-event ring.
	void Tick(FLOAT DeltaTime);
	// Samples the pawn into LastSent and sends it at once (a jump or a move);
	// the tick's interval starts again. Nothing without a pawn.
	void SendNow(EMoveKind Kind);
};

// The interval and scale of the interface's movement manager.
constexpr FLOAT ZOR_MOVE_INTERVAL = 0.3f;
constexpr FLOAT ZOR_MOVE_SCALE = 1.0f;

// One remote player's move, read from its payload.
struct ZORVANTHA_API LastMove
{
	FVector Location;
	FRotator Rotation;
	FRotator Rotation2;
	UBOOL bJump = 0;
	FVector Velocity;
	FLOAT JumpZ = 0.f;
	UBOOL bValid = 0;
	FVector Predicted;
	FLOAT GroundSpeed = 0.f;
	FLOAT GameValue = 0.f;

	// Valid only for a whole payload of id 1 and kind 0 (55 bytes or more) or 1
	// (63 or more); X and Y come from the area server's position.
	void Read(INT X, INT Y, const AppData* Data);
	// Applies the move to the controller's pawn and its player record.
	void RecvMove(AClientController* Controller);
};

// The ground speed a remote move gives its pawn: outside 400..1000, or not a
// number, 580.
ZORVANTHA_API FLOAT ZOR_RemoteGroundSpeed(FLOAT GroundSpeed);

// Where a player's last remote move put it; X 0 before the first.
ZORVANTHA_API FVector& ZOR_LastReceivedLocation(APlayerServerInfo* Record);

// A near occupant moved: while the driver is active, a player record's move
// goes to its client controller.
ZORVANTHA_API void ZOR_NearOccupantMoved(UZorNetInterface* Interface, const NearOccupantMoved& Msg);
