// The main job over loopback, login to exit: the committed Demo.session against the committed
// Demo.script. The lobby lists, creates, deletes and starts play; the bind and the activation
// open the world; the walk's moves bring the server's player, monster and own-player messages;
// every controller event shows, and the session's summary counts what happened. A step that
// the server does not bring about ends the run naming the step's line.
#include "DemoSessionFixture.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace HostLoginTest;

namespace
{
	class FMainJob
	{
	public:
		FMainJob() : Log(PlayDemoSession(DemoServerScript(), 30)) {}

		std::vector<std::string> Lines(const std::string& Pattern) const
		{
			return LinesMatching(Log, std::regex(Pattern));
		}
		// The index of the first line starting with Head at or after From; -1 when none.
		int Find(const std::string& Head, int From = 0) const
		{
			for (int i = From; i < Log.Lines.Num(); i++)
				if (appToUtf8(*Log.Lines(i).Text).rfind(Head, 0) == 0)
					return i;
			return -1;
		}

		FOutputDeviceRecorder Log;
	};

	// The line number of Text in the committed demo session.
	int SessionLine(const std::string& Text)
	{
		std::istringstream Session(SourceFile("Launch/Sessions/Demo.session"));
		std::string Line;
		for (int Number = 1; std::getline(Session, Line); Number++)
			if (Line == Text)
				return Number;
		return 0;
	}
}

TEST(HostMainJob, TheDemoSessionRunsFromTheLobbyIntoTheWorldAndCountsWhatHappened)
{
	const FMainJob Job;
	{
		SCOPED_TRACE("options");
		EXPECT_EQ(Job.Lines("(Shadow distance|Key Left): .*"),
			(std::vector<std::string>{"Shadow distance: 500.000000", "Key Left: Axis aBaseX Speed=-65.0"}));
		EXPECT_EQ(Job.Lines("(Client version|Name [A-Za-z~]+ invalid): .*"),
			(std::vector<std::string>{"Client version: 2.3.4.5", "Name Kaelen invalid: 0", "Name Tor~vin invalid: 0"}))
			<< "the language font here has no remap table";
	}
	{
		SCOPED_TRACE("lobby");
		const std::string Time = "[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";
		EXPECT_EQ(Job.Lines("Lobby: .*"),
			(std::vector<std::string>{"Lobby: 2 characters", "Lobby: 3 characters", "Lobby: 2 characters"}))
			<< "the third list after the return";
		const std::vector<std::string> Characters = Job.Lines("Character [0-9] .*");
		ASSERT_EQ(Characters.size(), 7u) << ::testing::PrintToString(Job.Lines("(Lobby|Create|Character [0-9]|Event).*"));
		EXPECT_TRUE(std::regex_match(Characters[0], std::regex("Character 0 Kaelen Human level 12 last " + Time)))
			<< Characters[0];
		EXPECT_TRUE(std::regex_match(Characters[1], std::regex("Character 1 Isolde Human level 7 last " + Time)))
			<< Characters[1];
		EXPECT_EQ(Characters[4], "Character 2 Torvin Human level 1 last ") << "a new character in the third slot";
		EXPECT_TRUE(std::regex_match(Characters[5], std::regex("Character 0 Kaelen Human level 12 last .*")))
			<< Characters[5];
		EXPECT_TRUE(std::regex_match(Characters[6], std::regex("Character [0-9] Torvin Human level 1 last .*")))
			<< Characters[6];
		const std::vector<std::string> Taken = Job.Lines("Create Isolde: .*");
		ASSERT_EQ(Taken.size(), 1u);
		EXPECT_NE(Taken[0], "Create Isolde: Success");
		EXPECT_GT(Taken[0].size(), std::string("Create Isolde: ").size());
		EXPECT_EQ(Job.Lines("(Create Torvin|Delete Isolde|Start play Kaelen): .*"),
			(std::vector<std::string>{
				"Create Torvin: Success", "Delete Isolde: Success", "Start play Kaelen: Success"}));
	}
	{
		SCOPED_TRACE("entering the world, in order");
		int At = Job.Find("Event NetRecv_StartPlayResult");
		for (const char* Head : {"Character Starting Position = (-227584.00:942848.00:0.00)", "Tick Disabled for ",
				 "Loading frame 1: ", "UZorNetInterface::Callback_Activated", "Event OnSerialize", "start.z found = ",
				 "Active: own player Kaelen", "Loaded Base in 16 frames", "World: "})
		{
			const int Next = Job.Find(Head, At < 0 ? 0 : At);
			EXPECT_GT(Next, At) << Head;
			At = Next;
		}
	}
	EXPECT_EQ(Job.Lines("Tile 36-54 loaded: .*"), (std::vector<std::string>{"Tile 36-54 loaded: 1"}));
	{
		SCOPED_TRACE("what the moves brought");
		EXPECT_GE(Job.Lines("Event NetRecv_PlayerMove").size(), 2u);
		// One player walks out; at the return the three monsters go out with the world.
		EXPECT_EQ(Job.Lines("Event NetRecv_ActorOut").size(), 4u);
		EXPECT_GE(Job.Lines("Event SetDamage").size(), 1u);
		EXPECT_EQ(Job.Lines("Event NetRecv_LevelUp").size(), 1u);
		EXPECT_EQ(Job.Lines("Server time 1798718400").size(), 1u);
	}
	{
		SCOPED_TRACE("the requests, then the return and the second entry, in order");
		int At = Job.Find("Tile 36-54 loaded: 1");
		for (const char* Head : {"UZorNetInterface::execTell", "PackByte Type=1",
				 "PackString Message=Well met, travellers", "UZorNetInterface::execWhisper", "PackString Receiver=Isolde",
				 "UZorNetInterface::execUsePoint", "PackInteger Point=1", "UZorNetInterface::execPortalInfo",
				 "PackInteger Index=3", "UZorNetInterface::execCommand", "PackString Command=/who",
				 "UZorNetInterface::execUserReport", "Event PreMapChange",
				 "Saving Play Context", "====>Disconnect", "delete KelClient", "new KelClient", "Reconnect",
				 "[GameToLobby]Trying Connect to Server...", "[GameToLobby]Connected to Server!...",
				 "LoadMap: Gray_SEL?Game=ZorvanthaUI.Game_Lobby", "End unloading ZOR_DynamicUnloadMapAll",
				 "Tile 36-54 loaded after the return: 0", "Lobby: 2 characters", "Start play Kaelen again: Success",
				 "UZorNetInterface::Callback_Activated", "start.z found = "})
		{
			const int Next = Job.Find(Head, At < 0 ? 0 : At);
			EXPECT_GT(Next, At) << Head;
			At = Next;
		}
		EXPECT_TRUE(Job.Lines("PackString .*=A wolf walks through the wall").empty()) << "a report packs no lines";
		EXPECT_EQ(Job.Lines("Saving Play Context").size(), 2u) << "at the return and at the exit";
		EXPECT_GT(Job.Find("Saving Play Context", At), At) << "the exit's, after the second entry";
	}
	{
		SCOPED_TRACE("summary");
		const std::vector<std::string> Summary = Job.Lines("Session: .*");
		ASSERT_EQ(Summary.size(), 1u);
		std::smatch Match;
		ASSERT_TRUE(std::regex_match(Summary[0], Match,
			std::regex("Session: ([0-9]+) moves, gaps 0\\.3[0-9] to 0\\.9[0-9] s, ([0-9]+) in, ([0-9]+) out, ([0-9]+) events")))
			<< Summary[0];
		EXPECT_GE(std::stoi(Match[1].str()), 7) << "the entry, the walk's and the standing moves";
		EXPECT_GE(std::stoi(Match[2].str()), 13 + 11) << "the first entry's occupants, then the second's";
		EXPECT_GE(std::stoi(Match[3].str()), 13) << "the player who left, then every occupant at the return";
		EXPECT_EQ(std::stoul(Match[4].str()), Job.Lines("Event [A-Za-z_0-9]+").size());
		EXPECT_GT(Job.Find("Session: "), Job.Find("Summary: ")) << "the run's last line of its own";
	}
}

// The server refuses the start of play: the wait for its success is not met, and the run ends
// with an error naming that step's line.
TEST(HostMainJob, AStartOfPlayTheServerRefusesEndsTheRunAtItsStep)
{
	AreaTest::ServerScript Script;
	std::string Error;
	ASSERT_TRUE(AreaTest::ParseServerScript(SourceFile("Tools/AreaServer/Demo.script") + "start-answer 1\n", Script, Error))
		<< Error;
	const std::string Step = "wait 10 event NetRecv_StartPlayResult Result=Success";
	const int Line = SessionLine(Step);
	ASSERT_GT(Line, 0);
	std::string Failure;
	const FOutputDeviceRecorder Log = PlayDemoSession(Script, 0, &Failure);
	EXPECT_EQ(Failure, "Session line " + std::to_string(Line) + ": " + Step + ": not met in 10 s");
	EXPECT_EQ(LinesMatching(Log, std::regex("Event NetRecv_StartPlayResult")).size(), 1u);
	EXPECT_TRUE(LinesMatching(Log, std::regex("Character Starting Position.*")).empty());
}
