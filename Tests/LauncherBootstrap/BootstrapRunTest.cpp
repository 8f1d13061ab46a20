/*
 * Takes the bootstrap through whole runs on temporary installs and checks what is left: the
 * launcher's bytes and mode, the version file, the download, the unpacked copy, the lock file, the
 * messages and the started launcher. A test builds an FBootstrapRunner, alters its install or
 * starts processes around it, calls Run, then compares the disk and the runner's records with what
 * it expects. Waits go to the runner's fake clock, so they can be asserted to the millisecond.
 * Tests whose setting cannot be arranged, such as a protected file, a second file system or root
 * rights, skip themselves.
 */
#include "BootstrapRunner.h"
#include "CoreVersionReader.h"
#include "Platform/ProfileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>

namespace
{
	// Builds the expected text with the profile writer itself, so these tests check which version
	// was written and that nothing else changed; the writer's own format is checked in
	// ProfileWriterTest.cpp.
	std::string VersionAfter(const std::string& Version)
	{
		return SetProfileString(FTestInstall::VersionBefore, "ZorvanthaVersion", "Version", Version);
	}

	// Whether another holder can take the lock file now.
	bool LockIsFree(const std::string& Path)
	{
		// Without O_CREAT a missing lock file counts as not free, so a true result also proves
		// that the file exists.
		const int Fd = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
		if (Fd < 0)
			return false;
		// A flock lock belongs to the open file, not to the process, so this second open conflicts
		// even with a lock held by the bootstrap in this same process. Closing the descriptor
		// gives the trial lock back.
		const bool bFree = ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
		::close(Fd);
		return bFree;
	}

	// Options for launchers that are already running before the bootstrap starts. They get their
	// own record variable because the runner's Record member sets one for the whole test process,
	// and their lines must not mix with those of the launcher under test.
	FChild::FOptions Waiting(std::optional<uid_t> User = std::nullopt)
	{
		return {{"ZOR_TEST_LAUNCHER_WAIT=1", "ZOR_TEST_LAUNCHER_RECORD="}, false, User};
	}
}

TEST(BootstrapRun, ReplacesTheLauncherRecordsTheVersionAndStartsIt)
{
	FBootstrapRunner Runner;
	const FTestInstall& Install = Runner.Install;
	EXPECT_EQ(Runner.Run(Install.CommandLine("-a \"b c\"")), EBootstrapOutcome::Done);
	EXPECT_TRUE(Runner.Messages.Shown.empty());
	// Compared inside EXPECT_TRUE because EXPECT_EQ would print both program files in full on a
	// mismatch.
	EXPECT_TRUE(ReadFile(Install.LauncherPath()) == FTestInstall::NewLauncher());
	EXPECT_EQ(ModeOf(Install.LauncherPath()), 0750u) << "the old launcher's mode";
	EXPECT_FALSE(FileExists(Install.DownloadPath()));
	EXPECT_FALSE(FileExists(Install.UnpackedPath()));
	EXPECT_EQ(ReadFile(Install.VersionPath()), VersionAfter("1.0.0.2"));
	// Read back through Core as well, since equal text alone would not show that the client finds
	// the value.
	EXPECT_EQ(ReadVersionThroughCore(Install.Root()), "1.0.0.2");
	// The quoted "b c" must arrive as one argument without its quotes. The three descriptors are
	// the complete list, so anything the bootstrap has open, the lock file included, must not
	// reach the launcher.
	const std::vector<std::string> Expected = {
		"cwd=" + Install.Root() + "Bin", "own-session=1", "arg=-a", "arg=b c", "fd=0", "fd=1", "fd=2"};
	EXPECT_EQ(Runner.LauncherRecord(), Expected);
	EXPECT_TRUE(Runner.Clock.Sleeps.empty()) << "nothing to end, nothing to wait for";
}

// Each case breaks or disturbs one thing before the run. The flags then tell how far the run must
// have come: launcher replaced, version written, unpacked copy still there.
TEST(BootstrapRun, FailuresAndWhatTheyLeave)
{
	using FSetup = std::function<void(FBootstrapRunner&)>;
	struct FCase
	{
		const char* Name;
		FSetup Setup;
		EBootstrapOutcome Outcome;
		bool bReplaced;
		bool bVersionWritten;
		bool bUnpackedLeft;
	};
	// Declared outside the loop because the protection made in a case's Setup has to last through
	// the run that follows it.
	std::unique_ptr<FUndeletable> Guard;
	auto Undeletable = [&](const std::string& Path) {
		Guard = std::make_unique<FUndeletable>(Path);
		// GTEST_SKIP returns from this lambda only, so the loop has to ask IsSkipped after Setup
		// before it goes on.
		if (!Guard->IsActive())
			GTEST_SKIP() << "cannot protect " << Path;
	};
	const FCase Cases[] = {
		{"bad download",
			[](FBootstrapRunner& R) { MakeCompressed("bad-crc", ZOR_TEST_LAUNCHER, R.Install.DownloadPath()); },
			EBootstrapOutcome::UpdateFailed, false, false, true},
		{"download not gzip",
			[](FBootstrapRunner& R) { MakeCompressed("zlib", ZOR_TEST_LAUNCHER, R.Install.DownloadPath()); },
			EBootstrapOutcome::UpdateFailed, false, false, true},
		{"download missing", [](FBootstrapRunner& R) { std::filesystem::remove(R.Install.DownloadPath()); },
			EBootstrapOutcome::UpdateFailed, false, false, false},
		{"left-over copy cannot be removed",
			[&](FBootstrapRunner& R) {
				// The file exists before it is protected, so the run meets a stale copy that it
				// can neither remove nor replace.
				WriteFile(R.Install.UnpackedPath(), "stale");
				Undeletable(R.Install.UnpackedPath());
			},
			EBootstrapOutcome::UpdateFailed, false, false, true},
		{"old launcher cannot be removed", [&](FBootstrapRunner& R) { Undeletable(R.Install.LauncherPath()); },
			EBootstrapOutcome::UpdateFailed, false, false, true},
		{"version file missing", [](FBootstrapRunner& R) { std::filesystem::remove(R.Install.VersionPath()); },
			EBootstrapOutcome::VersionFileMissing, true, false, false},
		{"no working folder", [](FBootstrapRunner& R) { std::filesystem::remove(R.Install.Root() + "Bin"); },
			EBootstrapOutcome::StartFailed, true, true, false},
		{"left-over copy of an earlier run", [](FBootstrapRunner& R) { WriteFile(R.Install.UnpackedPath(), "stale"); },
			EBootstrapOutcome::Done, true, true, false},
		{"read-only version file", [](FBootstrapRunner& R) { ::chmod(R.Install.VersionPath().c_str(), 0444); },
			EBootstrapOutcome::Done, true, true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FBootstrapRunner Runner;
		const FTestInstall& Install = Runner.Install;
		const std::string Unpacked = Install.UnpackedPath();
		Case.Setup(Runner);
		if (::testing::Test::IsSkipped())
			return;
		// The order of steps shows in the table: with the version file missing the launcher is
		// already replaced but not started, and with the working folder missing both files are
		// already updated when the start fails.
		EXPECT_EQ(Runner.Run(), Case.Outcome);

		std::vector<std::string> Messages;
		if (Case.Outcome == EBootstrapOutcome::UpdateFailed)
		{
			// The class library's error box first.
			ASSERT_EQ(Runner.Messages.Shown.size(), 2u);
			EXPECT_FALSE(Runner.Messages.Shown[0].empty());
			// The first text comes from the library and is only required not to be empty. Copying
			// it into the expected list leaves the comparison below to check the second text and
			// the count.
			Messages.push_back(Runner.Messages.Shown[0]);
			Messages.push_back(LauncherBootstrapApp::UpdateFailedText);
		}
		else if (Case.Outcome == EBootstrapOutcome::VersionFileMissing)
			Messages.push_back(LauncherBootstrapApp::VersionFileMissingText);
		else if (Case.Outcome == EBootstrapOutcome::StartFailed)
			Messages.push_back(LauncherBootstrapApp::StartFailedText);
		// For Done the expected list is empty, so a successful run must show no message.
		EXPECT_EQ(Runner.Messages.Shown, Messages);

		if (Case.bReplaced)
		{
			EXPECT_TRUE(ReadFile(Install.LauncherPath()) == FTestInstall::NewLauncher());
			EXPECT_EQ(ModeOf(Install.LauncherPath()), 0750u);
		}
		else
		{
			// A failed update must leave the old launcher complete, with its bytes and its mode,
			// so that the user can still start it.
			EXPECT_EQ(ReadFile(Install.LauncherPath()), FTestInstall::OldLauncher) << "the working launcher stays";
			EXPECT_EQ(ModeOf(Install.LauncherPath()), 0750u);
		}
		if (FileExists(Install.VersionPath()))
		{
			EXPECT_EQ(ReadFile(Install.VersionPath()), VersionAfter(Case.bVersionWritten ? "1.0.0.2" : "1.0.0.1"));
			if (Case.bVersionWritten)
			{
				// Only the owner's bits are compared. The read-only case starts at 0444, so the
				// run has to add the write bit.
				EXPECT_EQ(ModeOf(Install.VersionPath()) & 0600, 0600u) << "made readable and writable";
			}
		}
		else
			EXPECT_EQ(Case.Outcome, EBootstrapOutcome::VersionFileMissing) << "never created";
		EXPECT_EQ(FileExists(Unpacked), Case.bUnpackedLeft);
		// LauncherRecord waits for the started launcher to end, so the record is complete when it
		// is compared. It must be empty for all outcomes but Done.
		EXPECT_EQ(Runner.LauncherRecord().empty(), Case.Outcome != EBootstrapOutcome::Done);
		// Lifts the protection before Runner goes out of scope, so that its install can be cleared
		// away.
		Guard.reset();
	}
}

TEST(BootstrapRun, LockedOldLauncherIsTriedAHundredTimes)
{
	FBootstrapRunner Runner;
	FUndeletable Locked(Runner.Install.LauncherPath());
	if (!Locked.IsActive())
		GTEST_SKIP() << "cannot protect the launcher";
	EXPECT_EQ(Runner.Run(), EBootstrapOutcome::UpdateFailed);
	// A hundred tries have 99 pauses between them and none after the last: 99 entries of 100 ms,
	// 9.9 seconds on the fake clock.
	EXPECT_EQ(Runner.Clock.Sleeps, std::vector<uint32_t>(99, 100));
	EXPECT_TRUE(ReadFile(Runner.Install.UnpackedPath()) == FTestInstall::NewLauncher()) << "left for the next run";
	EXPECT_TRUE(FileExists(Runner.Install.DownloadPath()));
}

TEST(BootstrapRun, DownloadOnAnotherFileSystem)
{
	// Different st_dev values mean different file systems. The unpacked copy lies beside the
	// download, so it cannot reach the launcher's folder by a plain rename, which does not work
	// across file systems.
	struct stat Shm, Temp;
	const char* TmpDir = std::getenv("TMPDIR");
	if (::stat("/dev/shm", &Shm) != 0 || ::stat(TmpDir && *TmpDir ? TmpDir : "/tmp", &Temp) != 0
		|| Shm.st_dev == Temp.st_dev || ::access("/dev/shm", W_OK) != 0)
		GTEST_SKIP() << "no second file system";
	FBootstrapRunner Runner("/dev/shm");
	EXPECT_EQ(Runner.Run(), EBootstrapOutcome::Done);
	EXPECT_TRUE(ReadFile(Runner.Install.LauncherPath()) == FTestInstall::NewLauncher());
	EXPECT_EQ(ModeOf(Runner.Install.LauncherPath()), 0750u);
	EXPECT_FALSE(FileExists(Runner.Install.UnpackedPath()));
	EXPECT_FALSE(FileExists(Runner.Install.DownloadPath()));
	// The empty braces become the end iterator, so this counts the folder's entries; the one
	// allowed is the launcher.
	const auto Entries = std::distance(std::filesystem::directory_iterator(Runner.Install.Root() + "Launcher"), {});
	EXPECT_EQ(Entries, 1) << "no copy left beside the launcher";
	EXPECT_FALSE(Runner.LauncherRecord().empty());
}

TEST(BootstrapRun, NoOldLauncher)
{
	FBootstrapRunner Runner;
	std::filesystem::remove(Runner.Install.LauncherPath());
	EXPECT_EQ(Runner.Run(), EBootstrapOutcome::Done);
	EXPECT_TRUE(ReadFile(Runner.Install.LauncherPath()) == FTestInstall::NewLauncher());
	// With no old launcher to take the mode from, the new one gets 0755 instead of the 0750 seen
	// in the other tests.
	EXPECT_EQ(ModeOf(Runner.Install.LauncherPath()), 0755u);
}

TEST(BootstrapRun, RefusedCommandLinesHaveNoEffect)
{
	FBootstrapRunner Runner;
	const FTestInstall& Install = Runner.Install;
	// The launcher has to be a program that runs, because a refused command line must not end a
	// running one either. The bytes to compare with are therefore read further down, after this
	// change.
	Runner.InstallRunnableLauncher();
	FChild Running({Install.LauncherPath()}, Waiting());
	ASSERT_TRUE(Running.WaitUntilRunning(Install.LauncherPath()));
	const std::string Download = TokenPath(Install.DownloadPath());
	const std::string Launcher = TokenPath(Install.LauncherPath());
	const std::string Root = TokenPath(Install.Root());
	// In order: three tokens instead of four, a line break in the version, a download and then a
	// launcher without the leading separator, the launcher named as its own download, a ".." part,
	// and a program with another name.
	const std::string Cases[] = {
		"x/1.0.0.2/" + Download,
		"x/1.0.0.2\r\nVersion=9/" + Download + "/" + Launcher,
		"x/1.0.0.2/" + Download.substr(1) + "/" + Launcher,
		"x/1.0.0.2/" + Download + "/" + Launcher.substr(1),
		"x/1.0.0.2/" + Launcher + "/" + Launcher,
		"x/1.0.0.2/" + Download + "/" + Root + "Bin\\..\\Launcher\\Trelvane.exe",
		"x/1.0.0.2/" + Download + "/" + Root + "Launcher\\Other.exe",
	};
	const std::string LauncherBytes = ReadFile(Install.LauncherPath());
	const std::string DownloadBytes = ReadFile(Install.DownloadPath());
	for (const std::string& CommandLine : Cases)
	{
		SCOPED_TRACE(CommandLine);
		// One runner serves all the cases, because a refused run leaves nothing that the next
		// could trip over. Its messages and sleeps add up, so the checks for none cover the
		// earlier cases too.
		EXPECT_EQ(Runner.Run(CommandLine), EBootstrapOutcome::CommandLineRefused);
		EXPECT_TRUE(Runner.Messages.Shown.empty());
		EXPECT_TRUE(Runner.Clock.Sleeps.empty());
		EXPECT_FALSE(Running.HasEnded());
		EXPECT_TRUE(ReadFile(Install.LauncherPath()) == LauncherBytes);
		EXPECT_TRUE(ReadFile(Install.DownloadPath()) == DownloadBytes);
		EXPECT_EQ(ReadFile(Install.VersionPath()), FTestInstall::VersionBefore);
		EXPECT_FALSE(FileExists(Install.UnpackedPath()));
		EXPECT_FALSE(FileExists(Install.LockPath())) << "not even the mutex";
		EXPECT_FALSE(Runner.App->GetStartedLauncher());
	}
}

// A process is ended only if both its name, ignoring case, and its file are those of the launcher.
// Two such processes is the limit, even when a third is running.
TEST(BootstrapRun, EndsAtMostTwoLaunchersRunningItsFile)
{
	struct FCase
	{
		const char* Name;
		std::vector<std::string> Running; // relative to the install
		int Ended; // how many of the first ones end
	};
	// In the first case xTrelvane.exe is the same file under another name and
	// Elsewhere/Trelvane.exe has the right name but is another file, so only TRELVANE.EXE ends.
	const FCase Cases[] = {
		{"hard links by other names, a copy elsewhere",
			{"Launcher/TRELVANE.EXE", "Launcher/xTrelvane.exe", "Elsewhere/Trelvane.exe"}, 1},
		{"three of the launcher", {"Launcher/Trelvane.exe", "Launcher/TRELVANE.EXE", "Launcher/Trelvane.exe"}, 2},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FBootstrapRunner Runner;
		const FTestInstall& Install = Runner.Install;
		Runner.InstallRunnableLauncher();
		for (const char* Link : {"Launcher/TRELVANE.EXE", "Launcher/xTrelvane.exe"})
			ASSERT_EQ(::link(Install.LauncherPath().c_str(), (Install.Root() + Link).c_str()), 0);
		WriteFile(Install.Root() + "Elsewhere/Trelvane.exe", FTestInstall::NewLauncher(), 0755);

		std::vector<std::unique_ptr<FChild>> Running;
		for (const std::string& Program : Case.Running)
		{
			Running.push_back(std::make_unique<FChild>(std::vector<std::string>{Install.Root() + Program}, Waiting()));
			ASSERT_TRUE(Running.back()->WaitUntilRunning(Install.Root() + Program));
		}
		// Processes that survive go on running the old file, and the run must still replace it and
		// finish as Done.
		EXPECT_EQ(Runner.Run(), EBootstrapOutcome::Done);
		int Ended = 0;
		for (size_t i = 0; i < Running.size(); i++)
		{
			const bool bEnded = Running[i]->EndedBy(SIGKILL);
			Ended += bEnded;
			// Which process ends is fixed only in the first case. Of three equal candidates any
			// two may be chosen, so there only the number is checked.
			if (Case.Ended == 1)
			{
				EXPECT_EQ(bEnded, i == 0) << Case.Running[i];
			}
		}
		EXPECT_EQ(Ended, Case.Ended);
		// One pause of 100 ms follows for each launcher ended.
		EXPECT_EQ(Runner.Clock.Sleeps, std::vector<uint32_t>(Case.Ended, 100));
	}
}

TEST(BootstrapRun, OtherUsersLauncherIsLeftAlone)
{
	// Root is needed to start a process under another user id. Root may also signal that process,
	// so its survival shows that the bootstrap looks at the owner and is not merely denied.
	if (::geteuid() != 0)
		GTEST_SKIP() << "needs to start a process as another user";
	const uid_t Nobody = 65534;
	FBootstrapRunner Runner;
	const FTestInstall& Install = Runner.Install;
	Runner.InstallRunnableLauncher();
	::chmod(Install.Root().c_str(), 0755);
	// The chmod before this lets the other user pass through the install folder to the launcher.
	FChild Theirs({Install.LauncherPath()}, Waiting(Nobody));
	ASSERT_TRUE(Theirs.WaitUntilRunning(Install.LauncherPath()));
	EXPECT_EQ(Runner.Run(), EBootstrapOutcome::Done);
	EXPECT_FALSE(Theirs.HasEnded());
	EXPECT_TRUE(Runner.Clock.Sleeps.empty());
}

TEST(BootstrapRun, FreeMutexIsNotWaitedForAndLetGo)
{
	FBootstrapRunner Runner;
	EXPECT_EQ(Runner.Run(), EBootstrapOutcome::Done);
	EXPECT_TRUE(Runner.Clock.Sleeps.empty());
	// App still exists here, so a free lock means that the bootstrap itself let go and did not
	// merely end.
	EXPECT_TRUE(LockIsFree(Runner.Install.LockPath())) << "won at once: the mutex did not exist, and is not held";
	EXPECT_EQ(ModeOf(Runner.Install.LockPath()), 0600u);
}

TEST(BootstrapRun, HeldMutexIsWaitedForUpToItsLimit)
{
	FBootstrapRunner Runner;
	FChild Holder({"python3", TestScript("HoldLock.py"), Runner.Install.LockPath()}, {{}, true, {}});
	ASSERT_EQ(Holder.ReadLine(), "held");
	EXPECT_EQ(Runner.Run(), EBootstrapOutcome::Done) << "the wait's outcome is not checked";
	// The wait is cut into pauses of at most 50 ms, so 5000 ms take at least 100 of them. The
	// launcher is started afterwards although the other holder never let go.
	EXPECT_EQ(Runner.SleptMs(), 5000u);
	EXPECT_TRUE(
		std::all_of(Runner.Clock.Sleeps.begin(), Runner.Clock.Sleeps.end(), [](uint32_t Ms) { return Ms <= 50; }));
	EXPECT_FALSE(Runner.LauncherRecord().empty());
}

TEST(BootstrapRun, MutexLetGoDuringTheWaitIsTakenAndHeld)
{
	FBootstrapRunner Runner;
	const std::string Lock = Runner.Install.LockPath();
	FChild Holder({"python3", TestScript("HoldLock.py"), Lock}, {{}, true, {}});
	ASSERT_EQ(Holder.ReadLine(), "held");
	// Acts within the first pause, which is already in Sleeps when the hook is called. Reading
	// "released" back makes sure that the lock is free before the bootstrap tries again.
	Runner.Clock.OnSleep = [&](uint32_t) {
		if (Runner.Clock.Sleeps.size() == 1)
		{
			Holder.WriteLine("release");
			EXPECT_EQ(Holder.ReadLine(), "released");
		}
	};
	EXPECT_EQ(Runner.Run(), EBootstrapOutcome::Done);
	EXPECT_EQ(Runner.Clock.Sleeps.size(), 1u) << "taken at the first try after the holder let go";
	EXPECT_FALSE(LockIsFree(Lock)) << "held until the program ends";
	// Must come before App.reset(), because LauncherRecord takes the started process from App and
	// returns nothing without it.
	EXPECT_FALSE(Runner.LauncherRecord().empty());
	Runner.App.reset();
	EXPECT_TRUE(LockIsFree(Lock));
}
