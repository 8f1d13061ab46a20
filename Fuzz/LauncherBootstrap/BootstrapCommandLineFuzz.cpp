// The bootstrap's command line: the split at "/", the request made of the tokens and the
// launcher's arguments. Beyond crashes, a finding is a token that is empty or holds a separator,
// or a request whose paths leave the client root or carry a "." or ".." part.
#include "BootstrapCommandLine.h"
#include "BootstrapRequest.h"
#include "FuzzSeeds.h"

#include <cstdint>
#include <cstdlib>

namespace
{
	void Require(bool bHolds)
	{
		if (!bHolds)
			std::abort();
	}

	bool HasDotPart(const std::string& Path)
	{
		return Path.find("/./") != std::string::npos || Path.find("/../") != std::string::npos || Path.ends_with("/.")
			|| Path.ends_with("/..");
	}
}

std::vector<std::string> ZorFuzzSeeds()
{
	return {
		"x/1.0.0.2/\\c\\Down\\Trelvane.gz/\\c\\Zor\\Launcher\\Trelvane.exe/-a \"b c\"",
		"//0//2//\\T.gz//\\Launcher\\TRELVANE.EXE//",
		"0/1.0/\\c\\..\\T.gz/\\c\\L\\Trelvane.exe",
		"0/1/2",
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Text(reinterpret_cast<const char*>(Data), Size);
	std::vector<std::string> Tokens;
	Require(SplitCommandLine(Text, '/', Tokens) == (int)Tokens.size());
	for (const std::string& Token : Tokens)
		Require(!Token.empty() && Token.find('/') == std::string::npos);
	if (const std::optional<FBootstrapRequest> Request = MakeBootstrapRequest(Tokens))
	{
		Require(Request->ClientRoot.front() == '/' && Request->ClientRoot.back() == '/');
		Require(Request->Launcher.starts_with(Request->ClientRoot));
		Require(Request->Launcher != Request->Download && Request->Launcher != Request->Unpacked);
		Require(!HasDotPart(Request->Launcher) && !HasDotPart(Request->Download));
		SplitLauncherArguments(Request->LauncherArguments);
	}
	SplitLauncherArguments(Text);
	return 0;
}
