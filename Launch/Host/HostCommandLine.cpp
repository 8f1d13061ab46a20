#include "ZorHost.h"

FString ZorJoinArguments(int ArgC, const char* const* ArgV)
{
	FString CmdLine;
	for (int i = 1; i < ArgC; i++)
	{
		FString Arg = appFromUtf8(ArgV[i]);
		if (i > 1)
			CmdLine += TEXT(" ");
		if (Arg.InStr(TEXT(" ")) != INDEX_NONE || Arg.InStr(TEXT("\t")) != INDEX_NONE)
			CmdLine += FString(TEXT("\"")) + Arg + TEXT("\"");
		else
			CmdLine += Arg;
	}
	return CmdLine;
}
