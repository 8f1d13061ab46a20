/*
 * Points Core's base folder at ClientRoot/System/, reads the version through a new config cache,
 * then passes null to undo the setting.
 */
#include "CoreVersionReader.h"

#include "Core.h"

std::string ReadVersionThroughCore(const std::string& ClientRoot)
{
	appSetBaseDir(*appFromUtf8((ClientRoot + "System/").c_str()));
	FConfigCacheIni Config;
	Config.Init(TEXT("Zor.ini"), TEXT("User.ini"), 0);
	FString Version;
	Config.GetString(TEXT("ZorvanthaVersion"), TEXT("Version"), Version, TEXT("..\\Version.ini"));
	appSetBaseDir(nullptr);
	return appToUtf8(*Version);
}
