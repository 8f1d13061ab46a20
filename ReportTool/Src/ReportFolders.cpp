/*
 * Builds the tool's folder paths from the executable's folder and reads client install folders
 * from the registry file.
 */
#include "ReportFolders.h"

#include "Platform/FilePaths.h"
#include "Platform/Registry.h"

std::string GetExeDir()
{
	return ExecutableFolder();
}

std::string GetReportsDir()
{
	return GetExeDir() + "Reports/";
}

std::string GetDataDir()
{
	return GetExeDir() + "Data/";
}

std::string GetInstallDir(const std::string& SubKey)
{
	// SectionKey drops the trailing backslash, so the section matches with or without it. An
	// unregistered client gives an empty string.
	return ReadRegistryString("HKEY_LOCAL_MACHINE\\Software\\Bervold Entertainment\\" + SubKey + "\\", "Directory");
}
