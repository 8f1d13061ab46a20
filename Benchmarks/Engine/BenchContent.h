// The test content written into a temporary folder, and an engine ini over it without
// networking, installed as GConfig for as long as it lives.
#pragma once

#include "Engine.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "ZorTestContent.h"

#include <memory>

class FBenchContent
{
public:
	FBenchContent()
	{
		UObject::StaticInit();
		ZorTestContent::WriteAll(Content.Path());
		UObject::StaticExit();
		Folder.Write("System/Bench.ini",
			"[Engine.Engine]\nNoNetwork=True\nClientOption=Engine.ClientOption\n[Core.System]\nPaths=" + Content.Path()
				+ "Maps/*.zmp\nPaths=" + Content.Path() + "Packages/*.zpk\n[URL]\nMap=Gray_SEL\nLocalMap=Gray_SEL\n");
		BaseDir = std::make_unique<FScopedBaseDir>(Folder.Text("System/"));
		Config.Init(TEXT("Bench.ini"), TEXT("BenchUser.ini"), 1);
		GConfig = &Config;
	}
	~FBenchContent() { GConfig = nullptr; }

private:
	FTestFolder Content{"zorbench-content-"};
	FTestFolder Folder{"zorbench-"};
	std::unique_ptr<FScopedBaseDir> BaseDir;
	FConfigCacheIni Config;
};
