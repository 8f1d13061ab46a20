// Scoped changes of the process-wide state tests touch, each put back when the scope
// ends (also when a test fails or an error passes). A plain global or device slot
// takes Core's TGuardValue:
//	TGuardValue<FOutputDevice*> Quiet(GLog, &Recorder);
//	TGuardValue Exit(GIsRequestingExit, 0);
#pragma once

#include "Core.h"

// Installs a replacement through a setter that returns what it replaces (appSetClock,
// appSetRandomSource, appSetProcessStarter) and installs that again afterwards.
template <class T>
class TScopedInstall
{
public:
	TScopedInstall(T* (*InSetter)(T*), T* Replacement) : Setter(InSetter), Saved(InSetter(Replacement)) {}
	~TScopedInstall() { Setter(Saved); }
	TScopedInstall(const TScopedInstall&) = delete;
	TScopedInstall& operator=(const TScopedInstall&) = delete;

private:
	T* (*Setter)(T*);
	T* Saved;
};

// Keeps the command line (appCmdLine) and puts it back.
class FScopedCmdLine
{
public:
	FScopedCmdLine() : Saved(appCmdLine()) {}
	~FScopedCmdLine() { appSetCmdLine(*Saved); }
	FScopedCmdLine(const FScopedCmdLine&) = delete;
	FScopedCmdLine& operator=(const FScopedCmdLine&) = delete;

private:
	FString Saved;
};

// Points appBaseDir at a folder; afterwards it is the program's folder again.
class FScopedBaseDir
{
public:
	explicit FScopedBaseDir(const FString& Dir) { appSetBaseDir(*Dir); }
	~FScopedBaseDir() { appSetBaseDir(nullptr); }
	FScopedBaseDir(const FScopedBaseDir&) = delete;
	FScopedBaseDir& operator=(const FScopedBaseDir&) = delete;
};
