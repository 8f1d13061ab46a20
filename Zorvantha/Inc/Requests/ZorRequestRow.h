// The request table's row: what one request native of UZorNetInterface sends.
//
// A row names the script function, its message id and form, its fields in
// message order (each a kind and the name its log line shows) and its flags.
// One frame function (ZorRunRequest, Src/Requests/UnRequestFrame.cpp) runs
// every row:
//   1. the entry line (the guard text) to GLog when bit value 4 of LogFlags is
//      set (the move form: the sign bit);
//   2. the message is started with the id (the lobby form: OutLobbyPMsg);
//   3. each field's parameters are read in order and the field written at
//      once, with its line through UZorNetInterface::Log under mask 4;
//   4. the row's hook, then Client::Tell;
//   5. the parameter list is finished.
// Without a Client (or, for a row with the own player's name, without the own
// record) the parameters are still read and finished, and nothing is built.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class APlayerServerInfo;
class UZorNetInterface;

// Field kinds. Each reads its script parameters (none for Constant and
// OwnPlayerName) and writes its bytes:
//   Byte       byte             1 byte              "PackByte %s=%d"
//   Integer    int              int32               "PackInteger %s=%d"
//   String     string           int32 n, n bytes    "PackString %s=%s"
//   Pos        int, int         int32 X, int32 Y    "PackPos %s=%d:%d"
//   Vector     vector           3 int32 toward 0    "PackVector %s=%.02f:%.02f:%.02f"
//   Integer64  string (decimal) 8 bytes, low first  "PackInteger64 %s=%I64i"
//   Float      float            the raw 32 bits     "PackFloat %s=%f"
//   Bool       bool             1 byte, 1 or 0      "PackBool %s=%d"
//   Constant   none             int32 Value         "PackIntegerValue %d"
//   OwnPlayerName  none         the own record's name as a String
enum class ERequestKind : BYTE
{
	End, // closes a row's list
	Byte,
	Integer,
	String,
	Pos,
	Vector,
	Integer64,
	Float,
	Bool,
	Constant,
	OwnPlayerName,
};

struct FRequestField
{
	ERequestKind Kind = ERequestKind::End;
	const TCHAR* Name = nullptr; // the name its log line shows
	INT Value = 0; // Constant's value
};

// The fields as the family lists write them.
namespace ZorField
{
	constexpr FRequestField Byte(const TCHAR* Name) { return {ERequestKind::Byte, Name}; }
	constexpr FRequestField Integer(const TCHAR* Name) { return {ERequestKind::Integer, Name}; }
	constexpr FRequestField String(const TCHAR* Name) { return {ERequestKind::String, Name}; }
	constexpr FRequestField Pos(const TCHAR* Name) { return {ERequestKind::Pos, Name}; }
	constexpr FRequestField Vector(const TCHAR* Name) { return {ERequestKind::Vector, Name}; }
	constexpr FRequestField Integer64(const TCHAR* Name) { return {ERequestKind::Integer64, Name}; }
	constexpr FRequestField Float(const TCHAR* Name) { return {ERequestKind::Float, Name}; }
	constexpr FRequestField Bool(const TCHAR* Name) { return {ERequestKind::Bool, Name}; }
	constexpr FRequestField Constant(INT Value) { return {ERequestKind::Constant, nullptr, Value}; }
	constexpr FRequestField OwnPlayerName() { return {ERequestKind::OwnPlayerName, TEXT("Name")}; }
}

enum class ERequestForm : BYTE
{
	Plain, // int16 id, then the fields
	Lobby, // int16 id, int32 0, then the fields
	Move, // no message of its own: the movement manager sends the pawn's move
	Jump, // the same, as a jump
};

enum ERequestFlags : DWORD
{
	REQ_None = 0,
	REQ_NoPackLines = 0x01, // the fields write no log line
	REQ_ParamsFirst = 0x02, // every parameter is read and the list finished before the message is built
	REQ_FullGuardText = 0x04, // the guard text keeps "Noti" ("UZorNetInterface::execNotiX")
};

// The parameters a row's fields read: up to two per field, by field index, null
// where a field reads fewer. Entries past the row's fields are not set (the
// frame runs for every request, so nothing it does not need is cleared).
struct FRequestArgs
{
	enum
	{
		MAX_FIELDS = 16
	};
	const FScriptValue* Values[MAX_FIELDS][2];
	APlayerServerInfo* OwnRecord = nullptr;
};

// Runs after the fields are written, before the send.
using FRequestHook = void (*)(UZorNetInterface& Interface, const FRequestArgs& Args);

struct FRequestRow
{
	const TCHAR* ScriptName; // "NotiTell"
	const TCHAR* GuardText; // "UZorNetInterface::execTell": the guard and the entry line
	_WORD Id; // 0 for the move forms
	ERequestForm Form;
	DWORD Flags;
	FRequestHook Hook; // null: none
	const FRequestField* Fields;
	INT NumFields;

	UBOOL SendsMessage() const { return Form == ERequestForm::Plain || Form == ERequestForm::Lobby; }
	// The LogFlags bit of the entry line.
	DWORD EntryLogMask() const { return Form == ERequestForm::Move ? 0x80000000u : 4u; }
};

// The frame of every request native.
ZORVANTHA_API void ZorRunRequest(UZorNetInterface& Interface, FFrame& Stack, const FRequestRow& Row);

// Every row of every family, in list order.
ZORVANTHA_API const FRequestRow* const* ZorRequestRows(INT& Count);

// A row from a family list's entry: Stem is the script name without "Noti".
#define ZOR_DEFINE_REQUEST_ROW(Stem, Id, Form, Flags, Hook, ...)                                                       \
	static constexpr FRequestField ZorRequestFieldsNoti##Stem[] = {__VA_ARGS__ __VA_OPT__(, ) FRequestField{}};         \
	static_assert(sizeof(ZorRequestFieldsNoti##Stem) / sizeof(FRequestField) - 1 <= FRequestArgs::MAX_FIELDS);        \
	extern const FRequestRow ZorRequestRowNoti##Stem;                                                                  \
	const FRequestRow ZorRequestRowNoti##Stem = {TEXT("Noti" #Stem),                                                   \
		((Flags) & REQ_FullGuardText) ? TEXT("UZorNetInterface::execNoti" #Stem) : TEXT("UZorNetInterface::exec" #Stem), \
		(_WORD)(Id), ERequestForm::Form, (DWORD)(Flags), Hook, ZorRequestFieldsNoti##Stem,                            \
		(INT)(sizeof(ZorRequestFieldsNoti##Stem) / sizeof(FRequestField)) - 1};
// The native of a row: execNoti + Stem, exported as intUZorNetInterfaceexecNoti + Stem and
// registered by that name (number -1).
#define ZOR_DEFINE_REQUEST_NATIVE(Stem, ...)                                                                           \
	IMPLEMENT_FUNCTION(UZorNetInterface, -1, execNoti##Stem)                                                          \
	void UZorNetInterface::execNoti##Stem(FFrame& Stack, RESULT_DECL)                                                  \
	{                                                                                                                  \
		(void)Result;                                                                                                  \
		ZorRunRequest(*this, Stack, ZorRequestRowNoti##Stem);                                                          \
	}
#define ZOR_DEFINE_REQUEST(...) ZOR_DEFINE_REQUEST_ROW(__VA_ARGS__) ZOR_DEFINE_REQUEST_NATIVE(__VA_ARGS__)
