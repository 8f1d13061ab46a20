/*
 * Wraps the POSIX calls for opening, reading, listing and copying files. Its opens refuse a
 * symbolic link as the last part of the path and set close-on-exec, so a started program does not
 * inherit the descriptors. FileHandle owns its descriptor and closes it once.
 */
#include "Platform/FileSystem.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

FileHandle::~FileHandle()
{
	if (Fd >= 0)
		close(Fd);
}

FileHandle& FileHandle::operator=(FileHandle&& Other) noexcept
{
	if (this != &Other)
	{
		if (Fd >= 0)
			close(Fd);
		Fd = Other.Fd;
		Other.Fd = -1;
	}
	return *this;
}

FileHandle OpenRegularFile(const std::string& Path, struct stat* Info, int* Error)
{
	struct stat Local;
	struct stat* Stat = Info ? Info : &Local;
	// O_NONBLOCK keeps the open from hanging on a pipe without a writer; the S_ISREG test then
	// turns it away.
	FileHandle File(open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	int Code = 0;
	if (!File)
		Code = errno;
	else if (fstat(File.Get(), Stat) != 0)
		Code = errno;
	else if (!S_ISREG(Stat->st_mode))
		Code = EINVAL;
	// Written on success too, as 0, so the caller need not clear it first.
	if (Error)
		*Error = Code;
	return Code ? FileHandle() : std::move(File);
}

// read may return less than asked, so it is repeated: a result below Size means the end of the
// file, and -1 a failure, even after some bytes.
long ReadFully(int Fd, void* Buffer, size_t Size)
{
	size_t Done = 0;
	while (Done < Size)
	{
		ssize_t Got = read(Fd, static_cast<char*>(Buffer) + Done, Size - Done);
		if (Got < 0 && errno == EINTR)
			continue;
		if (Got < 0)
			return -1;
		if (Got == 0)
			break;
		Done += size_t(Got);
	}
	return long(Done);
}

// Counts 100-nanosecond steps since 1601, as a Windows FILETIME does: a modification time of 0
// gives 116444736000000000.
uint64_t FileTimeOf(const struct stat& Info)
{
	constexpr int64_t SecondsFrom1601To1970 = 11644473600LL;
	int64_t Seconds = int64_t(Info.st_mtim.tv_sec) + SecondsFrom1601To1970;
	if (Seconds < 0)
		return 0;
	return uint64_t(Seconds) * 10000000ULL + uint64_t(Info.st_mtim.tv_nsec) / 100;
}

// A folder that cannot be opened gives an empty list, just like an empty folder.
std::vector<FolderEntry> ListFolder(const std::string& Path)
{
	std::vector<FolderEntry> Entries;
	int Fd = open(Path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
	if (Fd < 0)
		return Entries;
	DIR* Folder = fdopendir(Fd);
	if (!Folder)
	{
		// After success the DIR owns Fd and closedir closes it; only here is it still ours.
		close(Fd);
		return Entries;
	}
	while (dirent* Entry = readdir(Folder))
	{
		std::string Name = Entry->d_name;
		if (Name == "." || Name == "..")
			continue;
		struct stat Info;
		// Links are not followed and come out as Other, so a recursive scan cannot run in circles
		// through them.
		if (fstatat(Fd, Entry->d_name, &Info, AT_SYMLINK_NOFOLLOW) != 0)
			continue;
		EntryKind Kind = S_ISREG(Info.st_mode) ? EntryKind::RegularFile
			: S_ISDIR(Info.st_mode)            ? EntryKind::Folder
											   : EntryKind::Other;
		Entries.push_back({std::move(Name), Kind});
	}
	closedir(Folder);
	return Entries;
}

bool CopyFileOver(const std::string& Source, const std::string& Target)
{
	FileHandle In = OpenRegularFile(Source, nullptr);
	if (!In)
		return false;
	FileHandle Out(open(Target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
	if (!Out)
		return false;
	char Buffer[65536];
	for (;;)
	{
		long Got = ReadFully(In.Get(), Buffer, sizeof(Buffer));
		if (Got < 0)
			return false;
		if (Got == 0)
			return true;
		for (long Written = 0; Written < Got;)
		{
			// write may take only part of the block, so the rest is offered again.
			ssize_t Put = write(Out.Get(), Buffer + Written, size_t(Got - Written));
			if (Put < 0 && errno == EINTR)
				continue;
			if (Put <= 0)
				return false;
			Written += Put;
		}
	}
}

bool CreateFolder(const std::string& Path)
{
	return mkdir(Path.c_str(), 0755) == 0 || errno == EEXIST;
}
