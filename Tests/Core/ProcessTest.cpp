/*
 * Starts real child processes to check how arguments, the working folder and failures are handled,
 * then swaps in a recorder to show that starting goes through a replaceable object.
 */
#include "Core.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace
{
	INT WaitFor(INT Pid)
	{
		int Status = 0;
		// Also reaps the child. A child ended by a signal has no exit code and gives -1.
		if (waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status))
			return -1;
		return WEXITSTATUS(Status);
	}
}

TEST(Process, ArgumentsReachTheProgramUntouchedWithoutAShell)
{
	FTestFolder Folder;
	// Were this line given to a shell, it would make other files (or none).
	const TCHAR* Tricky = TEXT("two words \"quoted\" 'single' $(touch injected); touch semi * ~");
	TArray<FString> Args = {FString(Tricky), FString(TEXT("plain"))};
	INT Pid = appCreateProc(TEXT("touch"), Args, *Folder.Text());
	ASSERT_GT(Pid, 0);
	// The files exist for certain only once touch has ended, so wait before listing.
	EXPECT_EQ(WaitFor(Pid), 0);
	EXPECT_EQ(
		GFileManager->FindFiles(*Folder.Text("*"), 1, 1), (TArray<FString>{FString(TEXT("plain")), FString(Tricky)}));
}

TEST(Process, FailuresToStartReturnZero)
{
	FTestFolder Folder;
	TArray<FString> None;
	EXPECT_EQ(appCreateProc(*Folder.Text("no-such-program"), None), 0);
	// The program itself can be found here, so the missing folder alone must cause the failure.
	EXPECT_EQ(appCreateProc(TEXT("true"), None, *Folder.Text("no-such-folder")), 0);
	EXPECT_EQ(appCreateProc(TEXT(""), None), 0);
}

TEST(Process, RecordingStarterRunsNothing)
{
	FRecordingProcessStarter Recorder;
	const TArray<FString> Args = {FString(TEXT("-log")), FString(TEXT("a b"))};
	{
		TScopedInstall<FProcessStarter> UseRecorder(appSetProcessStarter, &Recorder);
		// 4242 is the recorder's answer, not a process to wait for.
		EXPECT_EQ(appCreateProc(TEXT("/base/zor"), Args, TEXT("/base/")), 4242);
	}

	ASSERT_EQ(Recorder.Starts.Num(), 1);
	EXPECT_TEXTEQ(Recorder.Starts[0].Program, TEXT("/base/zor"));
	EXPECT_EQ(Recorder.Starts[0].Args, Args);
	EXPECT_TEXTEQ(Recorder.Starts[0].WorkingDir, TEXT("/base/"));
}
