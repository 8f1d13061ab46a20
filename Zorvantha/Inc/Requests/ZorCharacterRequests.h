// The first family of requests: character modes, chat, point use and
// resurrection, portals, skill assignment, the return to the lobby, the
// server command, the user report, movement and jump.
//
// X(Stem, Id, Form, Flags, Hook, fields in message order...): the native is
// execNoti + Stem (Requests/ZorRequestRow.h); each field takes the native's next
// parameters in order.
#pragma once

#include "Requests/ZorRequestRow.h"

// Lists the requests as rows of one X macro, so one text can give each native's declaration, row
// and definition, according to the macro passed in. Field order fixes both the order the script
// parameters are read and the bytes sent: UsePoint gives int16 107, one byte Type and int32 Point,
// 7 bytes. GoLobby puts int32 0 after its id; Move and Jump have id 0 because they build no
// message. UserReport takes its name from the own record, so its native reads one parameter. A
// line comment among the continued lines would swallow the rows after it.
#define ZOR_CHARACTER_REQUESTS(X)                                                                                      \
	X(Armed, 100, Plain, REQ_None, nullptr)                                                                            \
	X(Disarmed, 101, Plain, REQ_None, nullptr)                                                                         \
	X(Run, 102, Plain, REQ_None, nullptr)                                                                              \
	X(Walk, 103, Plain, REQ_None, nullptr)                                                                             \
	X(PK, 104, Plain, REQ_None, nullptr)                                                                               \
	X(NotPK, 105, Plain, REQ_None, nullptr)                                                                            \
	X(Tell, 106, Plain, REQ_None, nullptr, ZorField::Byte(TEXT("Type")), ZorField::String(TEXT("Message")))            \
	X(UsePoint, 107, Plain, REQ_None, nullptr, ZorField::Byte(TEXT("Type")), ZorField::Integer(TEXT("Point")))         \
	X(ResurrectAt, 108, Plain, REQ_None, nullptr, ZorField::Byte(TEXT("Type")), ZorField::Byte(TEXT("DeadType")))      \
	X(Whisper, 109, Plain, REQ_None, nullptr, ZorField::String(TEXT("Receiver")), ZorField::String(TEXT("Message")))  \
	X(PortalSave, 110, Plain, REQ_None, nullptr, ZorField::Integer(TEXT("Index")), ZorField::String(TEXT("Memo")))     \
	X(PortalMemo, 111, Plain, REQ_None, nullptr, ZorField::Integer(TEXT("Index")), ZorField::String(TEXT("Memo")))     \
	X(PortalInfo, 112, Plain, REQ_None, nullptr, ZorField::Integer(TEXT("Index")))                                    \
	X(PortalMove, 113, Plain, REQ_None, nullptr, ZorField::Integer(TEXT("Index")))                                    \
	X(SkillAssign, 114, Plain, REQ_None, nullptr, ZorField::Byte(TEXT("Index")), ZorField::String(TEXT("SkillName")))  \
	X(PortalRemove, 115, Plain, REQ_None, nullptr, ZorField::Integer(TEXT("Index")))                                  \
	X(GoLobby, 1007, Lobby, REQ_None, nullptr)                                                                         \
	X(Command, 23000, Plain, REQ_None, nullptr, ZorField::String(TEXT("Command")))                                    \
	X(UserReport, 29999, Plain, REQ_NoPackLines | REQ_ParamsFirst, nullptr, ZorField::OwnPlayerName(),                \
		ZorField::String(TEXT("Report")))                                                                              \
	X(Move, 0, Move, REQ_None, nullptr)                                                                                \
	X(Jump, 0, Jump, REQ_None, nullptr)
