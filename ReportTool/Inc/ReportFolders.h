// The folders of a report: the tool's own, its Reports and Data folders (each with a trailing
// "/"), and the clients' install folders from the registry.
#pragma once

#include <string>

std::string GetExeDir();
std::string GetReportsDir();
std::string GetDataDir();
// "Directory" of HKEY_LOCAL_MACHINE\Software\Bervold Entertainment\<SubKey>\; "" when missing.
std::string GetInstallDir(const std::string& SubKey);
