/*
 * Joins the program's arguments into one text, cuts that into tokens, and splits the launcher's
 * own arguments at blanks outside quotes.
 */
#include "BootstrapCommandLine.h"

int SplitCommandLine(const std::string& Text, char Separator, std::vector<std::string>& Tokens)
{
	Tokens.clear();
	size_t Start = 0;
	while (Start < Text.size())
	{
		size_t End = Text.find(Separator, Start);
		if (End == std::string::npos)
			End = Text.size();
		// Empty tokens are dropped, so "/a//b" split at '/' gives "a" and "b".
		if (End > Start)
			Tokens.push_back(Text.substr(Start, End - Start));
		Start = End + 1;
	}
	return (int)Tokens.size();
}

std::string JoinArguments(int ArgC, const char* const* ArgV)
{
	std::string Text;
	for (int i = 1; i < ArgC; i++)
	{
		if (i > 1)
			Text += ' ';
		Text += ArgV[i];
	}
	return Text;
}

std::vector<std::string> SplitLauncherArguments(const std::string& Text)
{
	std::vector<std::string> Arguments;
	std::string Current;
	// Tracked apart from Current so that "" yields an empty argument. Quotes may also open
	// mid-word: a"b c"d gives the single argument ab cd.
	bool bInArgument = false;
	bool bQuoted = false;
	for (char C : Text)
	{
		if (C == '"')
		{
			bQuoted = !bQuoted;
			bInArgument = true;
		}
		else if ((C == ' ' || C == '\t') && !bQuoted)
		{
			if (bInArgument)
				Arguments.push_back(Current);
			Current.clear();
			bInArgument = false;
		}
		else
		{
			Current += C;
			bInArgument = true;
		}
	}
	if (bInArgument)
		Arguments.push_back(Current);
	return Arguments;
}
