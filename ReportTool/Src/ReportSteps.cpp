/*
 * Holds the single steps of a report, which ReportWorker calls in order. Each leaves its results
 * as files in the reports folder, where ZipReportFolder later collects them. The steps return
 * nothing: a client that is not installed adds no files, and the report goes on with what there
 * is.
 */
#include "ReportSteps.h"

#include "InstallCheck.h"
#include "Platform/FilePaths.h"
#include "Platform/FileSystem.h"
#include "Platform/ProgramRunner.h"
#include "ReportFolders.h"
#include "ReportWorker.h"

#include <unistd.h>

namespace
{
	// Copies a file of an installed client; nothing when the client is not installed (its
	// folder is empty) or the file is missing.
	void CopyFromInstall(const std::string& InstallDir, const char* File, const char* Target)
	{
		if (InstallDir.empty())
			return;
		CopyFileOver(JoinPath(InstallDir, File), JoinPath(GetReportContext().ReportsDir, Target));
	}
}

void CreateReportsFolder()
{
	CreateFolder(GetReportsDir());
}

void ClearReportsFolder()
{
	const std::string Folder = GetReportsDir();
	// Clears the top level and leaves subfolders alone. This also removes the previous Report.zip,
	// so an old archive is not there to be packed or sent again. For a symbolic link, unlink
	// removes the link and not its target.
	for (const FolderEntry& Entry : ListFolder(Folder))
		if (Entry.Kind != EntryKind::Folder)
			unlink(JoinPath(Folder, Entry.Name).c_str());
}

void CopyCrashLogs()
{
	const ReportContext& Report = GetReportContext();
	// Both clients use the same source name, so the targets differ to keep the second copy from
	// replacing the first.
	CopyFromInstall(Report.TestDir, "\\Bin\\crash.log", "\\crash_test.log");
	CopyFromInstall(Report.ReleaseDir, "\\Bin\\crash.log", "\\crash_release.log");
}

void RunDxDiag()
{
	const ToolSettings& Settings = GetReportContext().Settings;
	// The output path is the program's one argument. The result is ignored, so a program that is
	// absent or runs out of time does not stop the report.
	RunProgram(Settings.DiagnosticProgram, {GetReportsDir() + "DxInfo.txt"},
		std::chrono::milliseconds(Settings.DiagnosticTimeoutMs));
}

void CopyVersionFiles()
{
	const ReportContext& Report = GetReportContext();
	CopyFromInstall(Report.TestDir, "\\Version.ini", "\\version_test.ini");
	CopyFromInstall(Report.ReleaseDir, "\\Version.ini", "\\version_release.ini");
}

void CheckInstalls()
{
	const ReportContext& Report = GetReportContext();
	// An empty folder means the client is not installed, and no comparison is made for it.
	if (!Report.TestDir.empty())
		CompareInstallFiles("test_filez.txt", Report.TestDir, "diff_test.txt");
	if (!Report.ReleaseDir.empty())
		CompareInstallFiles("release_filez.txt", Report.ReleaseDir, "diff_release.txt");
}
