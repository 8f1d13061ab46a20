/*
 * Wraps the file system calls for identity, removal, permissions and moving, and reports failure
 * through return values. A move first tries a rename that refuses an existing target; across file
 * systems it copies beside the target and renames that copy, so the target name never shows a
 * half-written file.
 */
#include "Platform/FileSystem.h"

#include "Platform/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

// Follows links, so asking for a /proc "exe" link identifies the program file behind it.
std::optional<FFileIdentity> FileIdentity(const std::string& Path)
{
	struct stat Info;
	if (::stat(Path.c_str(), &Info) != 0)
		return std::nullopt;
	return FFileIdentity{(uint64_t)Info.st_dev, (uint64_t)Info.st_ino};
}

ERemoveResult RemoveFile(const std::string& Path)
{
	if (::unlink(Path.c_str()) == 0)
		return ERemoveResult::Removed;
	switch (errno)
	{
	case ENOENT:
		return ERemoveResult::Missing;
	case EACCES:
	case EPERM:
	case EBUSY:
	case EROFS:
		return ERemoveResult::AccessDenied;
	default:
		return ERemoveResult::Failed;
	}
}

std::optional<mode_t> PermissionBits(const std::string& Path)
{
	struct stat Info;
	if (::stat(Path.c_str(), &Info) != 0)
		return std::nullopt;
	return Info.st_mode & 0777;
}

bool SetPermissionBits(const std::string& Path, mode_t Mode)
{
	return ::chmod(Path.c_str(), Mode & 0777) == 0;
}

bool MakeReadWrite(const std::string& Path)
{
	struct stat Info;
	if (::stat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
		return false;
	const mode_t Wanted = Info.st_mode | S_IRUSR | S_IWUSR;
	// Skips chmod when the owner can already read and write; otherwise the mask 07777 keeps the
	// special bits too.
	return (Info.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR) || ::chmod(Path.c_str(), Wanted & 07777) == 0;
}

namespace
{
	// Renames without replacing; where the file system has no such rename, a new link and the
	// removal of the old name do the same.
	int RenameNoReplace(const char* From, const char* To)
	{
		if (::renameat2(AT_FDCWD, From, AT_FDCWD, To, RENAME_NOREPLACE) == 0)
			return 0;
		// Only these two errors mean that the flag or call is unsupported. Others, such as an
		// existing target, are final.
		if (errno != EINVAL && errno != ENOSYS)
			return -1;
		// link fails when To exists, which keeps the no-replace rule.
		if (::link(From, To) != 0)
			return -1;
		::unlink(From);
		return 0;
	}

	// Copies From into a new file in To's folder; its name, or "" on failure.
	std::string CopyBeside(const std::string& From, const std::string& To)
	{
		FUniqueFd Source(::open(From.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
		struct stat Info;
		if (!Source.IsValid() || ::fstat(Source.Get(), &Info) != 0 || !S_ISREG(Info.st_mode))
			return "";
		// The copy lies in the target's folder so that the final rename stays within one file
		// system.
		std::string Temporary = To + ".XXXXXX";
		FUniqueFd Copy(::mkostemp(Temporary.data(), O_CLOEXEC));
		if (!Copy.IsValid())
			return "";
		bool bCopied = ::fchmod(Copy.Get(), Info.st_mode & 0777) == 0;
		char Buffer[64 * 1024];
		while (bCopied)
		{
			const ssize_t Got = ReadSome(Source.Get(), Buffer, sizeof(Buffer));
			if (Got <= 0)
			{
				bCopied = Got == 0;
				break;
			}
			bCopied = WriteAll(Copy.Get(), Buffer, (size_t)Got);
		}
		bCopied = bCopied && ::fsync(Copy.Get()) == 0;
		// Close comes first in the expression so that it runs, and its result counts, even after a
		// failed copy.
		bCopied = Copy.Close() && bCopied;
		if (!bCopied)
		{
			::unlink(Temporary.c_str());
			return "";
		}
		return Temporary;
	}
}

bool MoveFileNoReplace(const std::string& From, const std::string& To)
{
	if (RenameNoReplace(From.c_str(), To.c_str()) == 0)
		return true;
	// errno still holds the rename's error here; EXDEV means that the two paths are on different
	// file systems.
	if (errno != EXDEV)
		return false;
	const std::string Copy = CopyBeside(From, To);
	if (Copy.empty())
		return false;
	if (RenameNoReplace(Copy.c_str(), To.c_str()) != 0)
	{
		::unlink(Copy.c_str());
		return false;
	}
	::unlink(From.c_str());
	return true;
}
