/*
 * Compares the platform layer with what Linux itself reports: the program's folder, the host name
 * and the kernel release. Expected values are read from the system at run time, so the tests
 * aren't tied to one machine; only the release parser gets a fixed table. Tests that change
 * process-wide state put it back, since later tests run in the same process.
 */
#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

TEST(Platform, BaseDirIsTheProgramFolderUnlessOverridden)
{
	char Exe[PATH_MAX + 1];
	// readlink adds no terminator, so the string below is built from Len.
	ssize_t Len = readlink("/proc/self/exe", Exe, PATH_MAX);
	ASSERT_GT(Len, 0);
	std::string Path(Exe, (size_t)Len);
	std::string Folder = Path.substr(0, Path.rfind('/') + 1);
	EXPECT_EQ(appToUtf8(appBaseDir()), Folder);

	// Backslashes become slashes and a final slash is added; nullptr then drops the override.
	appSetBaseDir(TEXT("C:\\Game\\System"));
	EXPECT_TEXTEQ(appBaseDir(), TEXT("C:/Game/System/"));
	appSetBaseDir(nullptr);
	EXPECT_EQ(appToUtf8(appBaseDir()), Folder);
}

TEST(Platform, NamesOfMachineAndUser)
{
	char Host[256] = {};
	// One byte is held back from a zeroed buffer, so even a cut name ends in a zero.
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

TEST(Platform, VersionOfTheKernelRelease)
{
	// Missing numbers count as 0, and Rest starts where the numbers stop: a fourth number stays in
	// it, as does a dot with no digit after it. A number too large is held at the DWORD maximum
	// and parsing goes on.
	struct FCase
	{
		const char* Release;
		DWORD Major, Minor, Build;
		const char* Rest;
	};
	const FCase Cases[] = {
		{"6.1.0-18-amd64", 6, 1, 0, "-18-amd64"},
		{"5.15.153.1-microsoft-standard-WSL2", 5, 15, 153, ".1-microsoft-standard-WSL2"},
		{"4.19", 4, 19, 0, ""},
		{"6.", 6, 0, 0, "."},
		{"", 0, 0, 0, ""},
		{"x1.2", 0, 0, 0, "x1.2"},
		{"99999999999.1.2", 0xFFFFFFFFu, 1, 2, ""},
	};
	for (const FCase& Case : Cases)
	{
		DWORD Major = 7, Minor = 7, Build = 7;
		// Deliberately short: "-18-amd64" must come back as "-18-amd", seven characters and the
		// terminator.
		ANSICHAR Rest[8];
		appParseOSRelease(Case.Release, Major, Minor, Build, Rest, (INT)sizeof(Rest));
		EXPECT_EQ(Major, Case.Major) << Case.Release;
		EXPECT_EQ(Minor, Case.Minor) << Case.Release;
		EXPECT_EQ(Build, Case.Build) << Case.Release;
		EXPECT_EQ(std::string(Rest), std::string(Case.Rest).substr(0, sizeof(Rest) - 1)) << Case.Release;
	}
}

TEST(Platform, GetVersionExReadsUnameAndChecksTheSize)
{
	utsname Name;
	ASSERT_EQ(uname(&Name), 0);
	DWORD Major, Minor, Build;
	ANSICHAR Rest[128];
	appParseOSRelease(Name.release, Major, Minor, Build, Rest, (INT)sizeof(Rest));

	OSVERSIONINFOW Wide = {};
	EXPECT_FALSE(GetVersionExW(&Wide)); // size not set
	EXPECT_FALSE(GetVersionExW(nullptr));
	// The caller states the structure's size first; without it the call fails.
	Wide.dwOSVersionInfoSize = sizeof(Wide);
	ASSERT_TRUE(GetVersionExW(&Wide));
	EXPECT_EQ(Wide.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
	EXPECT_EQ(Wide.dwMajorVersion, Major);
	EXPECT_EQ(Wide.dwMinorVersion, Minor);
	EXPECT_EQ(Wide.dwBuildNumber, Build);
	EXPECT_EQ(appToUtf8(Wide.szCSDVersion), std::string(Rest));

	OSVERSIONINFOA Narrow = {};
	Narrow.dwOSVersionInfoSize = sizeof(Narrow);
	ASSERT_TRUE(GetVersionExA(&Narrow));
	EXPECT_EQ(Narrow.dwMajorVersion, Major);
	EXPECT_EQ(std::string(Narrow.szCSDVersion), std::string(Rest));
}
