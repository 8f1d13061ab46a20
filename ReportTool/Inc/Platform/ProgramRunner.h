// Starting a program and waiting for it with a limit: an argument vector (never a shell),
// standard streams on /dev/null (the hidden window), no other inherited descriptors.
#pragma once

#include <chrono>
#include <string>
#include <vector>

enum class ProgramRun
{
	NotStarted,
	Ended,
	// It ran past the limit; it was killed and reaped, so it writes nothing afterwards.
	Stopped,
};

ProgramRun RunProgram(
	const std::string& Program, const std::vector<std::string>& Arguments, std::chrono::milliseconds Limit);
