/*
 * Reads and builds the binary messages exchanged over the network. The reader works on a borrowed
 * body behind the two-byte id: each read takes an offset and leaves a cursor behind it, so fields
 * must be read in the order they were written. The writer owns its buffer, appends at the end when
 * the offset is negative and otherwise overwrites fields already written. Its first failure is
 * final: GetAppData then returns null, so callers can check once at the end.
 */
#include "Net/UnZorNetUtil.h"

#include "Text/ZorTextConvert.h"


namespace
{
	enum
	{
		ID_SIZE = 2,
		LOBBY_HEADER_SIZE = 4,
	};

	// A cursor value for an offset past Off by Size, saturated so that it stays
	// past the end instead of overflowing.
	INT CursorAfter(INT Off, SQWORD Size)
	{
		// The sum is made in 64 bits: Off 2147483640 and Size 100 give 2147483740, which is cut to
		// MAXINT, 2147483647.
		const SQWORD End = (SQWORD)Off + Size;
		return End > MAXINT ? MAXINT : (INT)End;
	}
}

FString FPMsgText::ToString() const
{
	return appAnsiToWideString(Text.data(), (INT)Text.size());
}

/*-----------------------------------------------------------------------------
	InPMsg.
-----------------------------------------------------------------------------*/

InPMsg::InPMsg(const AppData* Data)
{
	// A body shorter than the id gives no fields, and the upper bound keeps Length within an INT.
	// A body of 10 bytes has a Length of 8.
	if (Data && Data->GetBody() && Data->GetSize() >= ID_SIZE && Data->GetSize() - ID_SIZE <= (DWORD)MAXINT)
	{
		Fields = (const BYTE*)Data->GetBody() + ID_SIZE;
		Length = (INT)(Data->GetSize() - ID_SIZE);
	}
}

void InPMsg::SkipLobbyHeader()
{
	// A body of exactly four bytes holds the header alone and is left empty.
	if (Length > LOBBY_HEADER_SIZE)
	{
		Fields += LOBBY_HEADER_SIZE;
		Length -= LOBBY_HEADER_SIZE;
	}
	else
	{
		Fields = nullptr;
		Length = 0;
	}
}

// The view returned points into the message body, so it must not outlive the message data.
std::string_view InPMsg::ReadStringBytes(INT Off)
{
	if (Off < 0)
	{
		Cursor = MAXINT;
		return {};
	}
	// A count that does not fit leaves the cursor where it was.
	if ((SQWORD)Off + 4 > Length)
		return {};
	const INT Count = Load<INT>(Fields + Off);
	const INT TextOff = Off + 4;
	if (Count < 0)
	{
		// A negative count reads as an empty string, and only its four bytes are passed over.
		Cursor = TextOff;
		return {};
	}
	// Moved before the length check, so that after a cut-off string the next string read also
	// finds nothing. Off 0 with Count 5 puts the cursor at 9.
	Cursor = CursorAfter(TextOff, Count);
	if ((SQWORD)TextOff + Count > Length)
		return {};
	const ANSICHAR* Text = (const ANSICHAR*)Fields + TextOff;
	// The text ends at its first zero byte, while the cursor has already passed all Count bytes.
	const void* Zero = std::memchr(Text, 0, (size_t)Count);
	return std::string_view(Text, Zero ? (size_t)((const ANSICHAR*)Zero - Text) : (size_t)Count);
}

FPMsgText InPMsg::ReadString(INT Off)
{
	const std::string_view Bytes = ReadStringBytes(Off);
	return FPMsgText(Bytes.data(), (INT)Bytes.size());
}

FString InPMsg::ReadText()
{
	const std::string_view Bytes = ReadStringBytes(Cursor);
	return appAnsiToWideString(Bytes.data(), (INT)Bytes.size());
}

Pos InPMsg::ReadPos(INT Off)
{
	// Two statements, because C++ does not fix the order in which arguments are evaluated and Y
	// starts where X ended.
	const INT X = ReadInt(Off);
	const INT Y = ReadInt(Cursor);
	return Pos(X, Y);
}

FPMsgQuad InPMsg::ReadQuad(INT Off)
{
	FPMsgQuad Quad;
	Quad.A = ReadInt(Off);
	Quad.B = ReadInt(Cursor);
	Quad.C = ReadInt(Cursor);
	Quad.D = ReadInt(Cursor);
	return Quad;
}

/*-----------------------------------------------------------------------------
	OutPMsg.
-----------------------------------------------------------------------------*/

OutPMsg::OutPMsg(_WORD Id) : OutPMsg(Id, 0)
{
}

OutPMsg::OutPMsg(_WORD Id, UBOOL bLobbyForm) : Data(new AppData())
{
	Begin = Base = Cur = (BYTE*)Data->GetBody();
	Put(&Id, sizeof(Id), -1);
	if (bLobbyForm)
	{
		const INT Zero = 0;
		Put(&Zero, sizeof(Zero), -1);
	}
	// Later offsets count from here, so an in-place write cannot reach the id or the lobby zero.
	Base = Cur;
}

OutPMsg::~OutPMsg()
{
	delete Data;
}

AppData* OutPMsg::GetAppData()
{
	if (bFailed)
		return nullptr;
	// Sets the size to the bytes written, which drops any surplus from Reserve. The writer still
	// owns the returned object.
	Data->SetSize((uint32_t)(Cur - Begin));
	return Data;
}

UBOOL OutPMsg::Grow(QWORD Size)
{
	if (bFailed || Size > 0xFFFFFFFFull || !Data->SetSize((uint32_t)Size))
	{
		bFailed = 1;
		return 0;
	}
	BYTE* NewBegin = (BYTE*)Data->GetBody();
	// Resizing may move the buffer, so the three pointers are carried over by their distances from
	// its start.
	if (NewBegin != Begin)
	{
		Base = NewBegin + (Base - Begin);
		Cur = NewBegin + (Cur - Begin);
		Begin = NewBegin;
	}
	return 1;
}

void OutPMsg::Put(const void* Bytes, INT Count, INT Off)
{
	if (Off < 0)
	{
		if (Grow((QWORD)(Cur - Begin) + (QWORD)Count))
		{
			std::memcpy(Cur, Bytes, (size_t)Count);
			Cur += Count;
		}
		return;
	}
	// A field written in place must lie inside what was written already.
	if ((SQWORD)Off + Count > Cur - Base)
	{
		bFailed = 1;
		return;
	}
	std::memcpy(Base + Off, Bytes, (size_t)Count);
}

void OutPMsg::PutByte(BYTE Value, INT Off)
{
	Put(&Value, sizeof(Value), Off);
}

void OutPMsg::PutShort(_WORD Value, INT Off)
{
	Put(&Value, sizeof(Value), Off);
}

void OutPMsg::PutInt(INT Value, INT Off)
{
	Put(&Value, sizeof(Value), Off);
}

void OutPMsg::PutString(const ANSICHAR* S, INT Off)
{
	if (!S)
		S = "";
	const size_t Len = std::strlen(S);
	if (Len >= (size_t)MAXINT)
	{
		bFailed = 1;
		return;
	}
	// The count includes the closing zero: "AB" is stored as count 3 and takes 7 bytes in all.
	const INT Count = (INT)Len + 1;
	if (Off < 0)
	{
		// The count and the text as one field, so that a failure writes neither.
		if (Grow((QWORD)(Cur - Begin) + 4 + (QWORD)Count))
		{
			std::memcpy(Cur, &Count, 4);
			std::memcpy(Cur + 4, S, (size_t)Count);
			Cur += 4 + Count;
		}
		return;
	}
	if ((SQWORD)Off + 4 + Count > Cur - Base)
	{
		bFailed = 1;
		return;
	}
	std::memcpy(Base + Off, &Count, 4);
	std::memcpy(Base + Off + 4, S, (size_t)Count);
}

UBOOL OutPMsg::Reserve(INT Count)
{
	return Grow((QWORD)(Cur - Begin) + (QWORD)Max(Count, 0));
}
