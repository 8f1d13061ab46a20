#pragma once

#include <string>

// Removes a file. 0 only when the removal is refused (access denied: the file or its folder
// is protected); 1 otherwise, also when the file did not exist. A read-only file is removed
// as it is: its mode does not guard it here, so nothing is changed first.
int TryDeleteFile(const std::string& Path);
