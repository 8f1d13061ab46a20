// One folder of a recursive scan: its files and a scanner per sub-folder, in the order the
// file system lists them.
#pragma once

#include <string>
#include <vector>

class DirectoryScanner
{
public:
	std::string BaseDir; // the folder, with a trailing "/"
	std::string RelName; // the folder's name below its parent scanner; empty for the root
	std::vector<DirectoryScanner> SubDirs;
	std::vector<std::string> Files;

	// Lists regular files and, when Recursive, scans sub-folders. Links, FIFOs, devices and
	// names holding "\" (which the list form cannot carry) are left out. Always succeeds; a
	// folder that cannot be listed gives nothing.
	bool Scan(const std::string& Folder, bool Recursive);

	// Empties Out and appends every file's relative path: the root's files, then each
	// sub-folder's, prefixed with its name and "\".
	void CollectFiles(std::vector<std::string>& Out) const;

private:
	void AppendFiles(const std::string& Prefix, std::vector<std::string>& Out) const;
};
