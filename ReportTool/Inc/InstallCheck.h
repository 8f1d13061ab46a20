// The check of one installed client against its shipped file list.
#pragma once

#include <string>

// Reads Data/<ListName>, builds the folder's list (CRC, size and time; FlagB 1), compares
// them and writes Reports/<ReportName> with the files whose CRC differs or that are missing.
// A list that cannot be read or is rejected gives no report and no scan; a cancel gives no
// report.
void CompareInstallFiles(const std::string& ListName, const std::string& Folder, const std::string& ReportName);
