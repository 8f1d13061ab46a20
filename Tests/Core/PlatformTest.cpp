#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>

TEST(Platform, BaseDirIsTheProgramFolderUnlessOverridden)
{
	char Exe[PATH_MAX + 1];
	ssize_t Len = readlink("/proc/self/exe", Exe, PATH_MAX);
	ASSERT_GT(Len, 0);
	std::string Path(Exe, (size_t)Len);
	std::string Folder = Path.substr(0, Path.rfind('/') + 1);
	EXPECT_EQ(appToUtf8(appBaseDir()), Folder);

	appSetBaseDir(TEXT("C:\\Game\\System"));
	EXPECT_TEXTEQ(appBaseDir(), TEXT("C:/Game/System/"));
	appSetBaseDir(nullptr);
	EXPECT_EQ(appToUtf8(appBaseDir()), Folder);
}

TEST(Platform, NamesOfMachineAndUser)
{
	char Host[256] = {};
	gethostname(Host, sizeof(Host) - 1);
	EXPECT_EQ(appToUtf8(appComputerName()), std::string(Host));
	EXPECT_GT(appStrlen(appUserName()), 0);
}

TEST(Platform, RequestExitOnlySetsTheFlag)
{
	TGuardValue<UBOOL> Exit(GIsRequestingExit, 0);
	appRequestExit(1);
	EXPECT_EQ(GIsRequestingExit, 1);
}
