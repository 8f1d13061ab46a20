// The version of the operating system, in the shape of the Windows call that reports it:
// here the kernel's release as uname gives it ("6.1.0-18-amd64": 6, 1, 0), on the NT
// platform id.
#pragma once

#include "Platform/CoreTypes.h"

enum
{
	VER_PLATFORM_WIN32s = 0,
	VER_PLATFORM_WIN32_WINDOWS = 1,
	VER_PLATFORM_WIN32_NT = 2,
};

struct OSVERSIONINFOW
{
	DWORD dwOSVersionInfoSize; // the caller sets it to the structure's size
	DWORD dwMajorVersion;
	DWORD dwMinorVersion;
	DWORD dwBuildNumber;
	DWORD dwPlatformId;
	TCHAR szCSDVersion[128]; // the rest of the release text ("-18-amd64")
};

struct OSVERSIONINFOA
{
	DWORD dwOSVersionInfoSize;
	DWORD dwMajorVersion;
	DWORD dwMinorVersion;
	DWORD dwBuildNumber;
	DWORD dwPlatformId;
	ANSICHAR szCSDVersion[128];
};

// Fills Info; 0 (and nothing filled) when Info is null or its size field is not its size.
CORE_API UBOOL GetVersionExW(OSVERSIONINFOW* Info);
CORE_API UBOOL GetVersionExA(OSVERSIONINFOA* Info);

// The numbers of a release text: up to three dot-separated leading numbers (missing ones
// are 0) and the text after them. Outside input: numbers saturate, the rest is cut to fit.
CORE_API void appParseOSRelease(
	const ANSICHAR* Release, DWORD& Major, DWORD& Minor, DWORD& Build, ANSICHAR* Rest, INT RestSize);
