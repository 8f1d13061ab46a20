// Every field kind of the request frame on rows of the test's own, sent in a
// logged-in session: the bytes after the id, the log line, the saturating
// conversions, a text cut at its byte limit, parameters read first, the hook.
#include "RequestSession.h"
#include "Support/LanguageScope.h"

using namespace ZorRequestTest;

namespace
{
	constexpr _WORD TestId = 7;

	FRequestRow RowOf(const FRequestField* Fields, INT NumFields, DWORD Flags = REQ_None, FRequestHook Hook = nullptr)
	{
		return {TEXT("NotiKinds"), TEXT("UZorNetInterface::execKinds"), TestId, ERequestForm::Plain, Flags, Hook, Fields,
			NumFields};
	}

	class RequestFieldKinds : public FRequestSession
	{
	protected:
		void SetUp() override
		{
			FRequestSession::SetUp();
			Interface()->LogFlags = 4;
		}

		// The bytes after the id that the server records for Row with Args, and the lines.
		AreaTest::Bytes Send(const FRequestRow& Row, TArray<FScriptValue> Args, std::vector<std::string>* Lines = nullptr)
		{
			AreaTest::Bytes Sent = NextRecorded(TestId, [&] {
				std::vector<std::string> Logged = LinesOf([&] {
					FFrame Stack(Interface(), Row.ScriptName, Args);
					ZorRunRequest(*Interface(), Stack, Row);
				});
				if (Lines)
					*Lines = Logged;
			});
			EXPECT_GE(Sent.size(), 2u);
			return Sent.size() >= 2 ? AreaTest::Bytes(Sent.begin() + 2, Sent.end()) : Sent;
		}
	};

	FScriptValue Text(const TCHAR* V) { return FScriptValue(V); }
}

TEST_F(RequestFieldKinds, EachKindWritesItsBytesAndItsLine)
{
	const FLOAT NaN = std::numeric_limits<FLOAT>::quiet_NaN();
	struct FCase
	{
		FRequestField Field;
		TArray<FScriptValue> Args;
		const char* Bytes;
		const char* Line; // after the entry line; null: not looked at
	};
	const FCase Cases[] = {
		{ZorField::Vector(TEXT("V")), {FScriptValue(FVector(-2.7f, 3.9f, 0.5f))}, "FE FF FF FF 03 00 00 00 00 00 00 00",
			"PackVector V=-2.70:3.90:0.50"},
		{ZorField::Vector(TEXT("V")), {FScriptValue(FVector(100.9f, -50.9f, 7.f))},
			"64 00 00 00 CE FF FF FF 07 00 00 00", "PackVector V=100.90:-50.90:7.00"},
		// Saturated into the int32 range; NaN is 0.
		{ZorField::Vector(TEXT("V")), {FScriptValue(FVector(1e20f, -1e20f, NaN))}, "FF FF FF 7F 00 00 00 80 00 00 00 00",
			nullptr},
		{ZorField::Integer64(TEXT("M")), {Text(TEXT("12345678901"))}, "35 1C DC DF 02 00 00 00",
			"PackInteger64 M=12345678901"},
		{ZorField::Integer64(TEXT("M")), {Text(TEXT("12abc"))}, "0C 00 00 00 00 00 00 00", "PackInteger64 M=12"},
		{ZorField::Integer64(TEXT("M")), {Text(TEXT(""))}, "00 00 00 00 00 00 00 00", "PackInteger64 M=0"},
		{ZorField::Integer64(TEXT("M")), {Text(TEXT(" \t-7x"))}, "F9 FF FF FF FF FF FF FF", "PackInteger64 M=-7"},
		// Beyond 64 bits: the limits.
		{ZorField::Integer64(TEXT("M")), {Text(TEXT("99999999999999999999"))}, "FF FF FF FF FF FF FF 7F",
			"PackInteger64 M=9223372036854775807"},
		{ZorField::Integer64(TEXT("M")), {Text(TEXT("-99999999999999999999"))}, "00 00 00 00 00 00 00 80",
			"PackInteger64 M=-9223372036854775808"},
		{ZorField::Float(TEXT("F")), {FScriptValue(0.05f)}, "CD CC 4C 3D", "PackFloat F=0.050000"},
		{ZorField::Bool(TEXT("B")), {FScriptValue::MakeBool(1)}, "01", "PackBool B=1"},
		{ZorField::Bool(TEXT("B")), {FScriptValue::MakeBool(0)}, "00", "PackBool B=0"},
		{ZorField::Pos(TEXT("P")), {FScriptValue(3), FScriptValue(-4)}, "03 00 00 00 FC FF FF FF", "PackPos P=3:-4"},
		{ZorField::Constant(1), {}, "01 00 00 00", "PackIntegerValue 1"},
		{ZorField::Byte(TEXT("Y")), {FScriptValue((BYTE)200)}, "C8", "PackByte Y=200"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Bytes);
		const FRequestField Fields[] = {Case.Field};
		std::vector<std::string> Lines;
		EXPECT_EQ(HexOf(Send(RowOf(Fields, 1), Case.Args, &Lines)), Case.Bytes);
		ASSERT_EQ(Lines.size(), 2u);
		EXPECT_EQ(Lines[0], "UZorNetInterface::execKinds");
		if (Case.Line)
		{
			EXPECT_EQ(Lines[1], Case.Line);
		}
	}
}

TEST_F(RequestFieldKinds, ATextCutAtItsByteLimitEndsOnAWholeCharacter)
{
	ZorTest::FLanguageScope Korean(TEXT("Kor"));
	// Two bytes of ASCII, then two-byte characters well past the 2047-byte limit.
	FString Long(TEXT("ab"));
	for (INT i = 0; i < 1100; i++)
		Long += TEXT("\xAC00");
	const FRequestField Fields[] = {ZorField::String(TEXT("T"))};
	const AreaTest::Bytes Sent = Send(RowOf(Fields, 1), {FScriptValue(Long)});
	// 2 + 2 x 1022 bytes fit below the limit, and the terminator.
	ASSERT_EQ(Sent.size(), 4u + 2047u);
	EXPECT_EQ(HexOf(AreaTest::Bytes(Sent.begin(), Sent.begin() + 6)), "FF 07 00 00 61 62");
	for (size_t At = 6; At + 1 < Sent.size() - 1; At += 2)
		ASSERT_EQ(HexOf(AreaTest::Bytes(Sent.begin() + At, Sent.begin() + At + 2)), "B0 A1") << At;
	EXPECT_EQ(Sent.back(), 0);
}

TEST_F(RequestFieldKinds, ParametersReadFirstAreAllReadBeforeAnythingIsWritten)
{
	const FRequestField Fields[] = {ZorField::Integer(TEXT("A")), ZorField::String(TEXT("B"))};
	// In order, the first field is written (and logged) before the second parameter is read.
	std::vector<std::string> Lines = LinesOf([&] {
		TArray<FScriptValue> Args{FScriptValue(1), FScriptValue(2)};
		FFrame Stack(Interface(), TEXT("NotiKinds"), Args);
		EXPECT_THROW(ZorRunRequest(*Interface(), Stack, RowOf(Fields, 2)), FError);
	});
	EXPECT_EQ(Lines, (std::vector<std::string>{"UZorNetInterface::execKinds", "PackInteger A=1"}));
	// Read first, nothing is written when a parameter is wrong, and the error names the native.
	Lines = LinesOf([&] {
		TArray<FScriptValue> Args{FScriptValue(1), FScriptValue(2)};
		FFrame Stack(Interface(), TEXT("NotiKinds"), Args);
		EXPECT_THROW(ZorRunRequest(*Interface(), Stack, RowOf(Fields, 2, REQ_ParamsFirst)), FError);
	});
	EXPECT_EQ(Lines, std::vector<std::string>{"UZorNetInterface::execKinds"});
	EXPECT_GE(GErrorHist.InStr(TEXT("UZorNetInterface::execKinds")), 0) << appToUtf8(*GErrorHist);
	// Given right, the message is the same either way.
	EXPECT_EQ(HexOf(Send(RowOf(Fields, 2, REQ_ParamsFirst), {FScriptValue(1), Text(TEXT("x"))})),
		"01 00 00 00 02 00 00 00 78 00");
}

namespace
{
	std::vector<INT> GHookSaw;
	void RecordHook(UZorNetInterface& Interface, const FRequestArgs& Args)
	{
		(void)Interface;
		GHookSaw.push_back(Args.Values[0][0]->Int);
	}
}

TEST_F(RequestFieldKinds, TheHookRunsOnceForEachMessageBuilt)
{
	GHookSaw.clear();
	const FRequestField Fields[] = {ZorField::Integer(TEXT("Seq"))};
	const FRequestRow Row = RowOf(Fields, 1, REQ_None, &RecordHook);
	EXPECT_EQ(HexOf(Send(Row, {FScriptValue(41)})), "29 00 00 00");
	EXPECT_EQ(GHookSaw, std::vector<INT>{41});
	class Client* Saved = Interface()->Client;
	Interface()->Client = nullptr;
	TArray<FScriptValue> Args{FScriptValue(42)};
	FFrame Stack(Interface(), Row.ScriptName, Args);
	ZorRunRequest(*Interface(), Stack, Row);
	Interface()->Client = Saved;
	EXPECT_EQ(GHookSaw, std::vector<INT>{41}) << "nothing built, no hook";
}
