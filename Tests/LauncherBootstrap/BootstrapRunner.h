// One run of the bootstrap in a temporary install, with a fake clock and recorded message
// boxes; the launcher it starts records how it was started.
#pragma once

#include "BootstrapFixture.h"
#include "LauncherBootstrapApp.h"

#include <memory>
#include <numeric>

class FBootstrapRunner
{
public:
	explicit FBootstrapRunner(const std::string& DownloadBase = "") : Install(DownloadBase) {}
	~FBootstrapRunner();

	EBootstrapOutcome Run(const std::string& CommandLine);
	EBootstrapOutcome Run() { return Run(Install.CommandLine()); }

	// Waits for the started launcher to end; its record lines (none when it did not start).
	std::vector<std::string> LauncherRecord();
	uint64_t SleptMs() const { return std::accumulate(Clock.Sleeps.begin(), Clock.Sleeps.end(), uint64_t(0)); }
	// Puts the test launcher program in as the old launcher, so that it can run.
	void InstallRunnableLauncher() const;

	FTestInstall Install;
	FFakeClock Clock;
	FRecordedMessageBoxes Messages;
	std::unique_ptr<LauncherBootstrapApp> App;

private:
	FScopedEnv Record{"ZOR_TEST_LAUNCHER_RECORD", Install.RecordPath().c_str()};
	bool bReaped = false;
};

// The old launcher's folder and version file as the install had them.
bool IsUntouched(const FTestInstall& Install);
