// Other players' moves: reading their payload and applying it to their pawns.
#include "Net/ZorMoveManager.h"
#include "Net/UnZorNetUtil.h"
#include "Net/UZorNetInterface.h"
#include "Player/AClientController.h"
#include "World/APlayerServerInfo.h"
#include "ZorClientNet.h"
#include "KelClient.h"

#include <cmath>

namespace
{
	constexpr FLOAT MIN_REMOTE_SPEED = 400.f;
	constexpr FLOAT MAX_REMOTE_SPEED = 1000.f;
	constexpr FLOAT DEFAULT_REMOTE_SPEED = 580.f;
	// Farther than this the pawn is put there; nearer than the walk distance too.
	constexpr FLOAT PLACE_DISTANCE = 2000.f;
	constexpr FLOAT WALK_DISTANCE = 30.f;

	FRotator ReadRotator(InPMsg& Msg, INT Off)
	{
		const INT Pitch = Msg.ReadInt(Off);
		const INT Yaw = Msg.ReadInt(Off + 4);
		return FRotator(Pitch, Yaw, Msg.ReadInt(Off + 8));
	}

	FVector ReadIntVector(InPMsg& Msg, INT Off)
	{
		const INT X = Msg.ReadInt(Off);
		const INT Y = Msg.ReadInt(Off + 4);
		return FVector((FLOAT)X, (FLOAT)Y, (FLOAT)Msg.ReadInt(Off + 8));
	}

	FVector ReadFloatVector(InPMsg& Msg, INT Off)
	{
		const FLOAT X = Msg.ReadFloat(Off);
		const FLOAT Y = Msg.ReadFloat(Off + 4);
		return FVector(X, Y, Msg.ReadFloat(Off + 8));
	}
}

FVector& ZOR_LastReceivedLocation(APlayerServerInfo* Record)
{
	return Record->LastReceivedLocation;
}

// A speed outside the range is replaced, not clamped: 1000 stays 1000, but 399 or 1200 becomes
// 580. NaN fails both comparisons and becomes 580 too.
FLOAT ZOR_RemoteGroundSpeed(FLOAT GroundSpeed)
{
	return GroundSpeed >= MIN_REMOTE_SPEED && GroundSpeed <= MAX_REMOTE_SPEED ? GroundSpeed : DEFAULT_REMOTE_SPEED;
}

// bValid is raised only at the very end, so a payload refused on the way leaves a move that
// RecvMove ignores. X and Y come from the caller, only Z from the payload.
void LastMove::Read(INT X, INT Y, const AppData* Data)
{
	bValid = 0;
	if (!Data || Data->GetSize() < MOVE_PAYLOAD_SIZE)
		return;
	const BYTE* Body = reinterpret_cast<const BYTE*>(Data->GetBody());
	// The id is little-endian: the bytes 0x34, 0x12 give 0x1234.
	if ((Body[0] | Body[1] << 8) != MOVE_PAYLOAD_ID)
		return;
	InPMsg Msg(Data);
	// The reader's offsets start after the two id bytes, whereas MOVE_KIND_OFFSET counts from the
	// start of the payload, hence the 2.
	const BYTE Kind = Msg.ReadByte(MOVE_KIND_OFFSET - 2);
	// A jump has a size check of its own because its fields reach further: 61 bytes past the id,
	// against 53 for the other kinds.
	if (Kind > MOVE_Jump || (Kind == MOVE_Jump && Data->GetSize() < JUMP_PAYLOAD_SIZE))
		return;
	Location = FVector((FLOAT)X, (FLOAT)Y, (FLOAT)Msg.ReadInt(0));
	Rotation = ReadRotator(Msg, 8);
	Rotation2 = ReadRotator(Msg, 20);
	Predicted = ReadIntVector(Msg, 32);
	bJump = Kind == MOVE_Jump;
	if (bJump)
	{
		Velocity = ReadFloatVector(Msg, 45);
		JumpZ = Msg.ReadFloat(57);
	}
	else
	{
		GroundSpeed = Msg.ReadFloat(45);
		GameValue = Msg.ReadFloat(49);
	}
	bValid = 1;
}

void LastMove::RecvMove(AClientController* Controller)
{
	guard(LastMove::RecvMove);
	if (!bValid || !Controller || !Controller->Pawn)
		return;
	APawn* Pawn = Controller->Pawn;
	APlayerServerInfo* Record = Controller->PSI;
	if (Record)
		Record->ServerLocation = Location;
	// Without a record there is no earlier location, and this zero makes a plain move set the
	// ground speed and nothing else.
	FVector Unrecorded(0.f, 0.f, 0.f);
	FVector& LastReceived = Record ? ZOR_LastReceivedLocation(Record) : Unrecorded;
	if (bJump)
	{
		if (Pawn->XLevel)
			Pawn->XLevel->FarMoveActor(Pawn, Location);
		Controller->eventNetRecv_PlayerMove(Location, Rotation, Velocity, 1, JumpZ);
		LastReceived = Location;
		return;
	}
	Pawn->GroundSpeed = ZOR_RemoteGroundSpeed(GroundSpeed);
	// An X of 0 counts as no earlier location: the first plain move is only remembered, and the
	// pawn stays where it is.
	if (LastReceived.X != 0.f)
	{
		const FVector Delta = Location - LastReceived;
		const FLOAT D2 = std::sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y);
		const FLOAT D3 = Delta.Size();
		if (D2 != 0.f)
		{
			const FVector FloorNormal(0.f, 0.f, 1.f);
			// The distance runs from the last received location, not from where the pawn stands. A
			// delta of (300, 400, 0) is 500 and walks; one of exactly 30, or of 2500, places the
			// pawn and sets its physics to none.
			if (D3 > PLACE_DISTANCE)
			{
				if (Pawn->XLevel)
					Pawn->XLevel->FarMoveActor(Pawn, Location);
				Pawn->setPhysics(PHYS_None, nullptr, FloorNormal);
			}
			else if (D3 > WALK_DISTANCE)
			{
				Controller->eventNetRecv_PlayerMove(Location, Rotation, FVector(0.f, 0.f, 0.f), 0, 0.f);
				Pawn->setPhysics(PHYS_Walking, nullptr, FloorNormal);
			}
			else
			{
				if (Pawn->XLevel)
					Pawn->XLevel->FarMoveActor(Pawn, Location);
				Pawn->setPhysics(PHYS_None, nullptr, FloorNormal);
			}
		}
	}
	LastReceived = Location;
	unguard;
}

// A move whose id is unknown, is not a player's or has no client controller behind it is ignored.
void ZOR_NearOccupantMoved(UZorNetInterface* Interface, const NearOccupantMoved& Msg)
{
	guard(ZOR_NearOccupantMoved);
	if (!Interface || !Interface->Driver || !Interface->Driver->bActive)
		return;
	AServerInfo** Found = GServerInfoMap.Find((INT)Msg.GetID());
	APlayerServerInfo* Record = Found ? Cast<APlayerServerInfo>(*Found) : nullptr;
	AClientController* Controller = Record ? Cast<AClientController>(Record->Owner) : nullptr;
	if (!Controller)
		return;
	LastMove Move;
	const Pos Position = Msg.GetPosition();
	Move.Read(Position.x, Position.y, Msg.GetAppData());
	Move.RecvMove(Controller);
	unguard;
}
