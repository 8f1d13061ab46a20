/*
 * Starts the bootstrap as a separate program and checks what an in-process run cannot show: the
 * arguments it takes, its exit code and its output. The launcher runs on after the program has
 * ended, so its record is polled for.
 */
#include "BootstrapFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
	struct FProgramRun
	{
		int ExitCode;
		std::string Output;
	};

	FProgramRun RunProgram(const std::vector<std::string>& Arguments, const FTestInstall& Install)
	{
		std::vector<std::string> ArgV = {ZOR_BOOTSTRAP_PROGRAM};
		ArgV.insert(ArgV.end(), Arguments.begin(), Arguments.end());
		FChild Program(ArgV, {{"ZOR_TEST_LAUNCHER_RECORD=" + Install.RecordPath()}, true, {}});
		std::string Output;
		// Output is read before Wait, so that the program cannot block on output nobody takes.
		for (std::string Line; !(Line = Program.ReadLine()).empty();)
			Output += Line + "\n";
		const int Status = Program.Wait();
		// A program ended by a signal has no exit code and is reported as -1.
		return {WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, Output};
	}

	// The started launcher is not the test's child: its record shows when it has run.
	std::string AwaitRecord(const FTestInstall& Install)
	{
		// Gives up after 2000 pauses of 10 ms, about 20 seconds.
		for (int Try = 0; Try < 2000 && !FileExists(Install.RecordPath()); Try++)
			::usleep(10000);
		return ReadFile(Install.RecordPath());
	}
}

TEST(Program, RunsFromItsArgumentsJoinedByBlanks)
{
	FTestInstall Install;
	const std::string CommandLine = Install.CommandLine("-a");
	const FProgramRun Run = RunProgram({CommandLine, "b", "c"}, Install);
	EXPECT_EQ(Run.ExitCode, 0);
	EXPECT_EQ(Run.Output, "");
	EXPECT_TRUE(ReadFile(Install.LauncherPath()) == FTestInstall::NewLauncher());
	const std::string Record = AwaitRecord(Install);
	EXPECT_NE(Record.find("arg=-a\narg=b\narg=c\n"), std::string::npos) << Record;
}

TEST(Program, ExitCodesAndMessagesOnStandardError)
{
	FTestInstall Install;
	// Three tokens are too few, so the command line is refused with code 2.
	EXPECT_EQ(RunProgram({"x/1.0.0.2/" + TokenPath(Install.DownloadPath())}, Install).ExitCode, 2);
	EXPECT_EQ(RunProgram({}, Install).Output, "");

	MakeCompressed("truncated", ZOR_TEST_LAUNCHER, Install.DownloadPath());
	const FProgramRun Failed = RunProgram({Install.CommandLine()}, Install);
	EXPECT_EQ(Failed.ExitCode, 1);
	// The leading line break requires another message before this one.
	EXPECT_NE(Failed.Output.find("\nLauncher Update Failed: Quitting Program\n"), std::string::npos) << Failed.Output;
	EXPECT_EQ(ReadFile(Install.LauncherPath()), FTestInstall::OldLauncher);
}
