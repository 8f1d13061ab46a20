/*
 * Answers the Windows version queries from the Unix kernel's release text. Both GetVersionEx
 * functions share one template, which takes the text from uname and has appParseOSRelease split it
 * into three numbers and a remainder. If uname fails, the numbers are zero and the call still
 * succeeds.
 */
#include "Platform/UnVersionInfo.h"

#include <cstring>
#include <sys/utsname.h>

namespace
{
	DWORD ReadNumber(const ANSICHAR*& C)
	{
		DWORD Value = 0;
		while (*C >= '0' && *C <= '9')
		{
			const DWORD Digit = (DWORD)(*C - '0');
			// Saturates at the largest DWORD instead of wrapping; the test comes before the
			// multiplication.
			Value = Value > (0xFFFFFFFFu - Digit) / 10u ? 0xFFFFFFFFu : Value * 10u + Digit;
			C++;
		}
		return Value;
	}

	// The kernel's numbers and the rest of its release text.
	template <class TInfo, class TChar>
	UBOOL FillVersion(TInfo* Info)
	{
		// The caller must set the size field first; a mismatch fails with nothing written.
		if (!Info || Info->dwOSVersionInfoSize != sizeof(TInfo))
			return 0;
		utsname Name;
		if (uname(&Name) != 0)
			std::memset(&Name, 0, sizeof(Name));
		ANSICHAR Rest[128];
		appParseOSRelease(
			Name.release, Info->dwMajorVersion, Info->dwMinorVersion, Info->dwBuildNumber, Rest, (INT)sizeof(Rest));
		Info->dwPlatformId = VER_PLATFORM_WIN32_NT;
		INT i = 0;
		for (; Rest[i]; i++)
			Info->szCSDVersion[i] = (TChar)(BYTE)Rest[i];
		Info->szCSDVersion[i] = 0;
		return 1;
	}
}

void appParseOSRelease(const ANSICHAR* Release, DWORD& Major, DWORD& Minor, DWORD& Build, ANSICHAR* Rest, INT RestSize)
{
	Major = Minor = Build = 0;
	const ANSICHAR* C = Release ? Release : "";
	DWORD* Numbers[] = {&Major, &Minor, &Build};
	for (INT i = 0; i < 3; i++)
	{
		if (i > 0)
		{
			// A dot is consumed only with a digit after it. "5.15-rc1" gives 5, 15 and 0, and
			// leaves "-rc1" as the rest.
			if (C[0] != '.' || C[1] < '0' || C[1] > '9')
				break;
			C++;
		}
		*Numbers[i] = ReadNumber(C);
	}
	if (!Rest || RestSize <= 0)
		return;
	INT i = 0;
	for (; C[i] && i < RestSize - 1; i++)
		Rest[i] = C[i];
	Rest[i] = 0;
}

UBOOL GetVersionExW(OSVERSIONINFOW* Info)
{
	return FillVersion<OSVERSIONINFOW, TCHAR>(Info);
}

UBOOL GetVersionExA(OSVERSIONINFOA* Info)
{
	return FillVersion<OSVERSIONINFOA, ANSICHAR>(Info);
}
