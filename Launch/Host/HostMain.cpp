/*
 * Runs the host on the joined arguments and returns 0 after a full run, or 1 after an engine
 * error, which is printed with its history first.
 */
#include "ZorHost.h"

#include <cstdio>

namespace
{
	void PrintError(FILE* Err, const char* Kind, const FErrorBase& Error)
	{
		std::fprintf(Err, "zor: %s: %s\nHistory: %s\n", Kind, appToUtf8(Error.GetMessage()).c_str(),
			appToUtf8(*GErrorHist).c_str());
	}
}

int ZorHostMain(int ArgC, const char* const* ArgV, FILE* Err)
{
	try
	{
		ZorRunHost(ZorJoinArguments(ArgC, ArgV));
		return 0;
	}
	catch (const FFatalError& Error)
	{
		PrintError(Err, "fatal error", Error);
	}
	catch (const FError& Error)
	{
		PrintError(Err, "error", Error);
	}
	GLog->Flush();
	return 1;
}
