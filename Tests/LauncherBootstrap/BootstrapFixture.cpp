/*
 * Builds the surroundings in which the bootstrap is tested and takes them down again through
 * destructors. FTestInstall rests on most of the rest: it lays out temporary folders, redirects an
 * environment variable, writes the old files and has a Python script, run as an FChild, compress
 * the new launcher. The methods of FChild share one stored wait status, which is set once when the
 * process is reaped and from then on answers every question about its end. Setup that fails mostly
 * throws, whereas queries and reads answer with false, 0 or an empty text.
 */
#include "BootstrapFixture.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

FTempFolder::FTempFolder(const std::string& Base)
{
	const char* TmpDir = std::getenv("TMPDIR");
	// A given Base wins, then a TMPDIR that isn't empty, then /tmp.
	std::string Parent = !Base.empty() ? Base : TmpDir && *TmpDir ? TmpDir : "/tmp";
	if (Parent.back() != '/')
		Parent += '/';
	std::string Template = Parent + "zorboot-XXXXXX";
	// mkdtemp replaces the six X in place, so it needs a writable string, and creates the folder
	// for this user only.
	if (!mkdtemp(Template.data()))
		throw std::runtime_error("mkdtemp failed in " + Parent);
	Root = Template + "/";
}

FTempFolder::~FTempFolder()
{
	// With an error code remove_all reports failure without throwing filesystem errors, which must
	// not leave a destructor.
	std::error_code Ignored;
	std::filesystem::remove_all(Root, Ignored);
}

void WriteFile(const std::string& Path, const std::string& Bytes, mode_t Mode)
{
	std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
	std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
	// The stream is a temporary, already closed here. The explicit chmod sets the mode regardless
	// of the umask or of an older file's mode, and it fails if the file couldn't be created.
	if (::chmod(Path.c_str(), Mode) != 0)
		throw std::runtime_error("can't write " + Path);
}

std::string ReadFile(const std::string& Path)
{
	// A missing file reads as "", just like an empty one.
	std::ifstream In(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& Path)
{
	struct stat Info;
	// lstat doesn't follow links, so a dangling link counts as existing.
	return ::lstat(Path.c_str(), &Info) == 0;
}

mode_t ModeOf(const std::string& Path)
{
	struct stat Info;
	return ::stat(Path.c_str(), &Info) == 0 ? Info.st_mode & 07777 : 0;
}

std::string TokenPath(const std::string& LocalPath)
{
	std::string Token = LocalPath;
	// The slash separates the fields of FTestInstall::CommandLine, so a path inside it can't keep
	// its own.
	std::replace(Token.begin(), Token.end(), '/', '\\');
	return Token;
}

FScopedEnv::FScopedEnv(const char* InName, const char* Value) : Name(InName)
{
	// Copied, since setenv may invalidate the pointer. Saved stays unset for a variable that
	// didn't exist, which the destructor then removes instead of leaving it empty.
	if (const char* Old = std::getenv(InName))
		Saved = Old;
	if (Value)
		::setenv(InName, Value, 1);
	else
		::unsetenv(InName);
}

FScopedEnv::~FScopedEnv()
{
	if (Saved)
		::setenv(Name.c_str(), Saved->c_str(), 1);
	else
		::unsetenv(Name.c_str());
}

FChild::FChild(const std::vector<std::string>& ArgV, const FOptions& Options)
{
	// The test's environment, less what the options set.
	std::vector<std::string> Environment = Options.Environment;
	for (char** Entry = environ; *Entry; Entry++)
	{
		// Compared together with its "=", so that setting HOME replaces the test's HOME but leaves
		// a HOMEDIR alone.
		const std::string Name = std::string(*Entry).substr(0, std::string(*Entry).find('='));
		if (std::none_of(Options.Environment.begin(), Options.Environment.end(),
				[&](const std::string& Set) { return Set.rfind(Name + "=", 0) == 0; }))
			Environment.push_back(*Entry);
	}
	// The pointers refer to the strings in ArgV and Environment, which must not change from here
	// on. All of it is prepared before the fork, so the child needs no memory allocation.
	std::vector<char*> Args, Env;
	for (const std::string& Arg : ArgV)
		Args.push_back(const_cast<char*>(Arg.c_str()));
	Args.push_back(nullptr);
	for (const std::string& Entry : Environment)
		Env.push_back(const_cast<char*>(Entry.c_str()));
	Env.push_back(nullptr);

	int ToChild[2] = {-1, -1}, FromChild[2] = {-1, -1};
	// Close-on-exec drops the original ends in the child, while its copies on 0, 1 and 2 stay
	// open. Otherwise the child would hold the writing end of its own input and never see that
	// input end.
	if (Options.bPipes && (::pipe2(ToChild, O_CLOEXEC) != 0 || ::pipe2(FromChild, O_CLOEXEC) != 0))
		throw std::runtime_error("pipe failed");
	ChildPid = ::fork();
	if (ChildPid < 0)
		throw std::runtime_error("fork failed");
	// execve returns only on failure; execvpe then searches PATH, which lets a bare "python3"
	// work. Exit code 127 means that neither could start the program, 126 that the change of user
	// failed.
	if (ChildPid == 0)
	{
		if (Options.bPipes)
		{
			::dup2(ToChild[0], 0);
			::dup2(FromChild[1], 1);
			::dup2(FromChild[1], 2);
		}
		// Groups go first and the user last, because giving up root also gives up the right to
		// change groups.
		if (Options.User
			&& (::setgroups(0, nullptr) != 0 || ::setresgid(*Options.User, *Options.User, *Options.User) != 0
				|| ::setresuid(*Options.User, *Options.User, *Options.User) != 0))
			::_exit(126);
		::execve(Args[0], Args.data(), Env.data());
		::execvpe(Args[0], Args.data(), Env.data());
		::_exit(127);
	}
	// The parent must close the child's ends, or ReadLine would never see the end of the output.
	if (Options.bPipes)
	{
		::close(ToChild[0]);
		::close(FromChild[1]);
		In = ToChild[1];
		Out = FromChild[0];
	}
}

FChild::~FChild()
{
	if (In >= 0)
		::close(In);
	if (Out >= 0)
		::close(Out);
	// Until it is reaped the process keeps its id, so the signal can't hit another one.
	if (!Status && ChildPid > 0)
	{
		::kill(ChildPid, SIGKILL);
		Wait();
	}
}

int FChild::Wait()
{
	// Retries after an interrupting signal; any other error stores -1 so that the loop ends.
	while (!Status)
	{
		int WaitStatus = 0;
		if (::waitpid(ChildPid, &WaitStatus, 0) == ChildPid)
			Status = WaitStatus;
		else if (errno != EINTR)
			Status = -1;
	}
	return *Status;
}

bool FChild::HasEnded()
{
	int WaitStatus = 0;
	if (!Status && ::waitpid(ChildPid, &WaitStatus, WNOHANG) == ChildPid)
		Status = WaitStatus;
	return Status.has_value();
}

bool FChild::EndedBy(int Signal)
{
	// HasEnded comes first because it fills Status, which is read after it. A process still
	// running gives false.
	return HasEnded() && WIFSIGNALED(*Status) && WTERMSIG(*Status) == Signal;
}

void FChild::WriteLine(const std::string& Line)
{
	const std::string Text = Line + "\n";
	// Needs bPipes: without it In is -1 and the write fails.
	if (::write(In, Text.data(), Text.size()) != (ssize_t)Text.size())
		throw std::runtime_error("can't write to the child");
}

std::string FChild::ReadLine(int TimeoutMs)
{
	for (;;)
	{
		const size_t NewLine = Buffered.find('\n');
		if (NewLine != std::string::npos)
		{
			std::string Line = Buffered.substr(0, NewLine);
			// What follows the line end waits for the next call: "a\nb" returns "a" and keeps "b".
			Buffered.erase(0, NewLine + 1);
			return Line;
		}
		pollfd Poll{Out, POLLIN, 0};
		// The timeout applies to each wait for data, so output arriving in small pieces can take
		// longer in total.
		if (::poll(&Poll, 1, TimeoutMs) <= 0)
			return "";
		char Buffer[256];
		const ssize_t Got = ::read(Out, Buffer, sizeof(Buffer));
		if (Got <= 0)
			return "";
		Buffered.append(Buffer, (size_t)Got);
	}
}

std::string TestScript(const std::string& Name)
{
	return std::string(ZOR_BOOTSTRAP_TEST_SCRIPTS) + "/" + Name;
}

bool RunPythonScript(const std::string& Script, const std::vector<std::string>& Arguments)
{
	std::vector<std::string> ArgV = {"python3", TestScript(Script)};
	ArgV.insert(ArgV.end(), Arguments.begin(), Arguments.end());
	FChild Python(ArgV);
	const int Status = Python.Wait();
	return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

void MakeCompressed(const std::string& Form, const std::string& Source, const std::string& Target)
{
	if (!RunPythonScript("MakeCompressed.py", {Form, Source, Target}))
		throw std::runtime_error("MakeCompressed.py " + Form + " failed");
}

void FFakeClock::SleepMs(uint32_t Ms)
{
	Sleeps.push_back(Ms);
	// Time moves before OnSleep runs, so the hook sees the new time: a first sleep of 250 makes it
	// 1000250.
	Now += Ms;
	if (OnSleep)
		OnSleep(Ms);
}

FUndeletable::FUndeletable(const std::string& InPath) : Path(InPath)
{
	// Root isn't bound by folder permissions, hence the immutable flag. If the file system refuses
	// it, bActive stays false and the destructor changes nothing.
	if (::geteuid() == 0)
	{
		const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
		int Flags = 0;
		if (Fd >= 0 && ::ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0)
		{
			Flags |= FS_IMMUTABLE_FL;
			bImmutable = bActive = ::ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0;
		}
		if (Fd >= 0)
			::close(Fd);
		return;
	}
	const std::string Folder = std::filesystem::path(Path).parent_path();
	// Remembered before the change, for the destructor to restore.
	FolderMode = ModeOf(Folder);
	bActive = ::chmod(Folder.c_str(), 0555) == 0;
}

FUndeletable::~FUndeletable()
{
	if (!bActive)
		return;
	if (bImmutable)
	{
		// An immutable file can still be opened for reading, which is enough to clear the flag.
		const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
		int Flags = 0;
		if (Fd >= 0 && ::ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0)
		{
			Flags &= ~FS_IMMUTABLE_FL;
			::ioctl(Fd, FS_IOC_SETFLAGS, &Flags);
		}
		if (Fd >= 0)
			::close(Fd);
		return;
	}
	::chmod(std::filesystem::path(Path).parent_path().c_str(), FolderMode);
}

// Folder is declared before Downloads and RuntimeDir, so its path is ready for both. Without a
// DownloadBase the downloads get a second temporary folder inside the first.
FTestInstall::FTestInstall(const std::string& DownloadBase)
	: Downloads(DownloadBase.empty() ? Folder.Path() : DownloadBase),
	  RuntimeDir("XDG_RUNTIME_DIR", (Folder.Path() + "Runtime").c_str())
{
	std::filesystem::create_directories(Folder / "Runtime");
	std::filesystem::create_directories(Folder / "Bin");
	std::filesystem::create_directories(Folder / "System");
	WriteFile(LauncherPath(), OldLauncher, 0750);
	WriteFile(VersionPath(), VersionBefore);
	MakeCompressed("gzip", ZOR_TEST_LAUNCHER, DownloadPath());
}

std::string FTestInstall::CommandLine(const std::string& Arguments, const std::string& Version) const
{
	std::string Line = "x/" + Version + "/" + TokenPath(DownloadPath()) + "/" + TokenPath(LauncherPath());
	if (!Arguments.empty())
		Line += "/" + Arguments;
	return Line;
}

std::string FTestInstall::NewLauncher()
{
	return ReadFile(ZOR_TEST_LAUNCHER);
}

bool FChild::WaitUntilRunning(const std::string& Program)
{
	// Until its exec the child still shows the test's own program here. The link holds a resolved
	// path, so Program must be one too.
	const std::string Link = "/proc/" + std::to_string(ChildPid) + "/exe";
	for (int Try = 0; Try < 2000; Try++)
	{
		char Target[4096];
		const ssize_t Length = ::readlink(Link.c_str(), Target, sizeof(Target));
		// readlink adds no terminating zero, so the length bounds the text.
		if (Length > 0 && std::string(Target, (size_t)Length) == Program)
			return true;
		if (HasEnded())
			return false;
		::usleep(10000);
	}
	return false;
}
