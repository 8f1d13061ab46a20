/*
 * Checks the split command line and turns it into an FBootstrapRequest, or into nothing when a
 * token is unfit. Token paths use backslashes because '/' separates the tokens themselves, so the
 * checks run on that form and ToLocalPath converts afterwards. The remaining paths are derived
 * from the download and launcher paths.
 */
#include "BootstrapRequest.h"

#include "EqualsIgnoringCase.h"

#include <algorithm>

namespace
{
	// Starts after the leading backslash, so the path must not be empty. "\a\b" gives "a" and "b";
	// a trailing backslash gives an empty last part.
	std::vector<std::string> PathParts(const std::string& TokenPath)
	{
		std::vector<std::string> Parts;
		size_t Start = 1;
		for (;;)
		{
			size_t End = TokenPath.find('\\', Start);
			Parts.push_back(TokenPath.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
			if (End == std::string::npos)
				return Parts;
			Start = End + 1;
		}
	}

	// Absolute, and every part a plain name.
	bool IsPlainAbsolutePath(const std::string& TokenPath)
	{
		if (TokenPath.empty() || TokenPath[0] != '\\')
			return false;
		for (const std::string& Part : PathParts(TokenPath))
			if (Part.empty() || Part == "." || Part == "..")
				return false;
		return true;
	}

	bool HasControlCharacter(const std::string& Text)
	{
		// Without the cast, bytes from 0x80 up would be negative where char is signed and would
		// count as control characters.
		return std::any_of(Text.begin(), Text.end(), [](char C) { return (unsigned char)C < 0x20 || C == 0x7F; });
	}
}

std::string ToLocalPath(const std::string& TokenPath)
{
	std::string Path = TokenPath;
	std::replace(Path.begin(), Path.end(), '\\', '/');
	return Path;
}

std::optional<FBootstrapRequest> MakeBootstrapRequest(const std::vector<std::string>& Tokens)
{
	if (Tokens.size() < 4)
		return std::nullopt;
	const std::string& Version = Tokens[1];
	const std::string& Download = Tokens[2];
	const std::string& Launcher = Tokens[3];
	if (HasControlCharacter(Version) || !IsPlainAbsolutePath(Download) || !IsPlainAbsolutePath(Launcher))
		return std::nullopt;
	const std::vector<std::string> LauncherParts = PathParts(Launcher);
	// A file in a folder that has a folder above it (at least the root).
	if (LauncherParts.size() < 2 || !EqualsIgnoringCase(LauncherParts.back(), LauncherFileName))
		return std::nullopt;
	// Neither the download nor its unpacked ".uz" file may be the launcher, which is deleted
	// before the move.
	if (Download == Launcher || Download + ".uz" == Launcher)
		return std::nullopt;

	FBootstrapRequest Request;
	Request.Version = Version;
	Request.Download = ToLocalPath(Download);
	Request.Unpacked = Request.Download + ".uz";
	Request.Launcher = ToLocalPath(Launcher);
	Request.LauncherArguments = Tokens.size() > 4 ? Tokens[4] : std::string();
	Request.ClientRoot = "/";
	// Leaves out the file name and its folder: "\opt\game\Run\x" gives "/opt/game/".
	for (size_t i = 0; i + 2 < LauncherParts.size(); i++)
		Request.ClientRoot += LauncherParts[i] + "/";
	Request.VersionFile = Request.ClientRoot + "Version.ini";
	Request.WorkingFolder = Request.ClientRoot + "Bin";
	return Request;
}
