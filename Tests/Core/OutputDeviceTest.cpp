/*
 * Checks the log devices: one that writes a file, and in-memory ones that collect, fan out or
 * forward lines. The file tests share a fixture with a scratch folder and compare the raw bytes
 * written, so the event prefix, the encoding and the newlines all count. The last test needs no
 * folder: it puts a recorder in place of GLog to see what GWarn passes on.
 */
#include "Core.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
	class OutputDeviceFileTest : public ::testing::Test
	{
	protected:
		FTestFolder Folder{"zor-log-"};
		// Must stay below Folder: members are initialised in declaration order, and this one reads
		// Folder.Path().
		const std::filesystem::path Dir{Folder.Path()};

		static std::string ReadAll(const std::filesystem::path& Path)
		{
			std::ifstream In(Path, std::ios::binary);
			std::stringstream S;
			S << In.rdbuf();
			return S.str();
		}
	};
}

TEST_F(OutputDeviceFileTest, OpensOnFirstLineAndWritesUtf8)
{
	const std::filesystem::path Path = Dir / "Zor.log";
	FOutputDeviceFile Log(*appFromUtf8(Path.string().c_str()));
	EXPECT_FALSE(std::filesystem::exists(Path));

	// U+AC00 takes three bytes in UTF-8, EA B0 80, which the expected text below spells out.
	const TCHAR Korean[] = {0xAC00, 0};
	Log.Logf(TEXT("Log file open %s"), Korean);
	Log.Log(NAME_Warning, TEXT("second"));
	EXPECT_TRUE(Log.IsOpened());
	// Read while the device is still open, so lines must reach the file without waiting for
	// TearDown.
	EXPECT_EQ(ReadAll(Path), "Log: Log file open \xEA\xB0\x80\nWarning: second\n");
	Log.TearDown();
	EXPECT_FALSE(Log.IsOpened());
}

TEST_F(OutputDeviceFileTest, ClosingWritesTheClosingLineOnceAndOnlyToAnOpenedFile)
{
	// The expected text calls appTimestamp() after the closing line was written; both must see the
	// same time.
	FFakeClock Clock;
	FClock* Previous = appSetClock(&Clock);
	const std::filesystem::path Path = Dir / "Closed.log";
	{
		FOutputDeviceFile Log(*appFromUtf8(Path.string().c_str()));
		Log.Log(TEXT("one"));
		Log.TearDown();
		// Neither this second call nor the destructor may add another closing line.
		Log.TearDown();
	}
	EXPECT_EQ(ReadAll(Path), "Log: one\nLog: Log file closed, " + appToUtf8(appTimestamp()) + "\n");
	{
		FOutputDeviceFile Unused(*appFromUtf8((Dir / "Unused.log").string().c_str()));
	}
	EXPECT_FALSE(std::filesystem::exists(Dir / "Unused.log"));
	appSetClock(Previous);
}

TEST_F(OutputDeviceFileTest, BackslashPathsAndUnopenableFiles)
{
	std::filesystem::create_directory(Dir / "Logs");
	FOutputDeviceFile Log(*(appFromUtf8(Dir.string().c_str()) + TEXT("\\Logs\\Net.log")));
	Log.Log(TEXT("x"));
	EXPECT_EQ(ReadAll(Dir / "Logs" / "Net.log"), "Log: x\n");

	FOutputDeviceFile Missing(*(appFromUtf8(Dir.string().c_str()) + TEXT("/no/such/dir/A.log")));
	Missing.Log(TEXT("dropped")); // no crash, no file
	EXPECT_TRUE(Missing.HasFailed());
	EXPECT_FALSE(Missing.IsOpened());
}

TEST(OutputDevice, StringRedirectorAndWarnDevices)
{
	FStringOutputDevice Str;
	Str.Log(TEXT("1"));
	Str.Logf(TEXT("%s"), TEXT("2"));
	EXPECT_TEXTEQ(TEXT("12"), Str);

	FOutputDeviceRecorder A, B;
	FOutputDeviceRedirector Fan;
	Fan.AddOutputDevice(&A);
	Fan.AddOutputDevice(&B);
	// A is added twice, yet must get the line once.
	Fan.AddOutputDevice(&A);
	Fan.Log(NAME_Init, TEXT("both"));
	ASSERT_EQ(A.Lines.Num(), 1);
	ASSERT_EQ(B.Lines.Num(), 1);
	EXPECT_EQ(B.Lines[0].Event, NAME_Init);

	// GWarn logs through GLog as a warning.
	TGuardValue<FOutputDevice*> Swap(GLog, &A);
	GWarn->Logf(TEXT("Fatal Error at Language String %s"), TEXT("xx"));
	// One line came through Fan, so GWarn's is the second, at index 1.
	ASSERT_EQ(A.Lines.Num(), 2);
	EXPECT_EQ(A.Lines[1].Event, NAME_Warning);
	EXPECT_TRUE(A.Contains(NAME_Warning, TEXT("Language String xx")));
	EXPECT_FALSE(A.Contains(NAME_Log, TEXT("Language String xx")));
	GNull->Log(TEXT("nothing"));
	EXPECT_TEXTEQ(TEXT("Warning"), appEventName(NAME_Warning));
}
