/*
 * Drives a client through login, entry into the world and the return to the lobby, against a test
 * server in the same process. The order of calls is fixed: SetUp fills the server's options,
 * StartReturnServer starts it and writes its address to the config, then LogIn, EnterWorld and
 * GoLobby each build on the session the step before left. Progress is awaited by ticking until a
 * log line or the return counter changes. TearDown takes back what the tests change in shared
 * classes and globals.
 */
#include "ReturnToLobbyFixture.h"

#include "Lobby/LobbyFixture.h"
#include "Net/UnZorNetUtil.h"
#include "Net/ZorReturnToLobby.h"
#include "Tables/UEnchantTable.h"
#include "World/AGameManager.h"
#include "World/APlayerServerInfo.h"

#include <cstdio>

namespace ZorNetTest
{
	FReturnTest::FReturnTest() : FLoopbackTest("[Core.System]\nPaths=" + LobbyMapFolder().Path() + "Maps/*.zmp\n")
	{
	}

	void FReturnTest::SetUp()
	{
		FLoopbackTest::SetUp();
		ResetLobbyState();
		AreaTest::LobbyCharacter Character;
		Character.Name = CharacterName;
		Character.Race = "TestRace";
		Character.Male = true;
		Character.Job = "Warrior";
		Character.Level = 12;
		ServerOptions.Lobby.Enabled = true;
		ServerOptions.Lobby.Characters = {Character};
		ServerOptions.Return.TokenSource = [] { return ReturnToken; };
		// The token, in decimal and in hex, is a secret like the login's.
		char Hex[16], HexUpper[16];
		// A 32-bit value needs at most eight hex digits and a terminator, so 16 chars are enough.
		// Both letter cases are kept because a leak could print either.
		snprintf(Hex, sizeof(Hex), "%x", (unsigned)ReturnToken);
		snprintf(HexUpper, sizeof(HexUpper), "%X", (unsigned)ReturnToken);
		for (const std::string& Form : {std::to_string(ReturnToken), std::string(Hex), std::string(HexUpper)})
			Secrets.push_back(Form);
		// The scripts' side: every event with a declared layout is recorded, on every class.
		const FName Names[] = {
#define ZOR_RETURN_EVENT_NAME(Event) ZORVANTHA_##Event,
			ZORVANTHA_EVENT_NAMES(ZOR_RETURN_EVENT_NAME)
#undef ZOR_RETURN_EVENT_NAME
		};
		// Destroy is left out here, since on UObject it would record the end of every object; it
		// is attached below for the icon table alone. Names without a script event are skipped.
		for (FName Name : Names)
			if (Name != FName(TEXT("Destroy")) && appFindScriptEvent(Name))
				Events.Attach(UObject::StaticClass(), Name);
		// The lobby map's game gives its logins client controllers, as the scripts' does.
		AGameInfo::StaticClass()->AddScriptFunction(FName(TEXT("InitGame")), [](UObject* Self, UFunction*, void*) {
			((AGameInfo*)Self)->PlayerControllerClass = AClientController::StaticClass();
		});
		// The game manager's end raises the icon table's.
		Events.Attach(UEnchantIconTable::StaticClass(), FName(TEXT("Destroy")));
	}

	// The managers are destroyed first, while the recorder and the engine still stand. The handles
	// in Games read null for a manager that already went with its world, so none is destroyed
	// twice.
	void FReturnTest::TearDown()
	{
		// The game managers end while their icon tables' Destroy is still recorded.
		for (FObjectHandle& Made : Games)
			if (AGameManager* Manager = Made.Get<AGameManager>())
				Manager->ConditionalDestroy();
		FLoopbackTest::TearDown();
		// The script function hangs on the class, not on an object, and would otherwise run in
		// later tests. The lobby address and the failure count are globals and are cleared for the
		// same reason.
		AGameInfo::StaticClass()->RemoveScriptFunction(FName(TEXT("InitGame")));
		GLobbyHost = FString();
		GLobbyPort = 0;
		GReconnectFailures = 0;
		ResetLobbyState();
	}

	uint16_t FReturnTest::StartReturnServer()
	{
		const uint16_t Port = StartServer();
		GConfig->SetString(TEXT("ZorvanthaUI.GAME_Login"), TEXT("ServerHost"), TEXT("127.0.0.1"));
		GConfig->SetString(TEXT("ZorvanthaUI.GAME_Login"), TEXT("ServerPort"), *FString::Printf(TEXT("%i"), (INT)Port));
		return Port;
	}

	void FReturnTest::LogIn(uint16_t Port)
	{
		BatchConnect(Port);
		ASSERT_GT(Console.Lines.Num(), 0);
		ASSERT_TEXTEQ(Console.Lines.Last().Text, TEXT("LOGINSUCCESS"));
	}

	void FReturnTest::EnterWorld()
	{
		// Counts the activation lines instead of looking for one: when a test enters the world a
		// second time, the line of the first entry is still in the log.
		auto Entered = [this] {
			INT Count = 0;
			for (const FRecordedLine& Line : Log.Lines)
				if (Line.Text.InStr(TEXT("Tick Disabled for")) != INDEX_NONE)
					Count++;
			return Count;
		};
		const INT Before = Entered();
		ASSERT_TRUE(Interface()->Exec(TEXT("LobbyStart"), Console));
		ASSERT_TRUE(Interface()->Exec(*FString::Printf(TEXT("StartPlay %s"), *appFromUtf8(CharacterName)), Console));
		ASSERT_TRUE(TickUntil([&] { return Entered() > Before; })) << "the activation";

		AClientController* Own = Cast<AClientController>(EngineClient->Viewports(0)->Actor);
		ASSERT_NE(Own, nullptr);
		ULevel* World = Own->XLevel;
		Game = Cast<AGameManager>(World->SpawnActor(AGameManager::StaticClass()));
		ASSERT_NE(Game, nullptr);
		// A second entry overwrites Game, so each manager is also kept here for TearDown.
		Games.emplace_back(Game);
		Driver->Level = World;
		Driver->GameInfo = Game;
		// A pawn is made only when the controller has none, and the two are linked both ways.
		if (!Own->Pawn)
		{
			APawn* Pawn = Cast<APawn>(World->SpawnActor(APawn::StaticClass()));
			ASSERT_NE(Pawn, nullptr);
			Own->Pawn = Pawn;
			Pawn->Controller = Own;
		}
		Interface()->Callback_Active(1);
		Driver->bActive = 1;
		ASSERT_NE(OwnRecord(), nullptr);
	}

	APlayerServerInfo* FReturnTest::OwnRecord() const
	{
		AClientController* Own = Cast<AClientController>(EngineClient->Viewports(0)->Actor);
		return Own ? Own->PSI : nullptr;
	}

	void FReturnTest::SendGoLobby()
	{
		OutLobbyPMsg Msg(1007);
		AppData* Data = Msg.GetAppData();
		ASSERT_NE(Data, nullptr);
		ASSERT_TRUE(Interface()->Client->Tell(Data));
	}

	void FReturnTest::GoLobby()
	{
		// The counter is read before the request goes out, so a return that runs in the first tick
		// is still noticed. A fatal error raised during the return leaves through this wait.
		ReturnsBefore = GLobbyReturns;
		Interface()->bReturnToLobby = 1;
		SendGoLobby();
		ASSERT_TRUE(TickUntil([&] { return GLobbyReturns != ReturnsBefore; })) << "the return";
	}

	std::vector<std::string> FReturnTest::LogLines() const
	{
		std::vector<std::string> Lines;
		for (const FRecordedLine& Line : Log.Lines)
			Lines.push_back(appToUtf8(*Line.Text));
		return Lines;
	}
}
