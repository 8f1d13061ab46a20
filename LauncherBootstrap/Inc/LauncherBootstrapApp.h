// The launcher bootstrap: ends running launchers, waits for the launcher's mutex, replaces the
// launcher with the decompressed download, records the new version and starts the launcher.
#pragma once

#include "BootstrapRequest.h"
#include "Platform/BootstrapClock.h"
#include "Platform/MessageBoxes.h"
#include "Platform/NamedMutex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

// The waits of a run.
struct FBootstrapLimits
{
	int EndRounds = 2; // launchers ended at most
	uint32_t SettleMs = 100; // after ending a launcher, and between deletion tries
	uint32_t MutexWaitMs = 5000; // for the launcher's mutex
	int DeleteTries = 100; // of the old launcher
};

// How a run ended.
enum class EBootstrapOutcome
{
	NotRun,
	CommandLineRefused, // ended at once, without any other effect
	UpdateFailed,
	VersionFileMissing,
	StartFailed,
	Done,
};

class LauncherBootstrapApp
{
public:
	inline static const char* const MutexName = "LauncherIsRunning";
	inline static const char* const UpdateFailedText = "Launcher Update Failed: Quitting Program";
	inline static const char* const VersionFileMissingText = "Version file not found: Quitting program";
	inline static const char* const StartFailedText = "Launcher Execution Failed: Quitting Program";

	LauncherBootstrapApp(
		std::string InCommandLine, FBootstrapClock& InClock, FMessageBoxes& InMessages, FBootstrapLimits InLimits = {});

	// The whole run. Returns false: the program ends when it is done.
	bool InitInstance();

	EBootstrapOutcome GetOutcome() const { return Outcome; }
	// The launcher that the run started.
	std::optional<pid_t> GetStartedLauncher() const { return StartedLauncher; }

private:
	void EndRunningLaunchers(const FBootstrapRequest& Request);
	void WaitForLauncherMutex();
	// Replaces the launcher; on failure returns false with the text of the error box.
	bool Update(const FBootstrapRequest& Request, std::string& Error);
	bool DeleteOldLauncher(const FBootstrapRequest& Request);
	void Finish(const FBootstrapRequest& Request);

	std::string CommandLine;
	FBootstrapClock& Clock;
	FMessageBoxes& Messages;
	FBootstrapLimits Limits;
	// Open until the program ends.
	FNamedMutex LauncherMutex;
	EBootstrapOutcome Outcome = EBootstrapOutcome::NotRun;
	std::optional<pid_t> StartedLauncher;
};

// The process's exit code for an outcome: 0 done, 1 a failure was shown, 2 the command line
// was refused.
int ExitCodeOf(EBootstrapOutcome Outcome);
