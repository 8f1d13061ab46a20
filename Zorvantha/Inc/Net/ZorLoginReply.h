// The login messages and the reader of the login reply.
//
// Requests (lobby form): 1001 user and password, 1009 the same through the
// partner portal, 1006 the authentication key, 1008 the return to the lobby;
// each starts with the protocol version, byte 0 then byte 108.
//
// The reply is the first message after the request; it must be a ClientTold
// whose lobby-form body holds a status byte (0 success), then on failure the
// code byte, on success the server set's name (string), its id (int) and the
// developer flag (bool). Its id is not looked at.
#pragma once

#include "ZorvanthaApi.h"

class ClientMsg;

enum ELoginMessage
{
	LOGIN_USER_PASSWORD = 1001,
	LOGIN_AUTH_KEY = 1006,
	LOGIN_LOBBY_TOKEN = 1008,
	LOGIN_PARTNER_PORTAL = 1009,
};

enum
{
	LOGIN_VERSION_MAJOR = 0,
	LOGIN_VERSION_MINOR = 108,
	LOGIN_SUCCESS = 0,
	// A reply that is missing, of another kind or without its code; also a
	// request that could not be made.
	LOGIN_UNKNOWN_FAILURE = 127,
};

struct FLoginReply
{
	INT Code = LOGIN_UNKNOWN_FAILURE; // 0 on success
	FString ServerSetName;
	INT ServerSetId = 0;
	UBOOL bDeveloper = 0;

	UBOOL Succeeded() const { return Code == LOGIN_SUCCESS; }
};

// Reads Msg as the login reply; never fails (an empty or short body reads as the
// codec's past-the-end values, another kind of message as code 127).
ZORVANTHA_API FLoginReply ReadLoginReply(const ClientMsg* Msg);

// The localised text of a failure code (section Errors of the game's package);
// codes without a text of their own read "UnknownError".
ZORVANTHA_API FString GetLoginErrorText(INT Code);
