// The game message codec.
//
// A game message is an AppData body: a 16-bit id, then the fields of that
// message, little-endian. The lobby form (login and lobby messages) has an
// int32 0 between the id and the fields.
//
//   byte 1, bool 1 (any nonzero byte is true), short 2, int 4, int64 8 (low
//   word first), float 4 (the raw bits, as an int), pos 8 (x, y), quad 16,
//   string 4 + n: an int32 n counting the text and its terminating 0 byte.
//
// InPMsg reads a received body and never fails: a read that does not fit in
// the body yields the field's past-the-end value (byte 127, bool false, int
// 2147483647, int64 140737488355327, string empty; each int of a pos or quad
// on its own). Offsets count from the first field byte. Every read moves the
// cursor just past its field, also past the end; the cursor never goes below
// 0 and length arithmetic cannot overflow.
//
// OutPMsg and OutLobbyPMsg write a body for sending. When the body cannot
// grow, the failure is recorded and GetAppData gives null, so nothing is sent.
#pragma once

#include "ZorvanthaApi.h"
#include "KelAppData.h"
#include "KelPos.h"

#include <bit>
#include <cstring>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "message fields are little-endian");

enum
{
	PMSG_PAST_END_BYTE = 0x7F,
	PMSG_PAST_END_INT = 0x7FFFFFFF,
};
constexpr SQWORD PMSG_PAST_END_INT64 = 0x00007FFFFFFFFFFFLL;

// A text read from a message: its counted bytes up to the first 0 byte, owned
// and terminated.
class ZORVANTHA_API FPMsgText
{
public:
	FPMsgText() = default;
	FPMsgText(const ANSICHAR* Bytes, INT Count) : Text(Bytes, (size_t)Count) {}

	const ANSICHAR* operator*() const { return Text.c_str(); }
	INT Len() const { return (INT)Text.size(); }
	UBOOL IsEmpty() const { return Text.empty(); }
	// The text converted from the language's code page.
	FString ToString() const;

private:
	std::string Text;
};

struct FPMsgQuad
{
	INT A, B, C, D;
};

struct ZORVANTHA_API InPMsg
{
	INT Cursor = 0; // offset of the next field, from the first field byte
	INT Length = 0; // number of field bytes
	const BYTE* Fields = nullptr; // first field byte, null for an empty reader

	InPMsg() = default;
	// A reader over the fields of Data; a missing body or one shorter than the
	// id gives an empty reader.
	explicit InPMsg(const AppData* Data);

	// The fields of a lobby-form reply start 4 bytes later.
	void SkipLobbyHeader();

	BYTE ReadByte(INT Off)
	{
		const BYTE* Bytes = Take(Off, 1);
		return Bytes ? *Bytes : (BYTE)PMSG_PAST_END_BYTE;
	}
	UBOOL ReadBool(INT Off)
	{
		const BYTE* Bytes = Take(Off, 1);
		return Bytes && *Bytes ? 1 : 0;
	}
	INT ReadInt(INT Off)
	{
		const BYTE* Bytes = Take(Off, 4);
		return Bytes ? Load<INT>(Bytes) : (INT)PMSG_PAST_END_INT;
	}
	SQWORD ReadInt64(INT Off)
	{
		const BYTE* Bytes = Take(Off, 8);
		return Bytes ? Load<SQWORD>(Bytes) : PMSG_PAST_END_INT64;
	}
	// The raw 32 bits of a float, stored unchanged.
	FLOAT ReadFloat(INT Off) { return std::bit_cast<FLOAT>(ReadInt(Off)); }
	FPMsgText ReadString(INT Off);
	// The bytes of the string at Off, up to its first 0 (none when it is past the
	// end), moving the cursor as ReadString does.
	std::string_view ReadStringBytes(INT Off);
	Pos ReadPos(INT Off);
	Pos ReadPosHere() { return ReadPos(Cursor); }
	FPMsgQuad ReadQuad(INT Off);

	// The same at the cursor; strings converted from the language's code page.
	BYTE ReadByte() { return ReadByte(Cursor); }
	UBOOL ReadBool() { return ReadBool(Cursor); }
	INT ReadInt() { return ReadInt(Cursor); }
	SQWORD ReadInt64() { return ReadInt64(Cursor); }
	FLOAT ReadFloat() { return ReadFloat(Cursor); }
	FString ReadText();
	FName ReadName() { return FName(*ReadText()); }

	// Whether another entry of a counted list may start: the cursor lies inside the body.
	UBOOL HasMore() const { return Cursor >= 0 && Cursor < Length; }

	// Runs Entry(i) for i = 0 .. Count - 1 while the cursor lies inside the body
	// and each entry moves it on; returns the number of entries run. Every list
	// whose count comes from a message is read through this.
	template <class TEntry>
	INT ReadEntries(INT Count, TEntry&& Entry)
	{
		INT Done = 0;
		while (Done < Count && HasMore())
		{
			const INT Before = Cursor;
			Entry(Done++);
			if (Cursor <= Before)
				break;
		}
		return Done;
	}

private:
	// Moves the cursor past a field of Size bytes at Off; the field's bytes, or
	// null when it does not fit. No field lies before the body: a negative
	// offset reads as past the end. The cursor saturates instead of overflowing.
	const BYTE* Take(INT Off, INT Size)
	{
		const SQWORD End = (SQWORD)Off + Size;
		if (Off < 0)
		{
			Cursor = MAXINT;
			return nullptr;
		}
		Cursor = End > MAXINT ? MAXINT : (INT)End;
		return End <= Length ? Fields + Off : nullptr;
	}
	template <class T>
	static T Load(const BYTE* Bytes)
	{
		T Value;
		std::memcpy(&Value, Bytes, sizeof(T));
		return Value;
	}
};

class ZORVANTHA_API OutPMsg
{
public:
	explicit OutPMsg(_WORD Id);
	virtual ~OutPMsg();
	OutPMsg(const OutPMsg&) = delete;
	OutPMsg& operator=(const OutPMsg&) = delete;

	// The body, sized to what was written; null when a write failed. The writer
	// keeps it.
	virtual AppData* GetAppData();

	// Each appends one field at Cur (Off below 0) or writes it at Base + Off,
	// which must lie inside what was written.
	void PutByte(BYTE Value, INT Off = -1);
	void PutShort(_WORD Value, INT Off = -1);
	void PutInt(INT Value, INT Off = -1);
	void PutString(const ANSICHAR* S, INT Off = -1);
	// Room for Count more bytes at Cur; Cur does not move.
	UBOOL Reserve(INT Count);

	UBOOL HasFailed() const { return bFailed; }

	AppData* Data;
	BYTE* Begin; // first byte of the body
	BYTE* Base; // first field byte after the header
	BYTE* Cur; // next byte to write

protected:
	OutPMsg(_WORD Id, UBOOL bLobbyForm);

private:
	// Makes the body Size bytes long, moving the pointers with its storage.
	UBOOL Grow(QWORD Size);
	void Put(const void* Bytes, INT Count, INT Off);
	UBOOL bFailed = 0;
};

class ZORVANTHA_API OutLobbyPMsg : public OutPMsg
{
public:
	explicit OutLobbyPMsg(_WORD Id) : OutPMsg(Id, 1) {}
};
