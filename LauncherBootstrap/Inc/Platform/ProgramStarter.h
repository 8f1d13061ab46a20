// Stand-in for the Windows shell's "open" of a program: the program itself is started, with an
// argument vector (never through a shell), in a session of its own, with no descriptors but
// standard input, output and error.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The started process's id, or none when it could not be started (missing program or folder,
// not executable).
std::optional<pid_t> StartProgram(
	const std::string& Program, const std::vector<std::string>& Arguments, const std::string& WorkingFolder);
