// File operations of the tool. Links are never followed and only regular files are opened, so
// a scan cannot loop, leave its folder, or hang on a FIFO.
#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

// An open file descriptor, closed with its owner.
class FileHandle
{
public:
	FileHandle() = default;
	explicit FileHandle(int InFd) : Fd(InFd) {}
	~FileHandle();
	FileHandle(FileHandle&& Other) noexcept : Fd(Other.Fd) { Other.Fd = -1; }
	FileHandle& operator=(FileHandle&& Other) noexcept;
	FileHandle(const FileHandle&) = delete;
	FileHandle& operator=(const FileHandle&) = delete;

	int Get() const { return Fd; }
	explicit operator bool() const { return Fd >= 0; }

private:
	int Fd = -1;
};

// Opens an existing regular file for reading (O_NOFOLLOW | O_NONBLOCK, checked by fstat). On
// failure the handle is empty and Error holds the errno value (EINVAL for a file that is not
// regular).
FileHandle OpenRegularFile(const std::string& Path, struct stat* Info, int* Error = nullptr);

// Reads up to Size bytes, going on after interrupted or short reads; -1 on an error.
long ReadFully(int Fd, void* Buffer, size_t Size);

// Windows FILETIME of a file's last change: 100-ns intervals since 1601-01-01 (UTC).
uint64_t FileTimeOf(const struct stat& Info);

enum class EntryKind
{
	RegularFile,
	Folder,
	Other // links, FIFOs, sockets, devices
};

struct FolderEntry
{
	std::string Name;
	EntryKind Kind;
};

// The entries of a folder in the order the file system lists them, less "." and "..",
// classified without following links. A folder that cannot be opened (or is a link) lists
// nothing.
std::vector<FolderEntry> ListFolder(const std::string& Path);

// Copies Source over Target (created or truncated); false when either cannot be opened or a
// read or write fails.
bool CopyFileOver(const std::string& Source, const std::string& Target);

// mkdir that treats an existing folder as success.
bool CreateFolder(const std::string& Path);
