/*
 * Checks how the interface writes a log line and how it finds the controller for a server id. A
 * line that passes the mask goes both to the engine log and, as an AddMessage event, to the HUD,
 * so the tests read the recorded log and the recorded events side by side. The lookup test fills
 * the global record map by hand and compares which controller comes back.
 */
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <string>

namespace
{
	const FName NAME_AddMessage(TEXT("AddMessage"));

	class NetLog : public FWorldTest
	{
	protected:
		// The text of the last engine log line, or null.
		const FString* LastLine() const { return Log.Lines.Num() ? &Log.Lines.Last().Text : nullptr; }
	};
}

TEST_F(NetLog, WritesOnlyWhenTheMaskSharesABitWithTheFlagsOrIsMinusOne)
{
	struct FCase
	{
		DWORD Flags;
		INT Mask;
		bool bWritten;
	};
	// 4 and 2 share no bit, while 6 & 2 is 2 and passes. A mask of -1 is written even with flags
	// 0, where a plain bit test would give 0. The last row uses the top bit, which makes the mask
	// negative without being -1.
	const FCase Cases[] = {
		{4, 2, false},
		{0, 2, false},
		{0, -1, true},
		{4, -1, true},
		{6, 2, true},
		{0x80000000u, (INT)0x80000000u, true},
	};
	for (const FCase& Case : Cases)
	{
		// Both recorders are cleared for each case, or a line from an earlier case would count for
		// this one.
		Log.Reset();
		Events.Clear();
		Interface->LogFlags = Case.Flags;
		Interface->Log(Case.Mask, TEXT("line %i"), 7);
		EXPECT_EQ(Log.Contains(TEXT("line 7")), Case.bWritten) << Case.Flags << " " << Case.Mask;
		EXPECT_EQ(Events.Count(NAME_AddMessage), Case.bWritten ? 1 : 0);
	}
}

TEST_F(NetLog, EchoesToTheHudInBlackAsTypeThree)
{
	Interface->Log(-1, TEXT("%s joined"), TEXT("Tamsin"));
	const FRecordedEvent* Line = Events.FindLast(NAME_AddMessage);
	ASSERT_NE(Line, nullptr);
	EXPECT_EQ(Line->Find(FName(TEXT("Type")))->Int, 3);
	EXPECT_TEXTEQ(Line->Find(FName(TEXT("Text")))->String, TEXT("Tamsin joined"));
	// Compared as unsigned because the recorded integer is negative with the alpha byte at 255.
	EXPECT_EQ((DWORD)Line->Find(FName(TEXT("Color")))->Int, 0xFF000000u) << "red, green and blue 0, alpha 255";

	// Without a HUD only the engine log has it.
	Controller->myHUD = nullptr;
	Events.Clear();
	Interface->Log(-1, TEXT("no hud"));
	EXPECT_EQ(Events.Count(NAME_AddMessage), 0);
	EXPECT_TRUE(Log.Contains(TEXT("no hud")));
}

TEST_F(NetLog, TakesOutsideTextOnlyAsAnArgument)
{
	// A received text full of conversions is written as it is.
	Interface->Log(-1, TEXT("said: %s"), TEXT("%s%n%d%%"));
	ASSERT_NE(LastLine(), nullptr);
	EXPECT_TEXTEQ(*LastLine(), TEXT("said: %s%n%d%%"));
}

TEST_F(NetLog, CutsLongLinesOutsideSurrogatePairs)
{
	// Logs the text through "%s" and returns what the engine log kept. The mask -1 makes sure a
	// line is written, which the dereference relies on.
	auto LogText = [&](const std::u16string& Text) {
		Interface->Log(-1, TEXT("%s"), Text.c_str());
		return LastLine()->GetText();
	};
	const std::u16string Face = u"\U0001F600";
	// At most 4095 UTF-16 units are kept. The face takes two units: after 4093 letters it ends
	// exactly at 4095, but after 4094 it would need 4096, and a cut at 4095 would split it, so the
	// whole pair is dropped and 4094 remain.
	EXPECT_EQ(LogText(std::u16string(5000, u'a')), std::u16string(4095, u'a'));
	EXPECT_EQ(LogText(std::u16string(4093, u'a') + Face), std::u16string(4093, u'a') + Face) << "fits whole";
	EXPECT_EQ(LogText(std::u16string(4094, u'a') + Face), std::u16string(4094, u'a')) << "no half pair";
	const FRecordedEvent* Echo = Events.FindLast(NAME_AddMessage);
	ASSERT_NE(Echo, nullptr);
	EXPECT_EQ(Echo->Find(FName(TEXT("Text")))->String.Len(), 4094) << "the HUD gets the same cut";
}

TEST_F(NetLog, FindsTheOwnControllerAndTheOwnersOfRecords)
{
	OwnRecord->ServerId = 500;
	APlayerServerInfo* Under0 = Spawn<APlayerServerInfo>();
	APlayerServerInfo* Other = Spawn<APlayerServerInfo>();
	APlayerServerInfo* Ownerless = Spawn<APlayerServerInfo>();
	AClientController* OtherController = Spawn<AClientController>();
	Other->Owner = OtherController;
	// A decoy: the map has an entry for 0, yet the own controller must win as long as it has its
	// record.
	GServerInfoMap.Set(0, Under0);
	GServerInfoMap.Set(501, Other);
	GServerInfoMap.Set(502, Ownerless);

	EXPECT_EQ(Interface->FindController(0), Controller) << "0 is the own player, whatever the map holds";
	EXPECT_EQ(Interface->FindController(500), Controller);
	EXPECT_EQ(Interface->FindController(501), OtherController);
	// Two ways to find nothing: 502 has a record without an owner, and 503 has no record at all.
	EXPECT_EQ(Interface->FindController(502), nullptr);
	EXPECT_EQ(Interface->FindController(503), nullptr);

	// Without its record the own controller is not found by 0.
	Controller->PSI = nullptr;
	// With the own record gone, id 0 is looked up in the map like any other, so the decoy now
	// needs an owner to be found.
	Under0->Owner = OtherController;
	EXPECT_EQ(Interface->FindController(0), OtherController);
}
