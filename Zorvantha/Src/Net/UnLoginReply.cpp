/*
 * Turns the server's answer to a login into an FLoginReply, and a login code into localized text.
 * A success carries the server set and the developer flag; a failure carries only its code.
 */
#include "Net/ZorLoginReply.h"

#include "Net/UnZorNetUtil.h"
#include "KelClientMsg.h"

namespace
{
	struct FLoginErrorKey
	{
		INT Code;
		const TCHAR* Key;
	};
	const FLoginErrorKey GLoginErrorKeys[] = {
		{1, TEXT("WrongPasswd")},
		{16, TEXT("AlreadyLogin")},
		{18, TEXT("TooManyClient")},
		{19, TEXT("VersionMismatch")},
		{21, TEXT("NoSuchUser")},
		{66, TEXT("NoAccount")},
		{67, TEXT("ExpiredUser")},
		{68, TEXT("ExpiredGroup")},
		{69, TEXT("WrongAuthCode")},
		{70, TEXT("InvalidLoginPath")},
		{71, TEXT("BlockedIP")},
		{72, TEXT("BlockedIPByGM")},
		{74, TEXT("UnderAge")},
		{75, TEXT("BlockedAccount")},
	};
}

FLoginReply ReadLoginReply(const ClientMsg* Msg)
{
	guard(ReadLoginReply);
	FLoginReply Reply;
	// A null message or one of another type yields the default reply, so the caller needs no check
	// of its own.
	if (!Msg || Msg->GetType() != ClientToldType)
		return Reply;
	InPMsg Body(static_cast<const ClientTold*>(Msg)->GetAppData());
	Body.SkipLobbyHeader();
	const BYTE Status = Body.ReadByte(0);
	if (Status != 0)
	{
		Reply.Code = Body.ReadByte();
		// A failure never reads as success, whatever its code byte says.
		if (Reply.Code == LOGIN_SUCCESS)
			Reply.Code = LOGIN_UNKNOWN_FAILURE;
		return Reply;
	}
	Reply.Code = LOGIN_SUCCESS;
	// The fields are read in the order of the body; moving one shifts those after it.
	Reply.ServerSetName = Body.ReadText();
	Reply.ServerSetId = Body.ReadInt();
	Reply.bDeveloper = Body.ReadBool();
	return Reply;
	unguard;
}

FString GetLoginErrorText(INT Code)
{
	// A code missing from the table, such as 2 or 17, keeps this key.
	const TCHAR* Key = TEXT("UnknownError");
	for (const FLoginErrorKey& Entry : GLoginErrorKeys)
		if (Entry.Code == Code)
			Key = Entry.Key;
	return FString(LocalizeError(Key, TEXT("Zorvantha")));
}
