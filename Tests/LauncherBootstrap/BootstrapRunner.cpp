/*
 * Creates the bootstrap app, runs it and collects the record of the launcher it started, which as
 * a child of the test process has to be waited for.
 */
#include "BootstrapRunner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

FBootstrapRunner::~FBootstrapRunner()
{
	LauncherRecord();
}

EBootstrapOutcome FBootstrapRunner::Run(const std::string& CommandLine)
{
	App = std::make_unique<LauncherBootstrapApp>(CommandLine, Clock, Messages);
	// InitInstance returns false whatever the outcome, as there is no message loop to enter.
	EXPECT_FALSE(App->InitInstance());
	return App->GetOutcome();
}

std::vector<std::string> FBootstrapRunner::LauncherRecord()
{
	if (!App || !App->GetStartedLauncher())
		return {};
	// A child can be waited for once only. Run does not reset the flag, so a runner serves one
	// started launcher.
	if (!bReaped)
	{
		int Status = 0;
		while (::waitpid(*App->GetStartedLauncher(), &Status, 0) < 0 && errno == EINTR)
		{
		}
		bReaped = true;
	}
	std::vector<std::string> Lines;
	std::istringstream Record(ReadFile(Install.RecordPath()));
	for (std::string Line; std::getline(Record, Line);)
		Lines.push_back(Line);
	return Lines;
}

void FBootstrapRunner::InstallRunnableLauncher() const
{
	WriteFile(Install.LauncherPath(), FTestInstall::NewLauncher(), 0755);
}

bool IsUntouched(const FTestInstall& Install)
{
	return ReadFile(Install.LauncherPath()) == FTestInstall::OldLauncher && ModeOf(Install.LauncherPath()) == 0750
		&& ReadFile(Install.VersionPath()) == FTestInstall::VersionBefore;
}
