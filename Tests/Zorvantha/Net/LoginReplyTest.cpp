/*
 * Builds login reply bodies field by field, wraps them in a message as the network layer would
 * deliver them, and checks what ReadLoginReply makes of them. A reply is read as a status byte,
 * followed by either a failure code or the server set and developer flag. Whatever cannot be read
 * as a reply ends in code 127, so a caller has one result to test. The last test maps the codes to
 * their localized texts.
 */
#include "NetTestSupport.h"
#include "Support/MessageBuilder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

using ZorTest::FMessageBuilder;

namespace
{
	constexpr uint16_t ReplyId = 5001;

	// A lobby-form reply body: its id, the int32 0, then the fields.
	FMessageBuilder Reply()
	{
		FMessageBuilder Builder(ReplyId);
		Builder.Int(0);
		return Builder;
	}

	FLoginReply Read(const std::string& Body)
	{
		// Told is given only the raw pointer, so Data must live until the reply has been read; the
		// result is returned by value.
		std::unique_ptr<AppData> Data = ZorTest::MakeAppData(Body);
		ClientTold Told(Data.get());
		return ReadLoginReply(&Told);
	}
}

TEST(LoginReply, FailureCodesReadAsTheyCome)
{
	for (INT Code : {1, 2, 16, 18, 19, 21, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 126, 127, 255})
	{
		const FLoginReply Got = Read(Reply().Byte(1).Byte((uint8_t)Code).GetBody());
		EXPECT_EQ(Got.Code, Code);
		EXPECT_FALSE(Got.Succeeded());
	}
	// Any status but 0 fails; a failure whose code byte is 0 does not read as success.
	EXPECT_EQ(Read(Reply().Byte(200).Byte(16).GetBody()).Code, 16);
	EXPECT_EQ(Read(Reply().Byte(1).Byte(0).GetBody()).Code, 127);
}

TEST(LoginReply, SuccessCarriesTheServerSetAndTheDeveloperFlag)
{
	// The order of the fields is fixed: status, name, id, flag. Each is read from where the one
	// before ended.
	const FLoginReply Full = Read(Reply().Byte(0).Str("Aster Reach").Int(7).Bool(true).GetBody());
	EXPECT_TRUE(Full.Succeeded());
	EXPECT_TEXTEQ(Full.ServerSetName, TEXT("Aster Reach"));
	EXPECT_EQ(Full.ServerSetId, 7);
	EXPECT_TRUE(Full.bDeveloper);

	// A bare success status is enough. Fields that are not there read as an empty name, the
	// largest INT and false, so 2147483647 means that no id came.
	const FLoginReply Alone = Read(Reply().Byte(0).GetBody());
	EXPECT_TRUE(Alone.Succeeded());
	EXPECT_TEXTEQ(Alone.ServerSetName, TEXT(""));
	EXPECT_EQ(Alone.ServerSetId, 2147483647);
	EXPECT_FALSE(Alone.bDeveloper);

	// A string count past the end: no name, and what follows reads past the end too.
	const FLoginReply BadCount = Read(Reply().Byte(0).Int(1000).Bytes("Aster").GetBody());
	EXPECT_TRUE(BadCount.Succeeded());
	EXPECT_TEXTEQ(BadCount.ServerSetName, TEXT(""));
	EXPECT_EQ(BadCount.ServerSetId, 2147483647);
	EXPECT_FALSE(BadCount.bDeveloper);
	// A negative string count does not undo the success either, since the status was read before
	// it.
	EXPECT_TRUE(Read(Reply().Byte(0).Int(-5).Int(3).GetBody()).Succeeded());
}

TEST(LoginReply, WhatIsNoReplyFailsWithCode127)
{
	EXPECT_EQ(Read(Reply().Byte(1).GetBody()).Code, 127) << "status without a code";
	EXPECT_EQ(Read(Reply().GetBody()).Code, 127) << "nothing after the header";
	// Only two bytes follow the id, where the header's int32 needs four.
	EXPECT_EQ(Read(FMessageBuilder(ReplyId).Byte(0).Byte(0).GetBody()).Code, 127) << "short header";
	EXPECT_EQ(Read(std::string()).Code, 127) << "empty body";
	EXPECT_EQ(Read(std::string("\x89")).Code, 127) << "shorter than an id";

	ClientTold NoBody(nullptr);
	EXPECT_EQ(ReadLoginReply(&NoBody).Code, 127);
	EXPECT_EQ(ReadLoginReply(nullptr).Code, 127);

	// Another kind of message first.
	ClientDisconnected Closed(0);
	EXPECT_EQ(ReadLoginReply(&Closed).Code, 127);
	// This body would read as success from a ClientTold, so the failure below comes from the kind
	// of message alone.
	std::unique_ptr<AppData> Success = ZorTest::MakeAppData(Reply().Byte(0).GetBody());
	NearOccupantTold FromOccupant(3, Success.get());
	EXPECT_EQ(ReadLoginReply(&FromOccupant).Code, 127);
}

TEST(LoginReply, ErrorTextsFollowTheCodes)
{
	ZorNetTest::FScopedConfig Config;
	struct FCase
	{
		INT Code;
		const TCHAR* Key;
	};
	// The last three codes have no text of their own and share the fallback, 0 included, although
	// it is no failure.
	const FCase Cases[] = {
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
		{73, TEXT("UnknownError")},
		{127, TEXT("UnknownError")},
		{0, TEXT("UnknownError")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Text = GetLoginErrorText(Case.Code);
		EXPECT_TEXTEQ(Text, LocalizeError(Case.Key, TEXT("Zorvantha"))) << Case.Code;
		// A key without a text localizes to a placeholder that starts with "<?". Both sides of the
		// comparison above would then hold the same placeholder and match, so it is ruled out
		// here.
		EXPECT_EQ(Text.InStr(TEXT("<?")), INDEX_NONE) << Case.Code << " has a text";
	}
}
