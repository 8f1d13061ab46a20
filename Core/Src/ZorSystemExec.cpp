#include "Core.h"
#include "Platform/UnSystem.h"

#include <climits>
#include <csignal>
#include <string>
#include <unistd.h>

namespace
{
	// The absolute path of the running program.
	FString RunningProgram()
	{
		char Path[PATH_MAX + 1];
		ssize_t Len = readlink("/proc/self/exe", Path, PATH_MAX);
		if (Len <= 0)
			return FString(TEXT("/proc/self/exe"));
		return appFromUtf8(std::string(Path, (size_t)Len).c_str());
	}

	// Starts the program anew with the rest of the line as its arguments, split
	// into words (a quoted argument stays one), and asks the host to end. No
	// shell ever sees the line.
	void Relaunch(const TCHAR* Rest)
	{
		guard(Relaunch);
		GLog->Logf(TEXT("Relaunch: %s"), Rest);
		if (GConfig)
			GConfig->Flush(0);
		FString Program = RunningProgram();
		GLog->Logf(TEXT("GetModuleFileName returned %s"), *Program);

		TArray<FString> Args;
		FString Arg;
		for (const TCHAR* Str = Rest; ParseToken(Str, Arg, 0);)
			Args.AddItem(Arg);
		if (!appCreateProc(*Program, Args, appBaseDir()))
		{
			GLog->Logf(NAME_Error, TEXT("Relaunch failed: %s could not be started"), *Program);
			return;
		}
		appRequestExit(0);
		unguard;
	}
}

UBOOL USystem::ExecGameCommand(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(USystem::ExecGameCommand);
	const TCHAR* Str = Cmd;
	if (ParseCommand(&Str, TEXT("RELAUNCH")))
	{
		Relaunch(Str);
		return 1;
	}
	if (ParseCommand(&Str, TEXT("HACKCONSOLE")))
	{
		GIsHacked = 1;
		return 1;
	}
	if (ParseCommand(&Str, TEXT("DEBUG")))
	{
		if (ParseCommand(&Str, TEXT("CRASH")))
			appErrorf(TEXT("%s"), TEXT("Zorvantha crashed at your request"));
		if (ParseCommand(&Str, TEXT("GPF")))
		{
			Ar.Log(TEXT("Zorvantha crashing with voluntary GPF"));
			Ar.Flush();
			GLog->Flush();
			std::raise(SIGSEGV);
			return 1;
		}
	}
	return 0;
	unguard;
}
