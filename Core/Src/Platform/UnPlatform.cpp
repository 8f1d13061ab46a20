/*
 * Keeps the process-wide state flags and answers questions about the host: computer name, user
 * name and base directory. The names and the program's own directory are found once, on first use,
 * and kept in function statics. An override set through appSetBaseDir takes precedence over the
 * program directory and is guarded by a mutex.
 */
#include "Platform/UnPlatform.h"
#include "Platform/UnUtf8.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <unistd.h>

UBOOL GIsRequestingExit = 0;
UBOOL GIsEditor = 0;
UBOOL GIsClient = 1;

namespace
{
	std::mutex BaseDirMutex;
	std::u16string BaseDirOverride;
	bool bBaseDirOverridden = false;

	// Callers can append a file name directly to the result. "Game\Data" becomes "Game/Data/", and
	// an empty string becomes "/".
	std::u16string WithSlash(std::u16string Dir)
	{
		for (TCHAR& C : Dir)
			if (C == '\\')
				C = '/';
		if (Dir.empty() || Dir.back() != '/')
			Dir += u'/';
		return Dir;
	}

	std::u16string ProgramDir()
	{
		char Path[PATH_MAX + 1];
		ssize_t Len = readlink("/proc/self/exe", Path, PATH_MAX);
		if (Len <= 0)
			return u"./";
		// readlink adds no terminator, so the length has to be passed.
		std::string Full(Path, (size_t)Len);
		size_t Slash = Full.rfind('/');
		return WithSlash(appFromUtf8(Full.substr(0, Slash == std::string::npos ? 0 : Slash + 1).c_str()).GetText());
	}
}

const TCHAR* appComputerName()
{
	static const std::u16string Name = [] {
		// The buffer is zeroed and its last byte withheld from gethostname, so the text is
		// terminated even if cut.
		char Host[256] = {};
		if (gethostname(Host, sizeof(Host) - 1) != 0)
			return std::u16string();
		return appFromUtf8(Host).GetText();
	}();
	return Name.c_str();
}

const TCHAR* appUserName()
{
	static const std::u16string Name = [] {
		passwd Entry;
		passwd* Found = nullptr;
		char Buffer[4096];
		// Uses the effective user. Without an entry the USER variable is tried, and then the name
		// is empty.
		if (getpwuid_r(geteuid(), &Entry, Buffer, sizeof(Buffer), &Found) == 0 && Found && Found->pw_name)
			return appFromUtf8(Found->pw_name).GetText();
		const char* Env = std::getenv("USER");
		return appFromUtf8(Env ? Env : "").GetText();
	}();
	return Name.c_str();
}

const TCHAR* appBaseDir()
{
	static const std::u16string Program = ProgramDir();
	std::lock_guard<std::mutex> Lock(BaseDirMutex);
	return bBaseDirOverridden ? BaseDirOverride.c_str() : Program.c_str();
}

// Null drops the override and brings back the program's directory.
void appSetBaseDir(const TCHAR* Dir)
{
	std::lock_guard<std::mutex> Lock(BaseDirMutex);
	bBaseDirOverridden = Dir != nullptr;
	BaseDirOverride = Dir ? WithSlash(Dir) : std::u16string();
}

void appRequestExit(UBOOL)
{
	GIsRequestingExit = 1;
}
