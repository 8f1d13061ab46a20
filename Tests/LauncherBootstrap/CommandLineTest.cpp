/*
 * Checks the way from a command line to a bootstrap request without touching the disk.
 * SplitCommandLine cuts the text at '/' into tokens, and MakeBootstrapRequest turns them into
 * paths or refuses them. Since '/' is the separator, paths inside tokens are written with
 * backslashes and come out with slashes. The launcher's own arguments stay one token until
 * SplitLauncherArguments divides them.
 */
#include "BootstrapCommandLine.h"
#include "BootstrapRequest.h"

#include <gtest/gtest.h>

namespace
{
	using FTokens = std::vector<std::string>;

	// Splits and builds as one step; an empty result means that the command line was refused.
	std::optional<FBootstrapRequest> RequestOf(const std::string& CommandLine)
	{
		FTokens Tokens;
		SplitCommandLine(CommandLine, '/', Tokens);
		return MakeBootstrapRequest(Tokens);
	}
}

TEST(SplitCommandLine, RunsBetweenSeparators)
{
	struct FCase
	{
		std::string Text;
		FTokens Expected;
	};
	// Empty runs give no token, so separators at the start, at the end or doubled are lost. Blanks
	// are kept, as in "x ".
	const FCase Cases[] = {
		{"a/b/c", {"a", "b", "c"}},
		{"a//b///c", {"a", "b", "c"}},
		{"/a/b/", {"a", "b"}},
		{"", {}},
		{"///", {}},
		{"x /1.0.0.2/\\c\\D\\T.gz/\\c\\L\\Trelvane.exe/-a \"b c\"",
			{"x ", "1.0.0.2", "\\c\\D\\T.gz", "\\c\\L\\Trelvane.exe", "-a \"b c\""}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		// Starts with an old entry to show that the function replaces the list instead of adding
		// to it.
		FTokens Tokens = {"left over"};
		EXPECT_EQ(SplitCommandLine(Case.Text, '/', Tokens), (int)Case.Expected.size());
		EXPECT_EQ(Tokens, Case.Expected);
	}
}

TEST(SplitCommandLine, ArgumentsJoinedByOneBlank)
{
	const char* Arguments[] = {"LauncherBootstrap", "x/1.0/\\a\\b.gz/\\a\\L\\Trelvane.exe/-p", "q", "r s"};
	// The program name in Arguments[0] is left out. Quotes are not put back, so "r s" can no
	// longer be told from two arguments.
	EXPECT_EQ(JoinArguments(4, Arguments), "x/1.0/\\a\\b.gz/\\a\\L\\Trelvane.exe/-p q r s");
	EXPECT_EQ(JoinArguments(1, Arguments), "");
}

TEST(SplitCommandLine, LauncherArgumentsAtBlanksQuotesGrouping)
{
	struct FCase
	{
		std::string Text;
		FTokens Expected;
	};
	// Quotes may open in the middle of an argument, so a"b c"d gives "ab cd". An empty pair still
	// makes an argument, an open quote runs to the end, and a backslash is an ordinary character.
	const FCase Cases[] = {
		{"", {}},
		{"  -a \t -b ", {"-a", "-b"}},
		{"\"b c\" d", {"b c", "d"}},
		{"a\"b c\"d", {"ab cd"}},
		{"\"\" x", {"", "x"}},
		{"-path \\a\\b", {"-path", "\\a\\b"}},
		{"\"open", {"open"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		EXPECT_EQ(SplitLauncherArguments(Case.Text), Case.Expected);
	}
}

TEST(BootstrapRequest, PathsDerivedFromTheTokens)
{
	struct FCase
	{
		std::string CommandLine;
		FBootstrapRequest Expected;
	};
	// The client root is the launcher's path without its last two parts:
	// /c/Zor/Launcher/Trelvane.exe gives /c/Zor/, and from that come Version.ini and Bin. The
	// unpacked file is the download's path plus ".uz". The first token is not used for any of the
	// fields.
	const FCase Cases[] = {
		{"0/1.0.0.2/\\c\\Down\\Trelvane.gz/\\c\\Zor\\Launcher\\Trelvane.exe/-a \"b c\"",
			{"1.0.0.2", "/c/Down/Trelvane.gz", "/c/Down/Trelvane.gz.uz", "/c/Zor/Launcher/Trelvane.exe", "-a \"b c\"",
				"/c/Zor/", "/c/Zor/Version.ini", "/c/Zor/Bin"}},
		// Doubled separators change nothing; no fifth token: no arguments.
		{"//0//1.0.0.2//\\c\\Down\\Trelvane.gz//\\c\\Zor\\Launcher\\Trelvane.exe//",
			{"1.0.0.2", "/c/Down/Trelvane.gz", "/c/Down/Trelvane.gz.uz", "/c/Zor/Launcher/Trelvane.exe", "", "/c/Zor/",
				"/c/Zor/Version.ini", "/c/Zor/Bin"}},
		// A launcher folder directly in the root: the root is the client root.
		{"0/2/\\T.gz/\\Launcher\\TRELVANE.EXE",
			{"2", "/T.gz", "/T.gz.uz", "/Launcher/TRELVANE.EXE", "", "/", "/Version.ini", "/Bin"}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CommandLine);
		const std::optional<FBootstrapRequest> Request = RequestOf(Case.CommandLine);
		ASSERT_TRUE(Request);
		EXPECT_EQ(Request->Version, Case.Expected.Version);
		EXPECT_EQ(Request->Download, Case.Expected.Download);
		EXPECT_EQ(Request->Unpacked, Case.Expected.Unpacked);
		EXPECT_EQ(Request->Launcher, Case.Expected.Launcher);
		EXPECT_EQ(Request->LauncherArguments, Case.Expected.LauncherArguments);
		EXPECT_EQ(Request->ClientRoot, Case.Expected.ClientRoot);
		EXPECT_EQ(Request->VersionFile, Case.Expected.VersionFile);
		EXPECT_EQ(Request->WorkingFolder, Case.Expected.WorkingFolder);
	}
}

TEST(BootstrapRequest, RefusedCommandLines)
{
	// Most entries differ from an acceptable line in a single point, so loosening one check shows
	// up as its own failure.
	const char* Cases[] = {
		"0/1.0/\\c\\T.gz", // three tokens
		"0//1.0//\\c\\T.gz//", // three tokens, doubled separators
		"0/1.0/\\c\\T.gz/c\\L\\Trelvane.exe", // launcher not absolute
		"0/1.0/\\c\\T.gz/\\c\\L\\Launcher.exe", // another program
		"0/1.0/\\c\\T.gz/\\c\\L\\xTrelvane.exe", // a name that only contains the launcher's
		"0/1.0/\\c\\T.gz/\\c\\L\\Trelvane.exe.bak", //
		"0/1.0/\\c\\T.gz/\\Trelvane.exe", // no folder above the launcher's folder
		"0/1.0/\\c\\T.gz/\\c\\L\\Trelvane.exe\\", // a folder, not a file
		"0/1.0/c\\T.gz/\\c\\L\\Trelvane.exe", // download not absolute
		"0/1.0/\\c\\L\\Trelvane.exe/\\c\\L\\Trelvane.exe", // download is the launcher
		"0/1.0/\\c\\.\\T.gz/\\c\\L\\Trelvane.exe", // "." part
		"0/1.0/\\c\\T.gz/\\c\\L\\..\\Trelvane.exe", // ".." part
		"0/1.0/\\c\\..\\..\\etc\\T.gz/\\c\\L\\Trelvane.exe",
		"0/1.0/\\c\\T.gz/\\c\\\\L\\Trelvane.exe", // empty part
		"0/1.0/\\/\\c\\L\\Trelvane.exe", // download is the root
		"0/1.0\r\n[Other]/\\c\\T.gz/\\c\\L\\Trelvane.exe", // control characters in the version
		"0/1.0\t/\\c\\T.gz/\\c\\L\\Trelvane.exe",
		"0/1.0\x7F/\\c\\T.gz/\\c\\L\\Trelvane.exe",
	};
	for (const char* CommandLine : Cases)
	{
		SCOPED_TRACE(CommandLine);
		EXPECT_FALSE(RequestOf(CommandLine));
	}
}
