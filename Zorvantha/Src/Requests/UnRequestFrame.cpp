// The frame of every request native: entry line, parameters, fields with their
// log lines, the send, the finished parameter list.
#include "Requests/ZorRequestRow.h"

#include "Net/UZorNetInterface.h"
#include "Net/UnZorNetUtil.h"
#include "Net/ZorMoveManager.h"
#include "Player/AClientController.h"
#include "Text/ZorTextConvert.h"
#include "World/AGameManager.h"
#include "World/APlayerServerInfo.h"
#include "KelClient.h"

#include <bit>
#include <cstring>
#include <optional>

namespace
{
	enum : INT
	{
		REQUEST_LOG_MASK = 4,
	};

	// Tells ZorRunRequest whether the row must have the player's record before a message can be
	// built.
	UBOOL NeedsOwnRecord(const FRequestRow& Row)
	{
		for (INT i = 0; i < Row.NumFields; i++)
			if (Row.Fields[i].Kind == ERequestKind::OwnPlayerName)
				return 1;
		return 0;
	}

	// Null when there is no controller yet or the controller has no record; the caller then builds
	// no message.
	APlayerServerInfo* FindOwnRecord(UZorNetInterface& Interface)
	{
		AClientController* Controller = Interface.LookUpController();
		return Controller ? Controller->PSI : nullptr;
	}

	// The script parameters of one field, in declaration order.
	void ReadField(FFrame& Stack, const FRequestField& Field, const FScriptValue* (&Values)[2])
	{
		// Cleared first so that a kind with one parameter leaves the second null, and a kind with
		// none leaves both null.
		Values[0] = Values[1] = nullptr;
		switch (Field.Kind)
		{
		case ERequestKind::Byte:
			Values[0] = &Stack.NextArg(CPT_Byte);
			break;
		case ERequestKind::Integer:
			Values[0] = &Stack.NextArg(CPT_Int);
			break;
		case ERequestKind::String:
		// A 64-bit number arrives from script as text and is only converted when it is written.
		case ERequestKind::Integer64:
			Values[0] = &Stack.NextArg(CPT_String);
			break;
		// The one kind that takes two script parameters, which is why each field has two value
		// slots.
		case ERequestKind::Pos:
			Values[0] = &Stack.NextArg(CPT_Int);
			Values[1] = &Stack.NextArg(CPT_Int);
			break;
		case ERequestKind::Vector:
			Values[0] = &Stack.NextArg(CPT_Vector);
			break;
		case ERequestKind::Float:
			Values[0] = &Stack.NextArg(CPT_Float);
			break;
		case ERequestKind::Bool:
			Values[0] = &Stack.NextArg(CPT_Bool);
			break;
		// These take nothing from the script: the value comes from the row or the player's record.
		// Reading an argument here would shift every later parameter.
		case ERequestKind::Constant:
		case ERequestKind::OwnPlayerName:
		case ERequestKind::End:
			break;
		}
	}

	// Writes fields into one message, each with its line unless the row has none.
	struct FFieldWriter
	{
		UZorNetInterface& Interface;
		OutPMsg& Msg;
		UBOOL bLines;
		APlayerServerInfo* OwnRecord;

		void PutText(const TCHAR* Text) { Msg.PutString(appWideCharToAnsi(Text)); }

		// Writes the low half first, then the high half: 0x0000000100000002 goes out as 2, then 1.
		// When the space cannot be reserved nothing is written and Cur stays where it was.
		void PutInt64(SQWORD Value)
		{
			if (!Msg.Reserve(8))
				return;
			const DWORD Low = (DWORD)(QWORD)Value;
			const DWORD High = (DWORD)((QWORD)Value >> 32);
			// Copied bytewise because Cur can stand at any offset, for example after a single byte
			// field.
			std::memcpy(Msg.Cur, &Low, 4);
			std::memcpy(Msg.Cur + 4, &High, 4);
			Msg.Cur += 8;
		}

		void Write(const FRequestField& Field, const FScriptValue* const (&Values)[2])
		{
			const TCHAR* Name = Field.Name;
			switch (Field.Kind)
			{
			case ERequestKind::Byte:
				Msg.PutByte(Values[0]->Byte);
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackByte %s=%d"), Name, (INT)Values[0]->Byte);
				break;
			case ERequestKind::Integer:
				Msg.PutInt(Values[0]->Int);
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackInteger %s=%d"), Name, Values[0]->Int);
				break;
			case ERequestKind::String:
				PutText(*Values[0]->String);
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackString %s=%s"), Name, *Values[0]->String);
				break;
			case ERequestKind::Pos:
				Msg.PutInt(Values[0]->Int);
				Msg.PutInt(Values[1]->Int);
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackPos %s=%d:%d"), Name, Values[0]->Int, Values[1]->Int);
				break;
			case ERequestKind::Vector:
			{
				// The message carries three integers, while the log line shows the original floats
				// with two decimals.
				const FVector& V = Values[0]->Vector;
				Msg.PutInt(appTruncSaturated(V.X));
				Msg.PutInt(appTruncSaturated(V.Y));
				Msg.PutInt(appTruncSaturated(V.Z));
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackVector %s=%.02f:%.02f:%.02f"), Name, (DOUBLE)V.X,
						(DOUBLE)V.Y, (DOUBLE)V.Z);
				break;
			}
			case ERequestKind::Integer64:
			{
				const SQWORD Value = appAtoi64(*Values[0]->String);
				PutInt64(Value);
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackInteger64 %s=%I64i"), Name, Value);
				break;
			}
			case ERequestKind::Float:
				// Sends the bit pattern and not a rounded number: 1.0 travels as 0x3F800000.
				Msg.PutInt(std::bit_cast<INT>(Values[0]->Float));
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackFloat %s=%f"), Name, (DOUBLE)Values[0]->Float);
				break;
			case ERequestKind::Bool:
				Msg.PutByte(Values[0]->Bool ? 1 : 0);
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackBool %s=%d"), Name, Values[0]->Bool ? 1 : 0);
				break;
			case ERequestKind::Constant:
				// Comes from the row, so Values is null here and must not be read.
				Msg.PutInt(Field.Value);
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackIntegerValue %d"), Field.Value);
				break;
			case ERequestKind::OwnPlayerName:
			{
				// OwnRecord is not null here: ZorRunRequest builds no message for a row with this
				// field when the record is missing.
				const TCHAR* OwnName = *OwnRecord->PlayerName;
				PutText(OwnName);
				if (bLines)
					Interface.Log(REQUEST_LOG_MASK, TEXT("PackString %s=%s"), Name, OwnName);
				break;
			}
			case ERequestKind::End:
				break;
			}
		}
	};

	void Send(UZorNetInterface& Interface, const FRequestRow& Row, OutPMsg& Msg, const FRequestArgs& Args)
	{
		// The hook runs before the message is handed over, and also when GetAppData gives nothing
		// to send.
		if (Row.Hook)
			Row.Hook(Interface, Args);
		// Client needs no check, because a message exists only when ZorRunRequest found a client.
		if (AppData* Data = Msg.GetAppData())
			Interface.Client->Tell(Data);
	}

	// Steps 2 to 5 with the message of the row's form; Msg is empty when nothing is built.
	template <class TMsg>
	void RunFields(UZorNetInterface& Interface, FFrame& Stack, const FRequestRow& Row, UBOOL bBuild,
		APlayerServerInfo* OwnRecord)
	{
		// Stays empty when there is no client or a needed record is missing. The parameters are
		// still read below, since the script's position must move past them either way.
		std::optional<TMsg> Msg;
		if (bBuild)
			Msg.emplace(Row.Id);
		FRequestArgs Args;
		Args.OwnRecord = OwnRecord;
		const UBOOL bLines = (Row.Flags & REQ_NoPackLines) == 0;
		// With this flag the whole parameter list is read and finished before anything is written,
		// logged or sent. Without it each field is written right after it is read, and the list is
		// finished only after the send.
		if (Row.Flags & REQ_ParamsFirst)
		{
			for (INT i = 0; i < Row.NumFields; i++)
				ReadField(Stack, Row.Fields[i], Args.Values[i]);
			Stack.Finish();
			if (!Msg)
				return;
			FFieldWriter Writer{Interface, *Msg, bLines, OwnRecord};
			for (INT i = 0; i < Row.NumFields; i++)
				Writer.Write(Row.Fields[i], Args.Values[i]);
			Send(Interface, Row, *Msg, Args);
			return;
		}
		for (INT i = 0; i < Row.NumFields; i++)
		{
			ReadField(Stack, Row.Fields[i], Args.Values[i]);
			// Reading and writing alternate here, so an argument that is evaluated later runs
			// after the earlier fields are already in the message and the log.
			if (Msg)
				FFieldWriter{Interface, *Msg, bLines, OwnRecord}.Write(Row.Fields[i], Args.Values[i]);
		}
		if (Msg)
			Send(Interface, Row, *Msg, Args);
		// Reached with or without a message, so the script always continues after the call.
		Stack.Finish();
	}

	// The move forms: the pawn's snapshot sent at once through the movement
	// manager, whose send interval starts again.
	void RunMove(UZorNetInterface& Interface, FFrame& Stack, const FRequestRow& Row)
	{
		// Finished before the checks, so that each early return below leaves the script past the
		// parameter list.
		Stack.Finish();
		MoveManager* Manager = Interface.MoveManager;
		if (!Manager || !Interface.Client || !Manager->Pawn)
			return;
		APawn* Pawn = Manager->Pawn;
		// Moves are sent only while the pawn's level runs an AGameManager game; in other levels
		// the request does nothing.
		if (!Pawn->Level || !Cast<AGameManager>(Pawn->Level->Game))
			return;
		// Any form other than Jump that reaches this point is sent as a walk.
		Manager->SendNow(Row.Form == ERequestForm::Jump ? MOVE_Jump : MOVE_Walk);
	}
}

void ZorRunRequest(UZorNetInterface& Interface, FFrame& Stack, const FRequestRow& Row)
{
	// Shared by every request native, so the text for an unwinding error comes from the row
	// instead of a fixed guard name.
	try
	{
		if (Interface.LogFlags & Row.EntryLogMask())
			GLog->Logf(TEXT("%s"), Row.GuardText);
		// Rows that send no message of their own are the move forms; they skip the field handling
		// entirely.
		if (!Row.SendsMessage())
		{
			RunMove(Interface, Stack, Row);
			return;
		}
		APlayerServerInfo* OwnRecord = nullptr;
		UBOOL bBuild = Interface.Client != nullptr;
		// The record is looked up only for rows that send the player's name, so other requests
		// work without a controller.
		if (bBuild && NeedsOwnRecord(Row))
		{
			OwnRecord = FindOwnRecord(Interface);
			bBuild = OwnRecord != nullptr;
		}
		// The form picks the concrete message type, which is constructed inside RunFields; the
		// field writer sees both as OutPMsg.
		if (Row.Form == ERequestForm::Lobby)
			RunFields<OutLobbyPMsg>(Interface, Stack, Row, bBuild, OwnRecord);
		else
			RunFields<OutPMsg>(Interface, Stack, Row, bBuild, OwnRecord);
	}
	catch (...)
	{
		appUnwindThrow(Row.GuardText);
	}
}
