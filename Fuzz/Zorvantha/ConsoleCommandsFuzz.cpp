// Console lines of any text through the game engine's whole console (its Exec reaches the
// engine's, the level's, the viewport's, the client net driver's and the interface's
// commands and the options), with the interface connected to an in-process test area
// server that records every request. Nothing may crash, only the console's own request ids
// may reach the server, and no file may appear in the temporary run folder outside its
// screenshot folder.
//
// Input: lines separated by '\n'. Lines whose first word connects to other hosts, travels,
// quits, relaunches, crashes on purpose or opens the developer console mode are skipped:
// those are the engine's, not what is fuzzed here.
#include "AreaTestServer.h"
#include "FuzzSeeds.h"
#include "Net/NetTestSupport.h"
#include "QuietScriptEvents.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

using namespace AreaTest;

namespace
{
	constexpr size_t MaxLines = 16;
	constexpr size_t MaxLineLength = 512;

	// The ids the console sends: logout, login (plain and partner), create, delete and start
	// in the lobby, and the return to the lobby.
	const std::set<uint16_t> ConsoleRequestIds = {1, 1001, 1002, 1003, 1004, 1007, 1009};

	const TCHAR* const SkippedWords[] = {TEXT("CONNECT"), TEXT("BATCHCONNECT"), TEXT("OPEN"), TEXT("START"),
		TEXT("QUIT"), TEXT("EXIT"), TEXT("RELAUNCH"), TEXT("HACKCONSOLE")};

	std::set<std::filesystem::path> FilesUnder(const std::filesystem::path& Root)
	{
		std::set<std::filesystem::path> Files;
		std::error_code Error;
		for (auto It = std::filesystem::recursive_directory_iterator(Root, Error);
			 !Error && It != std::filesystem::recursive_directory_iterator(); It.increment(Error))
			Files.insert(It->path());
		return Files;
	}

	// The run folder's System folder is the current one while the world is made and while
	// the lines run; the fuzzer's own comes back after.
	struct FRunFolder
	{
		std::filesystem::path Previous = std::filesystem::current_path();
		explicit FRunFolder(const std::filesystem::path& Folder) { std::filesystem::current_path(Folder); }
		~FRunFolder() { std::filesystem::current_path(Previous); }
	};

	// The engine ini of the login world, with the game's options.
	const std::string EngineIni = std::string(ZorNetTest::LoginEngineIni) + "ClientOption=Zorvantha.ZorvanthaOption\n";

	// The run folder (the configuration's), the client's key and the game's world, with
	// the server the interface talks to.
	struct FWorld
	{
		std::filesystem::path Root, ScreenShots;
		std::set<std::filesystem::path> Known;
		ZorNetTest::FScopedConfig Config{EngineIni};
		ZorNetTest::FScopedKeySetting Key{ZorNetTest::TestKeyFile()};
		FFakeClock Clock;
		FOutputDeviceNull Quiet;
		FStringOutputDevice Console;
		ZorNetTest::FLoginWorld Login;
		std::unique_ptr<AreaTestServer> Server;

		FWorld()
		{
			GLog = &Quiet;
			appSetClock(&Clock);
			Root = std::filesystem::canonical(Config.Folder().Path());
			ScreenShots = Root / "ScreenShot";
			const FRunFolder InRunFolder(Root / "System");
			UObject::StaticInit();
			ZORVANTHA::InitZorvantha();
			ZorFuzz::AttachQuietScriptEvents();
			Login.Make(TEXT("FuzzWorld"));
			// The engine's console reaches the driver and the options.
			Login.Engine->ClientNetDriver = Login.Driver;
			Login.Engine->InitOption();
			// The server records a login as any other request and does not decrypt it: its
			// decryption on the server's thread beside the client's encryption met a race
			// inside libcrypto's method fetch (a use after free there), not in this system.
			ServerOptions Options;
			Options.Login.Enabled = false;
			Server = std::make_unique<AreaTestServer>(Options);
			if (!Server->Start())
				__builtin_trap();
			Known = FilesUnder(Root);
		}

		UZorNetInterface* Interface() const { return Cast<UZorNetInterface>(Login.Driver->Interface); }

		// A connected interface on the server, made anew when a line ended it.
		void EnsureConnected()
		{
			UZorNetInterface* Current = Interface();
			if (Current && Current->Client && !Current->Client->GetConnectedServer().IsNull())
				return;
			Login.Driver->Connect(TEXT("127.0.0.1"), Server->Port(), Quiet);
			if (!Interface())
				__builtin_trap();
		}
	};

	FWorld& World()
	{
		static FWorld* GWorld = new FWorld; // lives as long as the process
		return *GWorld;
	}

	// By the first word, as the console reads it (and DEBUG CRASH, DEBUG GPF).
	UBOOL IsSkipped(const FString& Line)
	{
		for (const TCHAR* Word : SkippedWords)
		{
			const TCHAR* Str = *Line;
			if (ParseCommand(&Str, Word))
				return 1;
		}
		const TCHAR* Str = *Line;
		return ParseCommand(&Str, TEXT("DEBUG")) && (ParseCommand(&Str, TEXT("CRASH")) || ParseCommand(&Str, TEXT("GPF")));
	}

	// Every request the server got so far is one the console may send; then forgotten.
	void CheckRequests(AreaTestServer& Server)
	{
		for (const AppDataRequest& Request : Server.Requests())
			if (!ConsoleRequestIds.count(Request.Id))
				__builtin_trap();
		Server.ClearReceived();
	}

	// New files only in the screenshot folder (which the shots may make); they go again.
	void CheckFiles(FWorld& W)
	{
		for (const std::filesystem::path& File : FilesUnder(W.Root))
		{
			if (W.Known.count(File))
				continue;
			const auto Relative = File.lexically_relative(W.ScreenShots);
			if (Relative.empty() || *Relative.begin() == "..")
				__builtin_trap();
			if (File != W.ScreenShots)
				std::filesystem::remove(File);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FWorld& W = World();
	const FRunFolder InRunFolder(W.Root / "System");
	W.EnsureConnected();
	CheckRequests(*W.Server);
	const std::string Input((const char*)Data, Size);
	size_t From = 0;
	for (size_t Count = 0; Count < MaxLines && From <= Input.size(); Count++)
	{
		const size_t End = std::min(Input.find('\n', From), Input.size());
		const std::string Bytes = Input.substr(From, std::min(End - From, MaxLineLength));
		From = End + 1;
		const FString Line = appFromUtf8(Bytes.c_str());
		if (IsSkipped(Line))
			continue;
		W.Login.Engine->Exec(*Line, W.Console);
		W.Console.GetText().clear();
		W.EnsureConnected();
	}
	GIsHacked = 0;
	CheckFiles(W);
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	return {
		"GETLISTENTIP\nLISTENTIP\nGETLISTENTIP",
		"LogNet Command Callback\nLogSkill Start\nLogSkillAdd ALL\nLogSkill Stop",
		"GOTOLOBBYEX lobby:1200000\nGOTOLOBBYEX :1\nGOTOLOBBY",
		"Login ID=fuzz Password=secret\nLogout\nCANCELCONNECT",
		"StartPlay Ann\nSTARTPLAYJOBCHANGED Bo\nDELETECHARACTER Ann\nCREATECHARACTER a b 1 c\nLOBBYQUICKSTART 2",
		"BATCHSTARTPLAY Ann\nLobbyStart\nHasCharacter Ann",
		"CHECKNAMEVALID Ann\nGETZORVANTHAVERSION\nGETACCOUNTNAME\nISAUTHCONNECT\nGETLASTWHISPER",
		"GodAnimRate -2\nWarState\nDEBUG ON\nDEBUG ID\nActionEdit\nAttachmentAxis\nChangeGuardStone",
		"SOUND\nSOUND x\nMUSIC 1\nJUKEBOX SELECT\nTIME 30\nUPDATETIME\nBLENDINGTIME 2\nFOGRATIO 1.5",
		"Stun 1\nSHAKE 7\nPLAYSOUND\nPETTEST a\nPETACTION b\nPetPos 3\nGetHeightMap\nDeleteNameEntry None",
		"SHOT\nSETOPTIONF CameraTurnSpeed 65\nSAVEOPTION\nLOADOPTION\nGETOPTIONF ShadowDist",
	};
}
