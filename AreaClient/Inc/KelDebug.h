// Debug: the library's debug-output switch. Its output operators write nothing.
#pragma once

#include <cstdint>
#include <ostream>

class CAddr;
class Pos;
struct ZSID;

// A null Stream means off. The operators return the object without looking at Stream, so a chain
// of them compiles and does nothing whether the switch is on or off.
class Debug
{
public:
	Debug() : Stream(nullptr) {}

	void On();
	// Keeps only the address, so the stream remains the caller's and must outlive its use here.
	void On(std::ostream& stream) { Stream = &stream; }
	void Off() { Stream = nullptr; }
	bool IsOn() const { return Stream != nullptr; }

	Debug& operator<<(const char*) { return *this; }
	Debug& operator<<(unsigned long) { return *this; }
	Debug& operator<<(unsigned short) { return *this; }
	Debug& operator<<(float) { return *this; }
	Debug& operator<<(const void*) { return *this; }
	// Accepts a manipulator but does not call it, so any side effect it has is lost.
	Debug& operator<<(Debug& (*)(Debug&)) { return *this; }
	Debug& operator<<(const ZSID&) { return *this; }
	Debug& operator<<(const CAddr&) { return *this; }
	Debug& operator<<(const Pos&) { return *this; }

private:
	std::ostream* Stream;
};

// The library's debug output.
extern Debug GKelDebug;
