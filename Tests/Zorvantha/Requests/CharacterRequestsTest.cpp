// The first family's natives called by name in a logged-in session: the bytes
// the test area server records for each, and the lines they log with the
// request bit of LogFlags on and off.
#include "RequestSession.h"

using namespace ZorRequestTest;

namespace
{
	struct FRowCase
	{
		const TCHAR* Native;
		_WORD Id;
		TArray<FScriptValue> Args;
		const char* Bytes; // written by hand
		std::vector<std::string> Lines; // with bit value 4 of LogFlags
	};

	FScriptValue B(BYTE V) { return FScriptValue(V); }
	FScriptValue I(INT V) { return FScriptValue(V); }
	FScriptValue S(const TCHAR* V) { return FScriptValue(V); }

	const std::vector<FRowCase>& Rows()
	{
		static const std::vector<FRowCase> Cases = {
			{TEXT("NotiArmed"), 100, {}, "64 00", {"UZorNetInterface::execArmed"}},
			{TEXT("NotiDisarmed"), 101, {}, "65 00", {"UZorNetInterface::execDisarmed"}},
			{TEXT("NotiRun"), 102, {}, "66 00", {"UZorNetInterface::execRun"}},
			{TEXT("NotiWalk"), 103, {}, "67 00", {"UZorNetInterface::execWalk"}},
			{TEXT("NotiPK"), 104, {}, "68 00", {"UZorNetInterface::execPK"}},
			{TEXT("NotiNotPK"), 105, {}, "69 00", {"UZorNetInterface::execNotPK"}},
			{TEXT("NotiTell"), 106, {B(3), S(TEXT("hi"))}, "6A 00 03 03 00 00 00 68 69 00",
				{"UZorNetInterface::execTell", "PackByte Type=3", "PackString Message=hi"}},
			{TEXT("NotiUsePoint"), 107, {B(2), I(5)}, "6B 00 02 05 00 00 00",
				{"UZorNetInterface::execUsePoint", "PackByte Type=2", "PackInteger Point=5"}},
			{TEXT("NotiResurrectAt"), 108, {B(1), B(255)}, "6C 00 01 FF",
				{"UZorNetInterface::execResurrectAt", "PackByte Type=1", "PackByte DeadType=255"}},
			{TEXT("NotiWhisper"), 109, {S(TEXT("Bo")), S(TEXT("yo"))},
				"6D 00 03 00 00 00 42 6F 00 03 00 00 00 79 6F 00",
				{"UZorNetInterface::execWhisper", "PackString Receiver=Bo", "PackString Message=yo"}},
			{TEXT("NotiPortalSave"), 110, {I(7), S(TEXT("Gate"))}, "6E 00 07 00 00 00 05 00 00 00 47 61 74 65 00",
				{"UZorNetInterface::execPortalSave", "PackInteger Index=7", "PackString Memo=Gate"}},
			// An empty text is int32 1 and one 0 byte.
			{TEXT("NotiPortalMemo"), 111, {I(-1), S(TEXT(""))}, "6F 00 FF FF FF FF 01 00 00 00 00",
				{"UZorNetInterface::execPortalMemo", "PackInteger Index=-1", "PackString Memo="}},
			{TEXT("NotiPortalInfo"), 112, {I(258)}, "70 00 02 01 00 00",
				{"UZorNetInterface::execPortalInfo", "PackInteger Index=258"}},
			{TEXT("NotiPortalMove"), 113, {I(3)}, "71 00 03 00 00 00",
				{"UZorNetInterface::execPortalMove", "PackInteger Index=3"}},
			{TEXT("NotiSkillAssign"), 114, {B(9), S(TEXT("Fire"))}, "72 00 09 05 00 00 00 46 69 72 65 00",
				{"UZorNetInterface::execSkillAssign", "PackByte Index=9", "PackString SkillName=Fire"}},
			{TEXT("NotiPortalRemove"), 115, {I(0x12345678)}, "73 00 78 56 34 12",
				{"UZorNetInterface::execPortalRemove", "PackInteger Index=305419896"}},
			// The lobby form: the id and int32 0, six bytes.
			{TEXT("NotiGoLobby"), 1007, {}, "EF 03 00 00 00 00", {"UZorNetInterface::execGoLobby"}},
			{TEXT("NotiCommand"), 23000, {S(TEXT("/who"))}, "D8 59 05 00 00 00 2F 77 68 6F 00",
				{"UZorNetInterface::execCommand", "PackString Command=/who"}},
			// The own player's name first; no pack lines.
			{TEXT("NotiUserReport"), 29999, {S(TEXT("spam"))},
				"2F 75 05 00 00 00 41 72 69 61 00 05 00 00 00 73 70 61 6D 00", {"UZorNetInterface::execUserReport"}},
		};
		return Cases;
	}

	class CharacterRequests : public FRequestSession, public ::testing::WithParamInterface<bool>
	{
	};
	class RequestsWithoutSending : public FRequestSession
	{
	};
}

TEST_P(CharacterRequests, EachRowSendsItsBytesAndLogsOnlyWithTheRequestBit)
{
	const bool bLogOn = GetParam();
	GiveOwnRecord(TEXT("Aria"));
	Interface()->LogFlags = bLogOn ? 4 : (0xFFFFFFFFu & ~4u & ~0x80000000u);
	for (const FRowCase& Row : Rows())
	{
		SCOPED_TRACE(appToUtf8(Row.Native));
		std::vector<std::string> Lines;
		INT HudLines = 0;
		const AreaTest::Bytes Sent = NextRecorded(Row.Id, [&] {
			const INT HudBefore = Events.Count(FName(TEXT("AddMessage")));
			Lines = LinesOf([&] { appCallNative(Interface(), Row.Native, Row.Args); });
			HudLines = Events.Count(FName(TEXT("AddMessage"))) - HudBefore;
		});
		EXPECT_EQ(HexOf(Sent), HexOf(Hex(Row.Bytes)));
		EXPECT_EQ(Lines, bLogOn ? Row.Lines : std::vector<std::string>{});
		// The field lines, not the entry line, are echoed to the HUD.
		EXPECT_EQ(HudLines, bLogOn ? (INT)Row.Lines.size() - 1 : 0);
	}
}

INSTANTIATE_TEST_SUITE_P(LogOnAndOff, CharacterRequests, ::testing::Bool());

TEST_F(RequestsWithoutSending, AUserReportWithoutTheOwnRecordSendsNothingYetReadsItsText)
{
	Controller->PSI = nullptr;
	EXPECT_TRUE(SendsNothing(29999, [&] { appCallNative(Interface(), TEXT("NotiUserReport"), {S(TEXT("x"))}); }));
	// The text is still read and the list finished: a missing or extra one is an error.
	EXPECT_THROW(appCallNative(Interface(), TEXT("NotiUserReport"), {}), FError);
	EXPECT_THROW(appCallNative(Interface(), TEXT("NotiUserReport"), {S(TEXT("x")), S(TEXT("y"))}), FError);

	// A request made while the connection is down still goes to the Client, which drops it.
	Interface()->Client->Disconnect();
	EXPECT_NO_THROW(appCallNative(Interface(), TEXT("NotiTell"), {B(1), S(TEXT("late"))}));
}

TEST_F(RequestsWithoutSending, WithoutAClientEveryParameterIsReadAndNothingIsBuilt)
{
	Interface()->LogFlags = 4;
	class Client* Saved = Interface()->Client;
	Interface()->Client = nullptr;
	std::vector<std::string> Lines;
	EXPECT_NO_THROW(
		Lines = LinesOf([&] { appCallNative(Interface(), TEXT("NotiWhisper"), {S(TEXT("Bo")), S(TEXT("yo"))}); }));
	EXPECT_EQ(Lines, std::vector<std::string>{"UZorNetInterface::execWhisper"}) << "no field is written";
	// The parameters are read and the list finished all the same.
	EXPECT_THROW(appCallNative(Interface(), TEXT("NotiWhisper"), {S(TEXT("Bo")), I(1)}), FError);
	EXPECT_TRUE(GErrorHist.InStr(TEXT("UZorNetInterface::execWhisper")) >= 0) << appToUtf8(*GErrorHist);
	EXPECT_THROW(appCallNative(Interface(), TEXT("NotiGoLobby"), {I(1)}), FError);
	Interface()->Client = Saved;
	EXPECT_TRUE(SendsNothing(109, [] {}));
}
