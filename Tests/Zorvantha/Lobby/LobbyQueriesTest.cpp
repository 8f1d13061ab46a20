// The lobby's console queries and a character's answers, ParseString, and the last play
// time's text.
#include "LobbyFixture.h"

#include <ctime>

using namespace ZorLobbyTest;

namespace
{
	class LobbyQueries : public FLobbyTest
	{
	protected:
		void SetUp() override
		{
			FLobbyTest::SetUp();
			FCharacterSpec Ann;
			// In capitals, so that the queries that ignore case can be told from those that need
			// the exact spelling.
			Ann.Name = "ANN";
			Ann.Job = "Ranger";
			Ann.ClanName = "Ravens";
			Ann.ClanTitle = "Elder";
			Ann.Castle = "Northhold";
			Ann.Alignment = -4;
			Ann.Level = 12;
			Ann.JobChange = 1;
			FCharacterSpec Bo;
			Bo.Name = "Bo";
			Bo.Male = 0;
			Bo.LastTime = 0;
			ReceiveList({Ann, Bo});
		}
	};

	// The expected text comes from the C library in the machine's own time zone, so the comparison
	// holds wherever the tests run. A four-digit year makes 19 characters, well within the 32.
	std::string LocalText(time_t Time)
	{
		struct tm Local;
		localtime_r(&Time, &Local);
		char Text[32];
		strftime(Text, sizeof(Text), "%Y/%m/%d %H:%M:%S", &Local);
		return Text;
	}
}

TEST_F(LobbyQueries, EachQueryAnswersAsTheTableSays)
{
	struct FCase
	{
		const TCHAR* Cmd;
		UBOOL bHandled;
		const TCHAR* Printed;
	};
	// PLAYNAME ignores case and prints the stored spelling; HasCharacter and LOBBYCOMMAND compare
	// exactly. HasCharacter prints nothing and answers through its return value. For LOBBYCOMMAND
	// an unknown character is not handled, while an unknown field such as Height is handled with
	// an empty answer. StartPlay is refused because the network interface takes it, not GLobby.
	const FCase Cases[] = {
		{TEXT("PLAYNAME ann"), 1, TEXT("ANN")},
		{TEXT("playname Nobody"), 0, TEXT("")},
		{TEXT("HasCharacter ANN"), 1, TEXT("")},
		{TEXT("HasCharacter ann"), 0, TEXT("")},
		{TEXT("GETLOBBYPLAYERNUM"), 1, TEXT("2")},
		{TEXT("IsCharacterLoaded"), 1, TEXT("1")},
		{TEXT("LOBBYCOMMAND Name=ANN RaceName"), 1, TEXT("TestRace")},
		{TEXT("LOBBYCOMMAND Name=ANN clanname"), 1, TEXT("Ravens")},
		{TEXT("LOBBYCOMMAND Name=ANN ClanTitle"), 1, TEXT("Elder")},
		{TEXT("LOBBYCOMMAND Name=ANN CastleName"), 1, TEXT("Northhold")},
		{TEXT("LOBBYCOMMAND Name=ANN JobName"), 1, TEXT("Ranger")},
		{TEXT("LOBBYCOMMAND Name=ANN Alignment"), 1, TEXT("-4")},
		{TEXT("LOBBYCOMMAND Name=ANN bIsMale"), 1, TEXT("1")},
		{TEXT("LOBBYCOMMAND Name=Bo bIsMale"), 1, TEXT("0")},
		{TEXT("LOBBYCOMMAND Name=ANN PlayLevel"), 1, TEXT("12")},
		{TEXT("LOBBYCOMMAND Name=ANN ExpRatio"), 1, TEXT("0.000000")},
		{TEXT("LOBBYCOMMAND Name=ANN NeedJobChange"), 1, TEXT("1")},
		{TEXT("LOBBYCOMMAND Name=Bo LastGameTime"), 1, TEXT("")},
		{TEXT("LOBBYCOMMAND Name=ANN Height"), 1, TEXT("")},
		{TEXT("LOBBYCOMMAND Name=\"ANN\" RaceName"), 1, TEXT("")},
		{TEXT("LOBBYCOMMAND Name=ann RaceName"), 0, TEXT("")},
		{TEXT("LOBBYCOMMAND Name=Cy RaceName"), 0, TEXT("")},
		{TEXT("LOBBYCOMMAND RaceName"), 0, TEXT("")},
		{TEXT("StartPlay ANN"), 0, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		FString Printed;
		EXPECT_EQ(LobbyExec(Case.Cmd, &Printed), Case.bHandled) << appToUtf8(Case.Cmd);
		EXPECT_TEXTEQ(Printed, Case.Printed) << appToUtf8(Case.Cmd);
	}
	// Comes after the table because it clears the loaded flag, which the IsCharacterLoaded row
	// expects to be 1. CharacterLoaded then sets it again.
	EXPECT_TRUE(LobbyExec(TEXT("RETURNTOLOGIN")));
	FString Loaded;
	LobbyExec(TEXT("IsCharacterLoaded"), &Loaded);
	EXPECT_TEXTEQ(Loaded, TEXT("0"));
	EXPECT_TRUE(LobbyExec(TEXT("CharacterLoaded")));
	EXPECT_EQ(GLobbyCharacterLoaded, 1);
}

TEST_F(LobbyQueries, TheLastPlayIsLocalTimeAndTimesThatDoNotConvertPrintAnEmptyLine)
{
	EXPECT_EQ(appToUtf8(*appLobbyGameTimeText(1700000000)), LocalText(1700000000));
	// The largest INT still converts; zero and negative values give an empty text and no date from
	// 1970 or before.
	EXPECT_EQ(appToUtf8(*appLobbyGameTimeText(MAXINT)), LocalText(MAXINT));
	EXPECT_TEXTEQ(appLobbyGameTimeText(0), TEXT(""));
	EXPECT_TEXTEQ(appLobbyGameTimeText(-5), TEXT(""));
	// Changes the listed record in place, since the list from SetUp gave ANN a last time of 0.
	GLobby.Characters.FindExact(TEXT("ANN"))->LastGameTime = 1700000000;
	FString Printed;
	EXPECT_TRUE(LobbyExec(TEXT("LOBBYCOMMAND Name=ANN LastGameTime"), &Printed));
	EXPECT_EQ(appToUtf8(*Printed), LocalText(1700000000));
}

TEST(LobbyParseString, QuotedAndPlainValuesWithinTheLimit)
{
	struct FCase
	{
		const TCHAR* Stream;
		INT MaxLen;
		UBOOL bFound;
		const TCHAR* Value;
	};
	// The key is found in any case and anywhere in the stream. A plain value ends at a blank or
	// tab, a quoted one at the closing quote or the end of the text. MaxLen counts the closing
	// zero, so 4 cuts Annabel to "Ann". An empty value still counts as found.
	const FCase Cases[] = {
		{TEXT("x name=Ann RaceName"), 256, 1, TEXT("Ann")},
		{TEXT("Name=\"Ann Lee\" RaceName"), 256, 1, TEXT("Ann Lee")},
		{TEXT("Name=\"Ann"), 256, 1, TEXT("Ann")},
		{TEXT("Name=Ann\tRaceName"), 256, 1, TEXT("Ann")},
		{TEXT("Name=Annabel"), 4, 1, TEXT("Ann")},
		{TEXT("Name=\"Annabel\""), 4, 1, TEXT("Ann")},
		{TEXT("Name="), 256, 1, TEXT("")},
		{TEXT("RaceName"), 256, 0, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// Zeroed so that the row where nothing is found compares as empty even if Value is left
		// untouched.
		TCHAR Value[256] = {};
		EXPECT_EQ(ParseString(Case.Stream, TEXT("Name="), Value, Case.MaxLen), Case.bFound) << appToUtf8(Case.Stream);
		EXPECT_TEXTEQ(FString(Value), Case.Value) << appToUtf8(Case.Stream);
	}
	// Room for the closing zero alone: the key is still found, and the x must be overwritten.
	TCHAR One[1] = {'x'};
	EXPECT_TRUE(ParseString(TEXT("Name=Ann"), TEXT("Name="), One, 1));
	EXPECT_EQ(One[0], 0);
}
