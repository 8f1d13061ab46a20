// The bootstrap's command line: "<unused>/<version>/<download>/<launcher>[/<launcher arguments>]",
// paths written with '\' ("\<client>\Launcher\Trelvane.exe").
#pragma once

#include <string>
#include <vector>

// Empties Tokens and appends every maximal run of characters other than Separator, in order;
// empty runs (leading, trailing or doubled separators) give no token. Returns the token count.
int SplitCommandLine(const std::string& Text, char Separator, std::vector<std::string>& Tokens);

// The program's arguments after its name, joined by one blank: the text the tokens come from.
std::string JoinArguments(int ArgC, const char* const* ArgV);

// The launcher's arguments: split at blanks and tabs; double quotes group blanks into one
// argument and are dropped ("a \"b c\"" gives a, b c).
std::vector<std::string> SplitLauncherArguments(const std::string& Text);
