// The steps of a report, in the worker's order. None stops the report: what fails is left out.
#pragma once

void CreateReportsFolder();
// Deletes the files (not the folders) directly in the report folder.
void ClearReportsFolder();
// crash_test.log and crash_release.log from each installed client's Bin folder.
void CopyCrashLogs();
// The diagnostic program writes DxInfo.txt; one that runs past its limit is ended.
void RunDxDiag();
// version_test.ini and version_release.ini from each installed client.
void CopyVersionFiles();
// diff_test.txt and diff_release.txt from the shipped file lists.
void CheckInstalls();
