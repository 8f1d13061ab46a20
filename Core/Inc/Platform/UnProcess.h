// Starting other programs: an argument vector handed to posix_spawn, never a
// shell, so blanks, quotes and shell characters in an argument stay as they are.
#pragma once

#include "Platform/UnTemplate.h"

class CORE_API FProcessStarter
{
public:
	virtual ~FProcessStarter();
	// Starts Program with Args (the program's own name not included) in WorkingDir
	// (empty: the current folder). A program without '/' is looked up in PATH.
	// Returns the process id, or 0 when the program could not be started.
	virtual INT Start(const FString& Program, const TArray<FString>& Args, const FString& WorkingDir) = 0;
};

// The real starter, over posix_spawn.
class CORE_API FSpawnProcessStarter : public FProcessStarter
{
public:
	INT Start(const FString& Program, const TArray<FString>& Args, const FString& WorkingDir) override;
};

// Records every start instead of running anything (tests).
class CORE_API FRecordingProcessStarter : public FProcessStarter
{
public:
	struct FStart
	{
		FString Program;
		TArray<FString> Args;
		FString WorkingDir;
	};
	TArray<FStart> Starts;
	// What Start returns.
	INT ProcessId = 4242;

	INT Start(const FString& Program, const TArray<FString>& Args, const FString& WorkingDir) override;
};

// Installs a starter (null: the real one again); returns the one it replaces.
CORE_API FProcessStarter* appSetProcessStarter(FProcessStarter* Starter);

// Starts a program through the installed starter; returns its process id or 0.
CORE_API INT appCreateProc(const TCHAR* Program, const TArray<FString>& Args, const TCHAR* WorkingDir = nullptr);
