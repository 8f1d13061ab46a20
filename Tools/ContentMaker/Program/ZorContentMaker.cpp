// ZorContentMaker <root>: writes the test content below <root> (Maps/, Packages/).
#include "ZorTestContent.h"

#include <cstdio>

// The exit status is 2 for a wrong argument count, 1 when writing fails or an engine error is
// caught, and 0 on success.
int main(int ArgC, char** ArgV)
{
	if (ArgC != 2)
	{
		std::fprintf(stderr, "usage: ZorContentMaker <root folder>\n");
		return 2;
	}
	FOutputDeviceNull Quiet;
	GLog = &Quiet;
	try
	{
		UObject::StaticInit();
		std::string Root = ArgV[1];
		// File names are appended directly to Root: without the slash, "out" would give
		// "outMaps/Entry.zmp".
		if (Root.empty() || Root.back() != '/')
			Root += '/';
		const UBOOL bOk = ZorTestContent::WriteAll(Root);
		UObject::StaticExit();
		if (!bOk)
		{
			std::fprintf(stderr, "ZorContentMaker: can't write below %s\n", Root.c_str());
			return 1;
		}
		return 0;
	}
	catch (const FErrorBase& Error)
	{
		std::fprintf(stderr, "ZorContentMaker: %s\nHistory: %s\n", appToUtf8(Error.GetMessage()).c_str(),
			appToUtf8(*GErrorHist).c_str());
		return 1;
	}
}
