// The read-only ini reader of Registry.ini and ZorASTool.ini, from the bytes of a file.
#include "FuzzSeeds.h"
#include "Platform/IniFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	IniFile Ini;
	Ini.Parse(std::string(reinterpret_cast<const char*>(Data), Size));
	// Keys that Find does not give are passed over. For a key it does give, Get must return that
	// same value and not its fallback, so the two lookups cannot disagree unnoticed.
	for (const char* Section : {"ZorASTool", "HKEY_LOCAL_MACHINE\\Software\\Bervold Entertainment\\Zorvantha\\"})
		for (const char* Key : {"ReportHost", "ReportPort", "Directory"})
			if (const std::string* Value = Ini.Find(Section, Key))
				if (*Value != Ini.Get(Section, Key, "missing"))
					std::abort();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	// The first seed has CRLF line ends and a comment line; the second has bare LF, section names
	// with and without the closing backslash, and spaces around one '='.
	return {"[ZorASTool]\r\nReportHost=localhost\r\nReportPort=443\r\n; note\r\n",
		"[HKEY_LOCAL_MACHINE\\Software\\Bervold Entertainment\\Zorvantha]\nDirectory=/opt/zorvantha\n"
		"[HKEY_LOCAL_MACHINE\\Software\\Bervold Entertainment\\Test Zorvantha\\]\nDirectory = /opt/test\n"};
}
