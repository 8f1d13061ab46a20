// The interface's console commands on a small world, as tables of commands in turn: what
// they print, the flags they leave, the events they raise; the log bits; the lobby
// address of GOTOLOBBYEX; the options; the game time and music; the developer aids; and
// every command without a controller or game manager.
#include "NetExecFixture.h"

#include "Net/ZorReturnToLobby.h"
#include "Support/LanguageScope.h"

#include <cstdio>

using Lines = std::vector<std::u16string>;

namespace
{
	using NetExecCommands = FNetExecTest;

	// A snapshot of the global flags these commands change. CurrentFlags and the rows of the table
	// fill it by position, so a member that is added or moved has to be changed in all of them.
	struct FFlagsAfter
	{
		INT ListenTip, WarState, ProbeMob, Projectors, TestAction, AttachmentAxes;
		FLOAT AnimRate;
		INT Id, Pos, LevelFlag, Anim;

		// The floats are compared exactly, which works because 1, 2.5 and 3 have exact float
		// values.
		bool operator==(const FFlagsAfter&) const = default;
	};

	FFlagsAfter CurrentFlags()
	{
		return {GListenTip, GWarState, GProbeMob, GEffectProjectorCount, GTestAction, (INT)GShowAttachmentAxes,
			GDeveloperAnimRate, GNamePlateShowId, GNamePlateShowPos, GNamePlateShowLevel, GNamePlateShowAnim};
	}

	// Lets a failed comparison print its flags by name; the four digits after "debug" are id, pos,
	// level and anim.
	std::ostream& operator<<(std::ostream& Out, const FFlagsAfter& F)
	{
		return Out << "tip " << F.ListenTip << " war " << F.WarState << " probe " << F.ProbeMob << " proj "
				   << F.Projectors << " action " << F.TestAction << " axes " << F.AttachmentAxes << " rate "
				   << F.AnimRate << " debug " << F.Id << F.Pos << F.LevelFlag << F.Anim;
	}
}

// The rows run on one state, each starting from what the one before left, so they cannot be
// reordered. Every row lists all the flags, so a command that also changes a flag it should not
// touch fails as well.
TEST_F(NetExecCommands, ModuleFlagsFollowTheCommandsInTurn)
{
	struct FCase
	{
		const TCHAR* Command;
		FFlagsAfter After;
		Lines Printed;
	};
	// Commands match in any letter case. GodAnimRate falls back to 1 when its value is missing or
	// -2. ActionEdit without a number switches between 0 and 1, with one it takes the number.
	// DEBUG ON and OFF set all four switches, while a single name flips its own: "anim" after ON
	// gives 0. An unknown name changes nothing but still counts as handled.
	const FCase Cases[] = {
		{TEXT("GETLISTENTIP"), {0, 0, 0, 0, 0, 0, 1.f, 0, 0, 0, 0}, {u"0"}},
		{TEXT("LISTENTIP"), {1, 0, 0, 0, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("getlistentip"), {1, 0, 0, 0, 0, 0, 1.f, 0, 0, 0, 0}, {u"1"}},
		{TEXT("WarState"), {1, 1, 0, 0, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("IncreaseEffectProjector"), {1, 1, 0, 1, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("IncreaseEffectProjector"), {1, 1, 0, 2, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("DecreaseEffectProjector"), {1, 1, 0, 1, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("GetEffectProjector"), {1, 1, 0, 1, 0, 0, 1.f, 0, 0, 0, 0}, {u"1"}},
		{TEXT("PROBEMOB 4711"), {1, 1, 4711, 1, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("GodAnimRate 2.5"), {1, 1, 4711, 1, 0, 0, 2.5f, 0, 0, 0, 0}, {}},
		{TEXT("GodAnimRate -2"), {1, 1, 4711, 1, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("GodAnimRate 3"), {1, 1, 4711, 1, 0, 0, 3.f, 0, 0, 0, 0}, {}},
		{TEXT("GodAnimRate"), {1, 1, 4711, 1, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("ActionEdit"), {1, 1, 4711, 1, 1, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("ActionEdit"), {1, 1, 4711, 1, 0, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("ActionEdit 7"), {1, 1, 4711, 1, 7, 0, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("AttachmentAxis"), {1, 1, 4711, 1, 7, 1, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("DEBUG POS"), {1, 1, 4711, 1, 7, 1, 1.f, 0, 1, 0, 0}, {}},
		{TEXT("DEBUG ON"), {1, 1, 4711, 1, 7, 1, 1.f, 1, 1, 1, 1}, {}},
		{TEXT("DEBUG anim"), {1, 1, 4711, 1, 7, 1, 1.f, 1, 1, 1, 0}, {}},
		{TEXT("DEBUG BOGUS"), {1, 1, 4711, 1, 7, 1, 1.f, 1, 1, 1, 0}, {}},
		{TEXT("DEBUG OFF"), {1, 1, 4711, 1, 7, 1, 1.f, 0, 0, 0, 0}, {}},
		{TEXT("DEBUG ID"), {1, 1, 4711, 1, 7, 1, 1.f, 1, 0, 0, 0}, {}},
		{TEXT("DEBUG LEVEL"), {1, 1, 4711, 1, 7, 1, 1.f, 1, 0, 1, 0}, {}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Exec(Case.Command), 1) << appToUtf8(Case.Command);
		EXPECT_EQ(CurrentFlags(), Case.After) << appToUtf8(Case.Command);
		EXPECT_EQ(TakeOutput(), Case.Printed) << appToUtf8(Case.Command);
	}
	// Checked once after the loop, this covers the whole table: the answers go to the command's
	// output, not to the log.
	EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(NetExecCommands, LogNetTogglesTheRequestAndHandlerBits)
{
	struct FCase
	{
		const TCHAR* Command;
		DWORD Flags;
	};
	// Callback flips bit 2 and Command bit 4, and the rows build on each other: from 0 both give
	// 6, Callback then leaves 4, Command leaves 0. From 4, both together flip to 2. Without a
	// known word nothing changes.
	const FCase Cases[] = {
		{TEXT("LogNet"), 0},
		{TEXT("LogNet Command Callback"), 6},
		{TEXT("LogNet Callback"), 4},
		{TEXT("lognet command"), 0},
		{TEXT("LogNet Bogus"), 0},
		{TEXT("LogNet Command"), 4},
		{TEXT("LogNet Command Callback"), 2},
	};
	Interface->LogFlags = 0;
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Exec(Case.Command), 1) << appToUtf8(Case.Command);
		EXPECT_EQ(Interface->LogFlags, Case.Flags) << appToUtf8(Case.Command);
	}
	// Bits outside the two must survive: 0x80000001 with both flipped on is 0x80000007.
	Interface->LogFlags = 0x80000001u;
	Exec(TEXT("LogNet Command Callback"));
	EXPECT_EQ(Interface->LogFlags, 0x80000007u); // the other bits stay
}

TEST_F(NetExecCommands, GoToLobbyExTakesAValidAddressOnlyAndNeverWrapsThePort)
{
	struct FCase
	{
		const TCHAR* Command;
		const TCHAR* Host; // null: nothing happens
		INT Port;
	};
	// A port above 10000 is divided by 100 without remainder, so 1200000 gives 12000 and 10001
	// gives 100, while 10000 itself stays. The result must lie between 1 and 65535: 6553500 gives
	// 65535, but 6553600 gives 65536 and is refused. The port is the text after the first colon,
	// up to a second one, so "a:7000:b" works and "a:b:7000" does not.
	const FCase Cases[] = {
		{TEXT("GOTOLOBBYEX lobby.test:7000"), TEXT("lobby.test"), 7000},
		{TEXT("GOTOLOBBYEX lobby.test:1200000"), TEXT("lobby.test"), 12000},
		{TEXT("GOTOLOBBYEX h:10000"), TEXT("h"), 10000},
		{TEXT("GOTOLOBBYEX h:10001"), TEXT("h"), 100},
		{TEXT("GOTOLOBBYEX h:6553500"), TEXT("h"), 65535},
		{TEXT("GOTOLOBBYEX h:6553600"), nullptr, 0},
		{TEXT("GOTOLOBBYEX h:-500"), nullptr, 0},
		{TEXT("GOTOLOBBYEX h:99"), TEXT("h"), 99},
		{TEXT("GOTOLOBBYEX h:0"), nullptr, 0},
		{TEXT("GOTOLOBBYEX h:"), nullptr, 0},
		{TEXT("GOTOLOBBYEX h:port"), nullptr, 0},
		{TEXT("GOTOLOBBYEX h:99999999999"), nullptr, 0},
		{TEXT("GOTOLOBBYEX :7000"), nullptr, 0},
		{TEXT("GOTOLOBBYEX h7000"), nullptr, 0},
		{TEXT("GOTOLOBBYEX"), nullptr, 0},
		{TEXT("GOTOLOBBYEX a:b:7000"), nullptr, 0},
		{TEXT("GOTOLOBBYEX a:7000:b"), TEXT("a"), 7000},
	};
	for (const FCase& Case : Cases)
	{
		// Values that no row asks for, set anew each time, so that a refused address can be told
		// from one that was written.
		GLobbyHost = TEXT("before");
		GLobbyPort = 1;
		Interface->bReturnToLobby = 0;
		// A refused address still counts as a handled command.
		EXPECT_EQ(Exec(Case.Command), 1) << appToUtf8(Case.Command);
		const Lines Logged = TakeLog();
		if (!Case.Host)
		{
			EXPECT_EQ(Logged, Lines{}) << appToUtf8(Case.Command);
			EXPECT_EQ(Interface->bReturnToLobby, 0) << appToUtf8(Case.Command);
			EXPECT_TEXTEQ(*GLobbyHost, TEXT("before"));
			EXPECT_EQ(GLobbyPort, 1);
			continue;
		}
		const FString Line = FString::Printf(TEXT("Connecting to lobby %s:%d..."), Case.Host, Case.Port);
		EXPECT_EQ(Logged, Lines{Line.GetText()}) << appToUtf8(Case.Command);
		EXPECT_EQ(Interface->bReturnToLobby, 1);
		EXPECT_TEXTEQ(*GLobbyHost, Case.Host);
		EXPECT_EQ(GLobbyPort, Case.Port);
	}
	// Neither accepted nor refused addresses print to the command's device.
	EXPECT_EQ(TakeOutput(), Lines{});
}

// The option object records each call as text, so the rows check which call was made, in which
// order and with which arguments.
TEST_F(NetExecCommands, OptionsCommandsAskTheOptionObject)
{
	struct FCase
	{
		const TCHAR* Command;
		bool bAudio;
		Lines Calls;
		INT SoundFlags; // the controller's flags after it
	};
	// Sound starts switched on, which is why the first SOUND below turns it off.
	Options->Integers.Set(TEXT("ListenSound"), 1);
	Controller->SoundFlags = 0x1;
	// Bit 0x40 of the flags is set while sound is off, and bit 0x1 must stay untouched: 0x1
	// becomes 0x41 and back. The option carries over from row to row. Without an audio device
	// SOUND toggles and then sets the option to 0, so it ends switched off.
	const FCase Cases[] = {
		{TEXT("NameDisplayChange"), true, {u"Toggle ShowNameAlways 0", u"Save null"}, 0x1},
		{TEXT("SOUND"), true, {u"Toggle ListenSound 0"}, 0x41},
		{TEXT("SOUND"), true, {u"Toggle ListenSound 0"}, 0x1},
		{TEXT("SOUND off"), true, {u"SetI ListenSound 0 0"}, 0x41},
		{TEXT("SOUND"), true, {u"Toggle ListenSound 0"}, 0x1},
		{TEXT("SOUND"), false, {u"Toggle ListenSound 0", u"SetI ListenSound 0 0"}, 0x41},
		{TEXT("FOGRATIO 1.5"), false, {u"SetF FogRatio 1.50 0"}, 0x41},
	};
	for (const FCase& Case : Cases)
	{
		// The device is changed on the engine for each row, since SOUND behaves differently
		// without one.
		Engine->Audio = Case.bAudio ? Audio : nullptr;
		Options->Calls.Empty();
		EXPECT_EQ(Exec(Case.Command), 1) << appToUtf8(Case.Command);
		Lines Calls;
		for (const FString& Call : Options->Calls)
			Calls.push_back(Call.GetText());
		EXPECT_EQ(Calls, Case.Calls) << appToUtf8(Case.Command);
		EXPECT_EQ(Controller->SoundFlags, Case.SoundFlags) << appToUtf8(Case.Command);
	}
	// The one toggle in the table took this option from missing to 1.
	EXPECT_EQ(Options->Integers.FindRef(TEXT("ShowNameAlways")), 1);
}

TEST_F(NetExecCommands, GameTimeAndMusicReachTheEnvironmentAndThePlayer)
{
	// A value other than the 5 that TIME sets, so that the change shows. The hour is the game time
	// modulo 24: 30 gives 6.
	Environment->BlendTime = 1.f;
	EXPECT_EQ(Exec(TEXT("TIME 30")), 1); // day 2, hour 6
	EXPECT_FLOAT_EQ(Environment->BlendTime, 5.f);
	EXPECT_EQ(Environment->GameTime, 30);
	EXPECT_EQ(Environment->Hour, 6);
	EXPECT_EQ(TakeEvents(), Lines{u"SpawnLenzFlare(30)"});

	struct FCase
	{
		const TCHAR* Command;
		bool bNoTimeUpdate;
	};
	// With a number, 0 stops the updates and 7 allows them. Without one the command flips the
	// current state, so the last two rows give true and then false.
	const FCase UpdateCases[] = {
		{TEXT("UPDATETIME 0"), true},
		{TEXT("UPDATETIME 7"), false},
		{TEXT("UPDATETIME"), true},
		{TEXT("UPDATETIME"), false},
	};
	for (const FCase& Case : UpdateCases)
	{
		EXPECT_EQ(Exec(Case.Command), 1);
		EXPECT_EQ((bool)Manager->bNoTimeUpdate, Case.bNoTimeUpdate) << appToUtf8(Case.Command);
	}
	EXPECT_EQ(Exec(TEXT("BLENDINGTIME 2.25")), 1);
	EXPECT_FLOAT_EQ(Environment->BlendTime, 2.25f);

	// MUSIC replays the hour's song while ListenMusic is on, else stops it.
	Options->Integers.Set(TEXT("ListenMusic"), 1);
	EXPECT_EQ(Exec(TEXT("MUSIC 1")), 1);
	EXPECT_EQ(Exec(TEXT("MUSIC 1")), 1);
	EXPECT_EQ(Audio->Calls.Num(), 3); // started, faded out for the same song again, started
	EXPECT_TEXTEQ(*Music->CurrentSong, TEXT("Sunrise.ogg"));
	// With ListenMusic off, MUSIC must lead to a single call whose text begins with StopMusic.
	Options->Integers.Set(TEXT("ListenMusic"), 0);
	Audio->Calls.Empty();
	EXPECT_EQ(Exec(TEXT("MUSIC 0")), 1);
	ASSERT_EQ(Audio->Calls.Num(), 1);
	EXPECT_EQ(Audio->Calls(0).InStr(TEXT("StopMusic")), 0);
	Audio->Calls.Empty();
	// Without SELECT the command leaves the audio device alone.
	EXPECT_EQ(Exec(TEXT("JUKEBOX")), 1);
	EXPECT_EQ(Audio->Calls.Num(), 0);
	Options->Integers.Set(TEXT("ListenMusic"), 1);
	// Emptied so that the song checked below can come only from JUKEBOX SELECT and not from the
	// MUSIC commands before it.
	Music->CurrentSong.Empty();
	EXPECT_EQ(Exec(TEXT("JUKEBOX SELECT")), 1);
	EXPECT_TEXTEQ(*Music->CurrentSong, TEXT("Sunrise.ogg"));
}

// TakeEvents is compared after each command, so the table fixes the order of events as well as
// their arguments: Stun 1 raises the stun first and the damage second.
TEST_F(NetExecCommands, ControllerEventsOfTheDeveloperAids)
{
	struct FCase
	{
		const TCHAR* Command;
		INT Result;
		Lines Raised;
	};
	const std::u16string PawnName = Pawn->GetPathName();
	// The kind of shake decides which of the three amounts is set: 1 the second, 2 the third, 7
	// the first. PetPos raises its event yet returns 0, the same result as an unknown command, so
	// the result alone does not tell whether something happened.
	const FCase Cases[] = {
		{TEXT("Stun 1"), 1, {u"NetRecv_StartStun(1)", u"SetDamage(" + PawnName + u", 0, 3)"}},
		{TEXT("Stun 0"), 1, {u"NetRecv_FinishStun(1)"}},
		{TEXT("SHAKE 1"), 1, {u"CameraShake(0.000000, 4.000000, 0.000000, 5)"}},
		{TEXT("SHAKE 2"), 1, {u"CameraShake(0.000000, 0.000000, 20.000000, 5)"}},
		{TEXT("SHAKE 7"), 1, {u"CameraShake(20.000000, 0.000000, 0.000000, 5)"}},
		{TEXT("PLAYSOUND"), 1, {u"NetRecv_PlaySound(\"GMchat\")"}},
		{TEXT("PETTEST sit down"), 1, {u"PetTest(\"sit down\")"}},
		{TEXT("PETACTION Jump"), 1, {u"PetAction(\"Jump\")"}},
		{TEXT("PetPos 3"), 0, {u"PetPosition(3)"}},
		{TEXT("NoSuchCommand 3"), 0, {}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Exec(Case.Command), Case.Result) << appToUtf8(Case.Command);
		EXPECT_EQ(TakeEvents(), Case.Raised) << appToUtf8(Case.Command);
	}
}

// Each command moves every stone on by one, 1 to 2 to 3 and back to 1. The stones start at 1 and
// 3, so the three rounds take both through the wrap from 3 to 1.
TEST_F(NetExecCommands, GuardStonesMoveThroughTheirThreeStates)
{
	AGuardStoneServerInfo* Stones[2] = {Spawn<AGuardStoneServerInfo>(), Spawn<AGuardStoneServerInfo>()};
	AGuardStone* StonePawn = Spawn<AGuardStone>();
	Stones[0]->WarState = 1;
	Stones[0]->SetStonePawn(StonePawn);
	Stones[1]->WarState = 3;
	GServerInfoMap.Set(11, Stones[0]);
	GServerInfoMap.Set(12, Stones[1]);
	// A record of another class in the same map, which the command has to pass over.
	GServerInfoMap.Set(13, Spawn<AMonsterServerInfo>());
	const INT Expected[][2] = {{2, 1}, {3, 2}, {1, 3}};
	for (const auto& States : Expected)
	{
		EXPECT_EQ(Exec(TEXT("ChangeGuardStone")), 1);
		EXPECT_EQ(Stones[0]->WarState, States[0]);
		EXPECT_EQ(Stones[1]->WarState, States[1]);
	}
	EXPECT_EQ(Events.Count(ZORVANTHA_GuardStoneChange), 3); // the one with a pawn
	// A stone whose pawn is gone changes state only.
	StonePawn->bDeleteMe = 1;
	EXPECT_EQ(Exec(TEXT("ChangeGuardStone")), 1);
	EXPECT_EQ(Stones[0]->WarState, 2);
	// The state went from 1 to 2, but the count stays at the 3 of the earlier rounds: a pawn
	// marked as deleted gets no event.
	EXPECT_EQ(Events.Count(ZORVANTHA_GuardStoneChange), 3);
}

TEST_F(NetExecCommands, DeleteNameEntryOnlyInTheDeveloperConsoleMode)
{
	// Creating the name adds it to the name table. A lookup with FNAME_Find adds nothing and gives
	// NAME_None for an unknown name, so it can show whether the entry is still there.
	const FName Doomed(TEXT("NetExecDoomedName"));
	// The command is handled but has no effect while GIsHacked is 0.
	EXPECT_EQ(Exec(TEXT("DeleteNameEntry NetExecDoomedName")), 1);
	EXPECT_EQ(FName(TEXT("NetExecDoomedName"), FNAME_Find), Doomed);
	GIsHacked = 1;
	EXPECT_EQ(Exec(TEXT("DeleteNameEntry None")), 1); // hard-coded: kept
	EXPECT_EQ(FName(TEXT("None"), FNAME_Find), NAME_None);
	EXPECT_TRUE(FName::IsValidIndex(NAME_None));
	// A name that is not in the table is accepted without harm to the others.
	EXPECT_EQ(Exec(TEXT("DeleteNameEntry NetExecUnknownName")), 1);
	EXPECT_EQ(Exec(TEXT("DeleteNameEntry NetExecDoomedName")), 1);
	EXPECT_EQ(FName(TEXT("NetExecDoomedName"), FNAME_Find), NAME_None);
	// Doomed still holds its old index, which no longer refers to an entry, so nothing after this
	// may turn it into text.
	EXPECT_FALSE(FName::IsValidIndex(Doomed.GetIndex()));
}

// The answers must not reach the log, since one of them is the account name.
TEST_F(NetExecCommands, QueriesAnswerOnTheCommandsDeviceOnly)
{
	GAccountName = TEXT("account-T5");
	GAuthKeyLogin = 1;
	GLastWhisperer = TEXT("Whisperer");
	struct FCase
	{
		const TCHAR* Command;
		Lines Printed;
	};
	const FCase Cases[] = {
		{TEXT("GETACCOUNTNAME"), {u"account-T5"}},
		{TEXT("ISAUTHCONNECT"), {u"1"}},
		{TEXT("GETLASTWHISPER"), {u"Whisperer"}},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Exec(Case.Command), 1);
		EXPECT_EQ(TakeOutput(), Case.Printed) << appToUtf8(Case.Command);
	}
	EXPECT_EQ(TakeLog(), Lines{});
	// With no whisperer the command still prints one line, an empty one, so whoever asks always
	// gets an answer.
	GLastWhisperer.Empty();
	EXPECT_EQ(Exec(TEXT("GETLASTWHISPER")), 1);
	EXPECT_EQ(TakeOutput(), Lines{u""});
}

TEST_F(NetExecCommands, WithoutControllerOrGameManagerNothingHappens)
{
	// Takes away the controller, the game manager and the engine at once. The values set next are
	// markers that a command acting anyway would change.
	Interface->SetController(nullptr);
	Driver->GameInfo = nullptr;
	Interface->Engine = nullptr;
	Environment->BlendTime = 1.f;
	Controller->SoundFlags = 0;
	const TCHAR* const Commands[] = {TEXT("SOUND"), TEXT("SOUND 1"), TEXT("MUSIC 1"), TEXT("JUKEBOX SELECT"),
		TEXT("TIME 30"), TEXT("UPDATETIME 0"), TEXT("BLENDINGTIME 3"), TEXT("FOGRATIO 2"), TEXT("NameDisplayChange"),
		TEXT("ChangeGuardStone"), TEXT("GetHeightMap"), TEXT("Stun 1"), TEXT("Stun 0"), TEXT("SHAKE 1"),
		TEXT("PLAYSOUND"), TEXT("PETTEST x"), TEXT("PETACTION x"), TEXT("GOTOLOBBY"), TEXT("Logout"),
		TEXT("StartPlay Ann"), TEXT("CANCELCONNECT")};
	// The commands still report themselves as handled. PetPos is tested apart because it returns 0
	// even when it works.
	for (const TCHAR* Command : Commands)
		EXPECT_EQ(Exec(Command), 1) << appToUtf8(Command);
	EXPECT_EQ(Exec(TEXT("PetPos 1")), 0);
	EXPECT_EQ(TakeEvents(), Lines{});
	EXPECT_EQ(Options->Calls.Num(), 0);
	EXPECT_FLOAT_EQ(Environment->BlendTime, 1.f);
	EXPECT_FALSE(Manager->bNoTimeUpdate);
	EXPECT_EQ(Controller->SoundFlags, 0);
	EXPECT_EQ(Audio->Calls.Num(), 0);
	// A game manager without its environment and music player.
	Driver->GameInfo = Manager;
	Interface->Engine = Engine;
	Manager->Environment = nullptr;
	Manager->MusicPlayer = nullptr;
	// The controller is still missing here. The manager's own flag must stay as it was too,
	// although the manager is there again.
	for (const TCHAR* Command : {TEXT("MUSIC 1"), TEXT("JUKEBOX SELECT"), TEXT("TIME 30"), TEXT("UPDATETIME 0")})
		EXPECT_EQ(Exec(Command), 1) << appToUtf8(Command);
	EXPECT_FALSE(Manager->bNoTimeUpdate);
	EXPECT_EQ(Audio->Calls.Num(), 0);
}

TEST_F(NetExecCommands, CheckNameValidAsksTheLanguageFontsRemapTable)
{
	// Gives the one line printed: "0" for a name the font can draw, "1" for one it cannot. Any
	// other number of lines gives "?", which matches neither.
	auto Check = [this](const TCHAR* Name) {
		EXPECT_EQ(Exec(*(FString(TEXT("CHECKNAMEVALID ")) + Name)), 1);
		const Lines Printed = TakeOutput();
		return Printed.size() == 1 ? Printed[0] : u"?";
	};
	// The package and object name are what the command looks the font up by. Each character gets
	// the next number from 1 on, so "An" maps A to 1 and n to 2.
	auto MakeFont = [](const TCHAR* Package, const TCHAR* Face, std::u16string Remapped) {
		UFont* Font = new (UObject::CreatePackage(nullptr, Package), FName(Face)) UFont();
		Font->IsRemapped = 1;
		for (TCHAR C : Remapped)
			Font->CharRemap.Set((_WORD)C, (_WORD)(Font->CharRemap.Num() + 1));
		return Font;
	};
	// This has to come before the first font is made: with no font to ask, a name counts as valid.
	EXPECT_EQ(Check(TEXT("Ann")), u"0") << "no font";
	UFont* Font = MakeFont(TEXT("Fontint"), TEXT("Font"), u"An\uAC00");
	struct FCase
	{
		const TCHAR* Name;
		const char16_t* Printed;
	};
	// A single character missing from the table is enough to refuse a name: "Anx" fails for its x.
	// An empty name has none missing and passes.
	const FCase Cases[] = {
		{TEXT("Ann"), u"0"},
		{TEXT("Anx"), u"1"},
		{TEXT("\uAC00A"), u"0"},
		{TEXT("\uAC01"), u"1"},
		{TEXT(""), u"0"},
	};
	for (const FCase& Case : Cases)
		EXPECT_EQ(Check(Case.Name), Case.Printed) << appToUtf8(Case.Name);
	Font->IsRemapped = 0;
	EXPECT_EQ(Check(TEXT("Anx")), u"0") << "a font without remapping draws every name";

	// Another language's font is loaded once the language changes.
	ZorTest::FLanguageScope Korean(TEXT("Kor"));
	MakeFont(TEXT("FontKor"), UObject::GLanguageFontFace, u"\uAC00");
	// "Ann" was valid with the first font and fails now, which shows that the other font is asked,
	// as that one maps a single Korean syllable.
	EXPECT_EQ(Check(TEXT("Ann")), u"1");
	EXPECT_EQ(Check(TEXT("\uAC00")), u"0");
}

TEST_F(NetExecCommands, GetHeightMapLogsTheTerrainUnderThePawn)
{
	EXPECT_EQ(Exec(TEXT("GetHeightMap")), 1);
	EXPECT_EQ(TakeLog(), Lines{}) << "no terrain";
	// A static actor: the level holds it as a loaded map would.
	ATerrainInfo* Terrain = ConstructObject<ATerrainInfo>(Level->GetOuter());
	Terrain->XLevel = Level;
	Level->Actors.AddItem(Terrain);
	Terrain->Location = FVector(0.f, 0.f, -100.f);
	// 4 by 4 points need 16 heights. They are all equal, so the result does not depend on which
	// points lie under the pawn.
	Terrain->SizeX = Terrain->SizeY = 4;
	for (INT i = 0; i < 16; i++)
		Terrain->Heights.AddItem(50.f);
	// The terrain was put into the actor list by hand, so the level has to gather its terrains
	// again before the command can find it.
	Level->UpdateTerrainArrays();
	Pawn->Location = FVector(300.f, 300.f, 0.f);
	EXPECT_EQ(Exec(TEXT("GetHeightMap")), 1);
	const Lines Logged = TakeLog();
	ASSERT_EQ(Logged.size(), 1u);
	FLOAT Local = 0.f, ByProcess = 0.f, TerrainZ = 0.f;
	// sscanf returns the number of values read, so 3 means that the line has the expected wording
	// and all three numbers.
	ASSERT_EQ(std::sscanf(appToUtf8(Logged[0].c_str()).c_str(), "=====> Local %f    ByProcess %f    TerrainLocation %f",
				  &Local, &ByProcess, &TerrainZ),
		3)
		<< appToUtf8(Logged[0].c_str());
	EXPECT_FLOAT_EQ(Local, 0.f);
	// The stored height is taken relative to 32767, scaled, and moved by the terrain's own Z: (50
	// - 32767) * 0.546875 is about -17892.1, less 100 gives about -17992.1. The tolerance covers
	// float rounding at that size.
	EXPECT_NEAR(ByProcess, (50.f - 32767.f) * 0.546875f - 100.f, 0.5f);
	EXPECT_FLOAT_EQ(TerrainZ, -100.f);
	// Out of the terrain's reach: nothing.
	Pawn->Location = FVector(300.f, 300.f, 2000.f);
	// X and Y are the same as before, so the pawn's height alone makes the command stay silent.
	EXPECT_EQ(Exec(TEXT("GetHeightMap")), 1);
	EXPECT_EQ(TakeLog(), Lines{});
}
