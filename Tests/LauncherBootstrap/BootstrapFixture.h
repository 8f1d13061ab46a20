// What the bootstrap's tests share: temporary folders and installs, child processes the test
// starts (and alone ends), the Python input makers, a clock whose sleeps only count, and files
// made undeletable for a while.
#pragma once

#include "Platform/BootstrapClock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A fresh folder under $TMPDIR (or Base), removed with everything in it afterwards.
class FTempFolder
{
public:
	explicit FTempFolder(const std::string& Base = "");
	~FTempFolder();
	FTempFolder(const FTempFolder&) = delete;
	FTempFolder& operator=(const FTempFolder&) = delete;

	// The folder, ending in '/'.
	const std::string& Path() const { return Root; }
	std::string operator/(const std::string& Name) const { return Root + Name; }

private:
	std::string Root;
};

void WriteFile(const std::string& Path, const std::string& Bytes, mode_t Mode = 0644);
std::string ReadFile(const std::string& Path);
bool FileExists(const std::string& Path);
mode_t ModeOf(const std::string& Path);

// A local path in the command line's form ("/a/b" as "\a\b").
std::string TokenPath(const std::string& LocalPath);

// Sets an environment variable for the life of the scope (unsets it with a null value).
class FScopedEnv
{
public:
	FScopedEnv(const char* InName, const char* Value);
	~FScopedEnv();
	FScopedEnv(const FScopedEnv&) = delete;
	FScopedEnv& operator=(const FScopedEnv&) = delete;

private:
	std::string Name;
	std::optional<std::string> Saved;
};

// A process this test started; ended and reaped with the object if still there.
class FChild
{
public:
	struct FOptions
	{
		std::vector<std::string> Environment; // "NAME=value", over the test's own
		bool bPipes = false; // standard input, and output with errors, through pipes
		std::optional<uid_t> User; // run as this user (and its group)
	};
	FChild(const std::vector<std::string>& ArgV, const FOptions& Options);
	explicit FChild(const std::vector<std::string>& ArgV) : FChild(ArgV, FOptions{}) {}
	~FChild();
	FChild(const FChild&) = delete;
	FChild& operator=(const FChild&) = delete;

	pid_t Pid() const { return ChildPid; }
	// Waits for the end; the wait status.
	int Wait();
	// True once the process has ended (reaping it), without waiting.
	bool HasEnded();
	bool EndedBy(int Signal);

	// Waits until the process runs Program (its exec is done); false after 20 s.
	bool WaitUntilRunning(const std::string& Program);

	void WriteLine(const std::string& Line);
	// One line of its output without the line end; "" after TimeoutMs or at its end.
	std::string ReadLine(int TimeoutMs = 20000);

private:
	pid_t ChildPid = -1;
	std::optional<int> Status;
	int In = -1;
	int Out = -1;
	std::string Buffered;
};

// Runs a Python script of the test folder; true when it succeeds.
bool RunPythonScript(const std::string& Script, const std::vector<std::string>& Arguments);
// Writes Form (MakeCompressed.py) of Source into Target.
void MakeCompressed(const std::string& Form, const std::string& Source, const std::string& Target);
std::string TestScript(const std::string& Name);

// Time that moves only by sleeping; every sleep is kept, and OnSleep runs after each.
class FFakeClock : public FBootstrapClock
{
public:
	uint64_t NowMs() override { return Now; }
	void SleepMs(uint32_t Ms) override;

	uint64_t Now = 1000000;
	std::vector<uint32_t> Sleeps;
	std::function<void(uint32_t)> OnSleep;
};

// Makes removing a file fail with "access denied" for the life of the scope: the file is made
// immutable when running as root, otherwise its folder is made read-only.
class FUndeletable
{
public:
	explicit FUndeletable(const std::string& InPath);
	~FUndeletable();
	FUndeletable(const FUndeletable&) = delete;
	FUndeletable& operator=(const FUndeletable&) = delete;

	bool IsActive() const { return bActive; }

private:
	std::string Path;
	bool bActive = false;
	bool bImmutable = false;
	mode_t FolderMode = 0;
};

// A client install in a temporary folder: Launcher/Trelvane.exe (the old launcher, mode
// 0750), Bin/, System/, Version.ini, Download/Trelvane.gz (the test launcher, gzip-compressed), and
// Runtime/ as $XDG_RUNTIME_DIR. The download can be put on another file system.
class FTestInstall
{
public:
	inline static const std::string OldLauncher = "#!/bin/sh\necho old launcher\n";
	inline static const std::string VersionBefore = "; client version\r\n[ZorvanthaVersion]\r\nVersion=1.0.0.1\r\n"
													"\r\n[Other]\r\nKey=Value\r\n";

	explicit FTestInstall(const std::string& DownloadBase = "");

	const std::string& Root() const { return Folder.Path(); }
	std::string LauncherPath() const { return Folder / "Launcher/Trelvane.exe"; }
	std::string DownloadPath() const { return Downloads.Path() + "Trelvane.gz"; }
	std::string UnpackedPath() const { return DownloadPath() + ".uz"; }
	std::string VersionPath() const { return Folder / "Version.ini"; }
	std::string RecordPath() const { return Folder / "launcher-record.txt"; }
	std::string LockPath() const { return Folder / "Runtime/LauncherIsRunning.lock"; }

	// "x/<Version>/<download>/<launcher>[/<Arguments>]".
	std::string CommandLine(const std::string& Arguments = "", const std::string& Version = "1.0.0.2") const;
	// The test launcher's bytes: the new launcher.
	static std::string NewLauncher();

private:
	FTempFolder Folder;
	FTempFolder Downloads;
	FScopedEnv RuntimeDir;
};
