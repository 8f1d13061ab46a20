// The move record: sampling a pawn and writing and sending its payload.
#include "Net/ZorMoveManager.h"
#include "Net/UnZorNetUtil.h"
#include "KelClient.h"

#include <bit>

namespace
{
	// Keeps the exact float inside an integer field: 1.0f goes out as 1065353216, where a
	// conversion would lose fractions.
	INT RawBits(FLOAT Value)
	{
		return std::bit_cast<INT>(Value);
	}

	void PutRotator(OutPMsg& Msg, const FRotator& R)
	{
		Msg.PutInt(R.Pitch);
		Msg.PutInt(R.Yaw);
		Msg.PutInt(R.Roll);
	}
}

// Location.X and Location.Y are absent because Send passes them as the request's position. The
// Kind byte comes before the part that varies, so a reader knows whether four integers (jump) or
// two (walk) follow.
void FMoveState::WritePayload(OutPMsg& Msg, EMoveKind Kind) const
{
	Msg.PutInt(appTruncSaturated(Location.Z));
	Msg.PutInt((INT)timeGetTime());
	PutRotator(Msg, Rotation);
	PutRotator(Msg, Rotation2);
	Msg.PutInt(appTruncSaturated(Predicted.X));
	Msg.PutInt(appTruncSaturated(Predicted.Y));
	Msg.PutInt(appTruncSaturated(Predicted.Z));
	Msg.PutByte(Kind);
	if (Kind == MOVE_Jump)
	{
		Msg.PutInt(RawBits(Velocity.X));
		Msg.PutInt(RawBits(Velocity.Y));
		Msg.PutInt(RawBits(Velocity.Z));
		Msg.PutInt(RawBits(JumpZ));
	}
	else
	{
		Msg.PutInt(RawBits(GroundSpeed));
		Msg.PutInt(RawBits(GameValue));
	}
}

UBOOL FMoveState::Send(Client* C, FLOAT Scale, EMoveKind Kind) const
{
	if (!C)
		return 0;
	OutPMsg Msg(MOVE_PAYLOAD_ID);
	WritePayload(Msg, Kind);
	AppData* Data = Msg.GetAppData();
	if (!Data)
		return 0;
	// Scale must not be zero. With a Scale of 50, an X of 1234 becomes 24.68 and is sent as 24;
	// the payload's coordinates stay unscaled.
	const FLOAT Inverse = 1.0f / Scale;
	const Pos Position(appTruncSaturated(Location.X * Inverse), appTruncSaturated(Location.Y * Inverse));
	return C->MoveReq(Position, 0.f, Data) ? 1 : 0;
}

UBOOL FMoveState::SendMove(Client* C, FLOAT Scale) const
{
	return Send(C, Scale, MOVE_Walk);
}

UBOOL FMoveState::SendJump(Client* C, FLOAT Scale) const
{
	return Send(C, Scale, MOVE_Jump);
}

// An exact comparison of place and both rotations. Velocity and speeds are left out, so a change
// in them alone does not count as movement.
UBOOL FMoveState::IsSamePlace(const FMoveState& Other) const
{
	return Location == Other.Location && Rotation == Other.Rotation && Rotation2 == Other.Rotation2;
}

FMoveState MakeMoveState(APawn* Pawn)
{
	FMoveState State;
	if (!Pawn)
		return State;
	State.Location = Pawn->Location;
	State.Rotation = Pawn->Rotation;
	State.Velocity = Pawn->Velocity;
	State.JumpZ = Pawn->JumpZ;
	State.GroundSpeed = Pawn->GroundSpeed;
	State.Predicted = Pawn->Location;
	// A Destination of exactly zero is taken as no target, and Predicted stays at the pawn's own
	// location.
	if (AController* Controller = Pawn->Controller; Controller && !(Controller->Destination == FVector(0.f, 0.f, 0.f)))
	{
		const FVector Heading = (Controller->Destination - Pawn->Location).SafeNormal();
		// The factors make 0.18 seconds of travel: at a GroundSpeed of 200 the point lies 36 units
		// towards the destination.
		State.Predicted = Pawn->Location + Heading * 0.3f * 0.6f * Pawn->GroundSpeed;
	}
	return State;
}
