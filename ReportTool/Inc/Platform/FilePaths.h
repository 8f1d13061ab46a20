// Paths: the tool's names use "\" between parts (as the shipped lists do); the file system
// gets "/" paths made by JoinPath only.
#pragma once

#include <string>

// Folder + "/" + Relative, with Relative's "\" turned into "/" and no doubled separator. The
// folder is taken as it is (a Linux path).
std::string JoinPath(const std::string& Folder, const std::string& Relative);

// The last part of a path, after the last "/" or "\".
std::string BaseName(const std::string& Path);

// The folder of the running program with a trailing "/"; a test may put another folder in its
// place.
std::string ExecutableFolder();
void SetExecutableFolderForTesting(const std::string& Folder);
