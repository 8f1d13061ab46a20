// What one run is asked to do: the command-line tokens and the paths derived from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct FBootstrapRequest
{
	std::string Version; // token 1, written to the version file
	std::string Download; // token 2: the downloaded compressed launcher
	std::string Unpacked; // Download + ".uz": the decompressed copy
	std::string Launcher; // token 3: the launcher to replace and start
	std::string LauncherArguments; // token 4, empty when absent
	std::string ClientRoot; // the folder above the launcher's folder, ending in '/'
	std::string VersionFile; // ClientRoot + "Version.ini"
	std::string WorkingFolder; // ClientRoot + "Bin"
};

// The launcher's file name, compared ignoring case.
inline constexpr const char* LauncherFileName = "Trelvane.exe";

// A token path ("\a\b") as a path of this system ("/a/b").
std::string ToLocalPath(const std::string& TokenPath);

// The request of a token list (SplitCommandLine), or none when the run must end at once: fewer
// than four tokens; a launcher path that is not absolute, not named Trelvane.exe or without a
// folder above its folder; a download path that is not absolute or names the launcher; a path
// with an empty, "." or ".." part; a version with a control character.
std::optional<FBootstrapRequest> MakeBootstrapRequest(const std::vector<std::string>& Tokens);
