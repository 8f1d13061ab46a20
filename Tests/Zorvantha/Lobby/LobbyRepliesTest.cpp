// The replies to create (5002), delete (5003) and start play (5004): the texts the scripts
// get, the lobby's records and heroes, the failure log line and the move bound.
#include "LobbyFixture.h"

#include "KelClient.h"

using namespace ZorLobbyTest;

namespace
{
	// The replies carry a result but no character data, so both helpers first fill the lobby
	// global that a real request would have left behind. Handle then passes the body straight to
	// the handler, with no server or tick between.
	class LobbyReplies : public FLobbyTest
	{
	protected:
		// The single zero byte after the id means success. The handler takes name, race, sex and
		// hair from GLobbyNewCharacter, so these must be set before the call.
		void Create(const TCHAR* Name)
		{
			GLobbyNewCharacter.Name = Name;
			GLobbyNewCharacter.Race = FName(TEXT("TestRace"));
			GLobbyNewCharacter.bIsMale = 1;
			GLobbyNewCharacter.Hair = FName(TEXT("HairShort"));
			Handle(&UZorNetInterface::CBSRepNewAva, ReplyBody(5002, std::string(1, '\0')));
		}
		// The default tail is a success. Another tail gives a failing result, and an empty one a
		// reply without its result byte.
		void Delete(const TCHAR* Name, const std::string& Tail = std::string(1, '\0'))
		{
			GLobbyDeleteCharacter.Name = Name;
			Handle(&UZorNetInterface::CBSRepDelAva, ReplyBody(5003, Tail));
		}
	};
}

TEST_F(LobbyReplies, CreateFailuresTellTheScriptsWhyAndLogTheCode)
{
	struct FCase
	{
		std::string Tail;
		const TCHAR* Text;
		INT LoggedCode;
	};
	// A nonzero first byte is a failure and the second byte is its code: 0x0E logs 14 and 0x2C
	// logs 44. Code 99 has no text of its own and gets the general one, as does a reply without a
	// code byte, which counts as 127.
	const FCase Cases[] = {
		{std::string("\x01\x0E", 2), TEXT("That name is already taken. Please choose another."), 14},
		{std::string("\x01\x2C", 2), TEXT("That name cannot be used. Please choose another."), 44},
		{std::string("\x07\x63", 2), TEXT("The character could not be created."), 99},
		{std::string("\x01", 1), TEXT("The character could not be created."), 127},
		{std::string(), TEXT("The character could not be created."), 127},
	};
	Interface->LogFlags = 2;
	for (const FCase& Case : Cases)
	{
		// Lines left from an earlier case could satisfy the Contains checks below.
		Log.Lines.Empty();
		Handle(&UZorNetInterface::CBSRepNewAva, ReplyBody(5002, Case.Tail));
		EXPECT_TEXTEQ(LastResult(ZORVANTHA_NetRecv_NewCharacterResult), Case.Text) << Case.LoggedCode;
		EXPECT_TRUE(Log.Contains(TEXT("UZorNetInterface::CBSRepNewAva")));
		EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("UZorNetInterface::CBSRepNewAva Failed %d"), Case.LoggedCode)))
			<< Case.LoggedCode;
		EXPECT_EQ(GLobby.Characters.Characters.Num(), 0);
	}
	Interface->LogFlags = 0;
	Log.Lines.Empty();
	Handle(&UZorNetInterface::CBSRepNewAva, ReplyBody(5002, std::string("\x01\x2C", 2)));
	EXPECT_FALSE(Log.Contains(TEXT("Failed"))) << "only with the handler bit";
}

// The lobby has three slots. Ann, Bo and Cy fill them; the reply for Dee still reports success but
// adds neither a record nor a hero.
TEST_F(LobbyReplies, ACreatedCharacterStandsInTheFirstFreeSlotAndAFullLobbyStillReportsSuccess)
{
	Create(TEXT("Ann"));
	EXPECT_TEXTEQ(LastResult(ZORVANTHA_NetRecv_NewCharacterResult), TEXT("Success"));
	ASSERT_EQ(GLobby.Characters.Characters.Num(), 1);
	const FLobbyCharacter& Ann = *GLobby.Characters.Characters(0);
	// The reply names no clan or level, so the handler fills in these starting values itself.
	EXPECT_TEXTEQ(Ann.ClanName, TEXT("None"));
	EXPECT_TEXTEQ(Ann.ClanTitle, TEXT("None"));
	EXPECT_EQ(Ann.PlayLevel, 1);
	EXPECT_EQ(Ann.SlotIndex, 0);
	ASSERT_NE(HeroNamed(TEXT("Ann")), nullptr);
	EXPECT_EQ(HeroNamed(TEXT("Ann"))->Location, GLobby.Characters.Slots(0).Location);

	Create(TEXT("Bo"));
	Create(TEXT("Cy"));
	Create(TEXT("Dee"));
	EXPECT_TEXTEQ(LastResult(ZORVANTHA_NetRecv_NewCharacterResult), TEXT("Success"));
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 3);
	EXPECT_EQ(HeroNamed(TEXT("Dee")), nullptr);
}

TEST_F(LobbyReplies, ADeletedHeroIsFreedAtOnceSoItsNameServesTheNextHero)
{
	Create(TEXT("Ann"));
	Create(TEXT("Bo"));
	AHero* Ann = HeroNamed(TEXT("Ann"));
	ASSERT_NE(Ann, nullptr);
	// The raw pointer dangles once the hero is freed. The handle is taken while the hero lives and
	// yields null afterwards, so it can be asked after the delete.
	const FObjectHandle Old(Ann);
	// What the hero wears lets go of it.
	AAttachment* Worn = Cast<AAttachment>(
		Level->SpawnActor(AAttachment::StaticClass(), NAME_None, Ann->Location, FRotator(), nullptr, 1, 0, Ann));
	ASSERT_NE(Worn, nullptr);
	// Worn is now tied to Ann in three ways: as owner from the spawn, as base, and in equip place
	// 0. It outlives her, so links left behind would point to freed memory.
	Worn->SetBase(Ann);
	Ann->SetEquipAttachment(0, Worn);

	Delete(TEXT("Ann"));
	EXPECT_TEXTEQ(LastResult(ZORVANTHA_NetRecv_DeleteCharacterResult), TEXT("Success"));
	EXPECT_EQ(Old.Get<AHero>(), nullptr) << "freed, not left as a destroyed object";
	EXPECT_EQ(Worn->Owner, nullptr);
	EXPECT_EQ(Worn->Base, nullptr);
	EXPECT_EQ(GLobby.Characters.FindNoCase(TEXT("Ann")), nullptr);
	EXPECT_TRUE(GLobby.Characters.Slots(0).bFree);
	// FNAME_Find looks a name up without adding it, so the check itself cannot create the entry.
	EXPECT_NE(FName(TEXT("Ann"), FNAME_Find), NAME_None) << "the name entry stays";

	// The next created character takes the freed slot, and a new Ann is named Ann again.
	Create(TEXT("Ann"));
	AHero* Again = HeroNamed(TEXT("Ann"));
	ASSERT_NE(Again, nullptr);
	EXPECT_TEXTEQ(FString(Again->GetName()), TEXT("Ann"));
	// Slot 0 is taken again although Bo still holds slot 1: the search goes by the first free
	// slot, not by the number of records.
	EXPECT_EQ(Again->Location, GLobby.Characters.Slots(0).Location);
	EXPECT_EQ(GLobby.Characters.FindNoCase(TEXT("Ann"))->SlotIndex, 0);
}

// Ann stays through both failed deletes, so the later steps can remove the same record.
TEST_F(LobbyReplies, DeleteFailuresAndMissingHeroes)
{
	Create(TEXT("Ann"));
	Delete(TEXT("Ann"), std::string(1, '\x03'));
	EXPECT_TEXTEQ(LastResult(ZORVANTHA_NetRecv_DeleteCharacterResult), TEXT("The character could not be deleted."));
	EXPECT_NE(HeroNamed(TEXT("Ann")), nullptr);
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 1);

	Delete(TEXT("Ann"), std::string());
	EXPECT_TEXTEQ(LastResult(ZORVANTHA_NetRecv_DeleteCharacterResult), TEXT("The character could not be deleted."))
		<< "a missing result byte is a failure";

	// A record whose hero is gone already is still removed.
	Level->DestroyActor(HeroNamed(TEXT("Ann")));
	// The record was stored as Ann, so this also shows that the name is matched without regard to
	// case.
	Delete(TEXT("ANN"));
	EXPECT_TEXTEQ(LastResult(ZORVANTHA_NetRecv_DeleteCharacterResult), TEXT("Success"));
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 0);
	EXPECT_TRUE(GLobby.Characters.Slots(0).bFree);

	// A non-hero actor of that name is left alone.
	AActor* Lamp = Level->SpawnActor(ADecoration::StaticClass(), FName(TEXT("Lamp")), FVector(), FRotator(), nullptr, 1);
	ASSERT_NE(Lamp, nullptr);
	Delete(TEXT("Lamp"));
	// Lamp has no lobby record and is no AHero. The delete must not destroy an actor just because
	// its name fits.
	EXPECT_FALSE(Lamp->bDeleteMe);
}

TEST_F(LobbyReplies, StartPlaySetsTheMoveBoundToFiveOnSuccessOnly)
{
	ASSERT_NE(Interface->Client, nullptr);
	// The bound is read first so that the failed reply is compared with the value really in force,
	// whatever that is.
	const int Before = Interface->Client->GetMoveBound();
	Handle(&UZorNetInterface::CBSRepStartPlay, ReplyBody(5004, std::string(1, '\x02')));
	EXPECT_TEXTEQ(
		LastResult(ZORVANTHA_NetRecv_StartPlayResult), TEXT("The game could not be started with this character."));
	EXPECT_EQ(Interface->Client->GetMoveBound(), Before);
	Handle(&UZorNetInterface::CBSRepStartPlay, ReplyBody(5004, std::string(1, '\0')));
	EXPECT_TEXTEQ(LastResult(ZORVANTHA_NetRecv_StartPlayResult), TEXT("Success"));
	EXPECT_EQ(Interface->Client->GetMoveBound(), 5);
}

// A null body with length 0 must not be read. For start play it counts as a failure, while the
// character list still becomes loaded, with no records in it.
TEST_F(LobbyReplies, TheNoticeChangesNothingAndRepliesWithoutABodyFail)
{
	// The handler bit is on because the log line is the one sign that the notice's handler ran.
	Interface->LogFlags = 2;
	Handle(&UZorNetInterface::CBSNotiInit, ZorTest::FMessageBuilder(3001).Int(5));
	EXPECT_TRUE(Log.Contains(TEXT("UZorNetInterface::CBSNotiInit")));
	EXPECT_EQ(GLobbyCharacterLoaded, 0);
	Interface->CBSRepStartPlay(nullptr, 0);
	EXPECT_TEXTEQ(
		LastResult(ZORVANTHA_NetRecv_StartPlayResult), TEXT("The game could not be started with this character."));
	Interface->CBSNotiAvas(nullptr, 0);
	EXPECT_EQ(GLobbyCharacterLoaded, 1);
	EXPECT_EQ(GLobby.Characters.Characters.Num(), 0);
}
