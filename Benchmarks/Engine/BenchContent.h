// The test content written into a temporary folder, and an engine ini over it without
// networking, installed as GConfig for as long as it lives. The content is written once for
// each size of the big tile and kept until the program ends.
#pragma once

#include "Engine.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "ZorTestContent.h"

#include <map>
#include <memory>
#include <stdexcept>

class FBenchContent
{
public:
	explicit FBenchContent(INT BigTileActors = ZorTestContent::BigTileStaticMeshActors)
	{
		const std::string& Root = ContentRoot(BigTileActors);
		Folder.Write("System/Bench.ini",
			"[Engine.Engine]\nNoNetwork=True\nClientOption=Engine.ClientOption\n[Core.System]\nPaths=" + Root
				+ "Maps/*.zmp\nPaths=" + Root + "Packages/*.zpk\n[URL]\nMap=Gray_SEL\nLocalMap=Gray_SEL\n");
		BaseDir = std::make_unique<FScopedBaseDir>(Folder.Text("System/"));
		Config.Init(TEXT("Bench.ini"), TEXT("BenchUser.ini"), 1);
		GConfig = &Config;
	}
	~FBenchContent() { GConfig = nullptr; }

private:
	// The folder of the content with a big tile of BigTileActors static mesh actors.
	static const std::string& ContentRoot(INT BigTileActors)
	{
		static std::map<INT, std::unique_ptr<FTestFolder>> Written;
		std::unique_ptr<FTestFolder>& Content = Written[BigTileActors];
		if (!Content)
		{
			Content = std::make_unique<FTestFolder>("zorbench-content-");
			UObject::StaticInit();
			ZorTestContent::WriteAll(Content->Path(), BigTileActors);
			UObject::StaticExit();
		}
		return Content->Path();
	}

	FTestFolder Folder{"zorbench-"};
	std::unique_ptr<FScopedBaseDir> BaseDir;
	FConfigCacheIni Config;
};

// The content, and an engine on the world map Base (loaded in one call) with the player's
// controller, for as long as it lives.
class FBenchEngine
{
public:
	explicit FBenchEngine(INT BigTileActors = ZorTestContent::BigTileStaticMeshActors) : Content(BigTileActors)
	{
		UObject::StaticInit();
		Engine = (UGameEngine*)UObject::StaticConstructObject(UGameEngine::StaticClass());
		Engine->Init();
		FString Error;
		if (!Engine->LoadMap(FURL(TEXT("Base")), nullptr, nullptr, Error))
			throw std::runtime_error("Base did not load");
		Player = Engine->Client->Viewports(0)->Actor;
	}
	~FBenchEngine()
	{
		Engine->Exit();
		delete Engine;
		UObject::StaticExit();
	}
	FBenchEngine(const FBenchEngine&) = delete;
	FBenchEngine& operator=(const FBenchEngine&) = delete;

private:
	FBenchContent Content;

public:
	UGameEngine* Engine = nullptr;
	APlayerController* Player = nullptr;
};
