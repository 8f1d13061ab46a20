// Stand-in for the Windows file services the bootstrap uses: DeleteFile, MoveFile,
// SetFileAttributes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

// Which file a path names.
struct FFileIdentity
{
	uint64_t Device = 0;
	uint64_t Inode = 0;
	bool operator==(const FFileIdentity&) const = default;
};

std::optional<FFileIdentity> FileIdentity(const std::string& Path);

enum class ERemoveResult
{
	Removed,
	Missing, // there was no such file
	AccessDenied, // the file or its folder is protected
	Failed, // any other error
};

// Removes a file (never a folder); a link is removed, not what it points at.
ERemoveResult RemoveFile(const std::string& Path);

// The permission bits of a file (links followed); none when it does not exist.
std::optional<mode_t> PermissionBits(const std::string& Path);
bool SetPermissionBits(const std::string& Path, mode_t Mode);

// Makes an existing regular file readable and writable by its owner; false when there is none.
bool MakeReadWrite(const std::string& Path);

// Moves From to To, never replacing an existing To. Across file systems From is copied beside
// To under a temporary name, moved into place and then removed. False when nothing was moved.
bool MoveFileNoReplace(const std::string& From, const std::string& To);
