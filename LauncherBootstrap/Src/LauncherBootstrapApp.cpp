#include "LauncherBootstrapApp.h"

#include "BootstrapCommandLine.h"
#include "FindProcessByName.h"
#include "GzipFileCodec.h"
#include "TryDeleteFile.h"
#include "Platform/FileSystem.h"
#include "Platform/ProcessList.h"
#include "Platform/ProfileWriter.h"
#include "Platform/ProgramStarter.h"

#include <sys/stat.h>

namespace
{
	// The new launcher's permission bits when there was no old one to take them from.
	constexpr mode_t DefaultLauncherBits = 0755;
}

LauncherBootstrapApp::LauncherBootstrapApp(
	std::string InCommandLine, FBootstrapClock& InClock, FMessageBoxes& InMessages, FBootstrapLimits InLimits)
	: CommandLine(std::move(InCommandLine)), Clock(InClock), Messages(InMessages), Limits(InLimits)
{
}

bool LauncherBootstrapApp::InitInstance()
{
	std::vector<std::string> Tokens;
	SplitCommandLine(CommandLine, '/', Tokens);
	const std::optional<FBootstrapRequest> Request = MakeBootstrapRequest(Tokens);
	if (!Request)
	{
		Outcome = EBootstrapOutcome::CommandLineRefused;
		return false;
	}
	EndRunningLaunchers(*Request);
	WaitForLauncherMutex();

	std::string Error;
	if (!Update(*Request, Error))
	{
		// The class library's error box, then the program's own.
		Messages.Show(Error);
		Messages.Show(UpdateFailedText);
		Outcome = EBootstrapOutcome::UpdateFailed;
		return false;
	}
	Finish(*Request);
	return false;
}

void LauncherBootstrapApp::EndRunningLaunchers(const FBootstrapRequest& Request)
{
	for (int Round = 0; Round < Limits.EndRounds; Round++)
	{
		FProcessHandle Launcher = FindProcessByName(LauncherFileName, Request.Launcher);
		if (!Launcher.IsValid())
			continue;
		TerminateProcess(Launcher);
		Launcher.Close();
		Clock.SleepMs(Limits.SettleMs);
	}
}

void LauncherBootstrapApp::WaitForLauncherMutex()
{
	LauncherMutex = FNamedMutex::Create(MutexName);
	// Whether the wait ends with the mutex or on time-out, the run goes on.
	if (LauncherMutex.AlreadyExisted())
		LauncherMutex.Wait(Limits.MutexWaitMs, Clock);
}

bool LauncherBootstrapApp::Update(const FBootstrapRequest& Request, std::string& Error)
{
	// The download is decompressed before the old launcher goes, so a bad download leaves the
	// working launcher in place.
	if (!TryDeleteFile(Request.Unpacked))
	{
		Error = "Unable to remove the left-over file " + Request.Unpacked + ".";
		return false;
	}
	std::string Reason;
	if (!DecompressFile(GzipFileCodec(Request.Download), Request.Unpacked, Reason))
	{
		Error = "Unable to decompress " + Request.Download + ".";
		return false;
	}
	const mode_t Bits = PermissionBits(Request.Launcher).value_or(DefaultLauncherBits);
	if (!SetPermissionBits(Request.Unpacked, Bits))
	{
		Error = "Unable to prepare " + Request.Unpacked + ".";
		return false;
	}
	// When the old launcher cannot be removed, the move below fails.
	DeleteOldLauncher(Request);
	if (!MoveFileNoReplace(Request.Unpacked, Request.Launcher))
	{
		Error = "Unable to move " + Request.Unpacked + " to " + Request.Launcher + ".";
		return false;
	}
	TryDeleteFile(Request.Download);
	return true;
}

bool LauncherBootstrapApp::DeleteOldLauncher(const FBootstrapRequest& Request)
{
	for (int Try = 1;; Try++)
	{
		if (TryDeleteFile(Request.Launcher))
			return true;
		if (Try >= Limits.DeleteTries)
			return false;
		Clock.SleepMs(Limits.SettleMs);
	}
}

void LauncherBootstrapApp::Finish(const FBootstrapRequest& Request)
{
	if (!MakeReadWrite(Request.VersionFile))
	{
		Messages.Show(VersionFileMissingText);
		Outcome = EBootstrapOutcome::VersionFileMissing;
		return;
	}
	// As the profile write it stands in for, its outcome is not checked.
	WriteProfileString("ZorvanthaVersion", "Version", Request.Version, Request.VersionFile);

	StartedLauncher =
		StartProgram(Request.Launcher, SplitLauncherArguments(Request.LauncherArguments), Request.WorkingFolder);
	if (!StartedLauncher)
	{
		Messages.Show(StartFailedText);
		Outcome = EBootstrapOutcome::StartFailed;
		return;
	}
	Outcome = EBootstrapOutcome::Done;
}

int ExitCodeOf(EBootstrapOutcome Outcome)
{
	switch (Outcome)
	{
	case EBootstrapOutcome::Done:
		return 0;
	case EBootstrapOutcome::CommandLineRefused:
	case EBootstrapOutcome::NotRun:
		return 2;
	default:
		return 1;
	}
}
