/*
 * Starts child processes through a replaceable starter object. appCreateProc forwards to the
 * current starter, which is the posix_spawn one unless appSetProcessStarter has put another in
 * place, such as the one that only records its calls.
 */
#include "Platform/UnProcess.h"
#include "Platform/UnUtf8.h"

#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

extern char** environ;

namespace
{
	FSpawnProcessStarter SpawnStarter;
	// Never null: appSetProcessStarter puts SpawnStarter here when it is given null.
	FProcessStarter* CurrentStarter = &SpawnStarter;

	std::string PathToUtf8(const FString& Path)
	{
		std::string Out = appToUtf8(*Path, Path.Len());
		for (char& C : Out)
			if (C == '\\')
				C = '/';
		return Out;
	}
}

FProcessStarter::~FProcessStarter()
{
}

INT FSpawnProcessStarter::Start(const FString& Program, const TArray<FString>& Args, const FString& WorkingDir)
{
	if (Program.IsEmpty())
		return 0;
	std::string ProgramPath = PathToUtf8(Program);
	std::vector<std::string> Strings;
	Strings.push_back(ProgramPath);
	for (const FString& Arg : Args)
		Strings.push_back(appToUtf8(*Arg, Arg.Len()));
	// Argv points into Strings, so it is filled only after Strings has stopped growing. By
	// convention the first entry is the program itself.
	std::vector<char*> Argv;
	for (std::string& S : Strings)
		Argv.push_back(S.data());
	Argv.push_back(nullptr);

	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	std::string Dir = PathToUtf8(WorkingDir);
	// Applies in the child before the program is run, so the parent's directory stays as it is and
	// a relative program path with a slash is resolved from WorkingDir.
	if (!Dir.empty())
		posix_spawn_file_actions_addchdir_np(&Actions, Dir.c_str());

	pid_t Pid = 0;
	// A bare name such as "ls" is searched for in PATH, while a name with a slash is used as a
	// path.
	bool bSearchPath = ProgramPath.find('/') == std::string::npos;
	int Error = bSearchPath ? posix_spawnp(&Pid, ProgramPath.c_str(), &Actions, nullptr, Argv.data(), environ)
							: posix_spawn(&Pid, ProgramPath.c_str(), &Actions, nullptr, Argv.data(), environ);
	posix_spawn_file_actions_destroy(&Actions);
	return Error == 0 ? (INT)Pid : 0;
}

INT FRecordingProcessStarter::Start(const FString& Program, const TArray<FString>& Args, const FString& WorkingDir)
{
	Starts.AddItem(FStart{Program, Args, WorkingDir});
	return ProcessId;
}

// Returns the previous starter so that the caller can put it back. The starter is not owned and
// has to live until it is replaced.
FProcessStarter* appSetProcessStarter(FProcessStarter* Starter)
{
	FProcessStarter* Old = CurrentStarter;
	CurrentStarter = Starter ? Starter : &SpawnStarter;
	return Old;
}

INT appCreateProc(const TCHAR* Program, const TArray<FString>& Args, const TCHAR* WorkingDir)
{
	return CurrentStarter->Start(FString(Program), Args, FString(WorkingDir));
}
