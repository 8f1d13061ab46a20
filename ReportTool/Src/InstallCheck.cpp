/*
 * Compares an installed folder with a shipped file list and reports the files that are missing or
 * have another CRC. Cancelling ends it without a report.
 */
#include "InstallCheck.h"

#include "FileListSnapshot.h"
#include "Platform/FilePaths.h"
#include "ReportFolders.h"
#include "ReportProgressDialog.h"

void CompareInstallFiles(const std::string& ListName, const std::string& Folder, const std::string& ReportName)
{
	FileListSnapshot Shipped;
	Shipped.Sink = &GDialogProgressSink;
	// An unread list would compare as an empty one and report a clean install.
	if (!Shipped.ReadListFile(JoinPath(GetDataDir(), ListName)))
		return;

	FileListSnapshot OnDisk;
	OnDisk.Sink = &GDialogProgressSink;
	OnDisk.Build(Folder, true, false, true, true);
	// This must be checked before Compare, which clears bCancel on the shared sink.
	if (GDialogProgressSink.bCancel)
		return;

	std::vector<FileListDiff> Differences;
	FileListSnapshot::Compare(Shipped, OnDisk, Differences, GDialogProgressSink, 0);
	if (GDialogProgressSink.bCancel)
		return;
	WriteDiffReport(Differences, JoinPath(GetReportsDir(), ReportName), DIFF_Crc | DIFF_LeftOnly);
}
