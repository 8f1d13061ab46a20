// The version file's key written into arbitrary bytes. Beyond crashes, a finding is a second
// write of the same value that changes the text again, or a written file from which Core's ini
// cache, as the client reads the version, does not give the value.
#include "FuzzSeeds.h"
#include "Platform/ProfileWriter.h"
#include "QuietWorld.h"

#include <cstdint>
#include <cstdlib>

std::vector<std::string> ZorFuzzSeeds()
{
	return {
		"; client version\r\n[ZorvanthaVersion]\r\nVersion=1.0.0.1\r\n\r\n[Other]\r\nKey=Value\r\n",
		"[ zorvanthaversion ]\nBuild=7",
		std::string("\xFF\xFE[\0A\0]\0\r\0\n\0", 12),
		"\xEF\xBB\xBF[ZorvanthaVersion]",
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string File(reinterpret_cast<const char*>(Data), Size);
	const std::string Once = SetProfileString(File, "ZorvanthaVersion", "Version", "1.0.0.2");
	if (SetProfileString(Once, "ZorvanthaVersion", "Version", "1.0.0.2") != Once)
		std::abort();
	FQuietWorld& World = FQuietWorld::Get();
	World.Folder.Folder.Write("Version.ini", Once);
	FConfigCacheIni Config;
	Config.Init(TEXT("Fuzz.ini"), TEXT("FuzzUser.ini"), 0);
	FString Version;
	if (!Config.GetString(TEXT("ZorvanthaVersion"), TEXT("Version"), Version, TEXT("..\\Version.ini"))
		|| Version != TEXT("1.0.0.2"))
		std::abort();
	return 0;
}
