/*
 * Joins and splits paths that may hold backslashes, and finds the folder of the running program,
 * which an override under a lock can replace.
 */
#include "Platform/FilePaths.h"

#include <climits>
#include <mutex>
#include <unistd.h>

namespace
{
	std::mutex OverrideLock;
	std::string FolderOverride;
}

// Leading separators of Relative are dropped, so it stays below Folder's text: "/a/" and "\b\c"
// give "/a/b/c".
std::string JoinPath(const std::string& Folder, const std::string& Relative)
{
	std::string Tail = Relative;
	for (char& C : Tail)
		if (C == '\\')
			C = '/';
	size_t Skip = Tail.find_first_not_of('/');
	Tail.erase(0, Skip == std::string::npos ? Tail.size() : Skip);
	if (Folder.empty())
		return Tail;
	std::string Head = Folder;
	while (Head.size() > 1 && Head.back() == '/')
		Head.pop_back();
	if (Head == "/")
		return Head + Tail;
	return Head + "/" + Tail;
}

std::string BaseName(const std::string& Path)
{
	size_t Slash = Path.find_last_of("/\\");
	return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string ExecutableFolder()
{
	{
		std::lock_guard<std::mutex> Guard(OverrideLock);
		if (!FolderOverride.empty())
			return FolderOverride;
	}
	char Buffer[PATH_MAX];
	// readlink adds no terminating null, so the string is built from the returned length.
	ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
	if (Length <= 0)
		return "./";
	std::string Path(Buffer, size_t(Length));
	return Path.substr(0, Path.find_last_of('/') + 1);
}

void SetExecutableFolderForTesting(const std::string& Folder)
{
	std::lock_guard<std::mutex> Guard(OverrideLock);
	// Ends in a slash like the real folder; an empty string turns the override off.
	FolderOverride = Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/";
}
