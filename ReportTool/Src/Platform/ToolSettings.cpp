/*
 * Loads the tool's settings from ZorASTool.ini in the tool folder. The result of reading the file
 * is not checked: a missing file leaves the lookups empty, and the defaults apply.
 */
#include "Platform/ToolSettings.h"

#include "Platform/FilePaths.h"
#include "Platform/IniFile.h"

#include <cstdlib>

namespace
{
	// Falls back to Default when the text is missing, has trailing characters or exceeds Limit.
	// For ReportPort, "8443" is taken, while "443x" and "70000" both give 443. A number too big
	// for strtoul comes back as its maximum, which is above the limits used here.
	uint32_t Number(const IniFile& Ini, const char* Key, uint32_t Default, uint32_t Limit)
	{
		const std::string* Text = Ini.Find("ZorASTool", Key);
		if (!Text || Text->empty())
			return Default;
		char* End = nullptr;
		unsigned long Value = std::strtoul(Text->c_str(), &End, 10);
		return *End == '\0' && Value <= Limit ? uint32_t(Value) : Default;
	}

	std::string BesideTool(const std::string& ToolFolder, const std::string& Path)
	{
		// An empty path stays empty, so an unset CAFile does not turn into the tool folder itself.
		return Path.empty() || Path[0] == '/' ? Path : JoinPath(ToolFolder, Path);
	}
}

ToolSettings ToolSettings::Load(const std::string& ToolFolder)
{
	IniFile Ini;
	Ini.Load(JoinPath(ToolFolder, "ZorASTool.ini"));
	ToolSettings Settings;
	Settings.ReportHost = Ini.Get("ZorASTool", "ReportHost");
	Settings.ReportPort = uint16_t(Number(Ini, "ReportPort", 443, 65535));
	Settings.CaFile = BesideTool(ToolFolder, Ini.Get("ZorASTool", "CAFile"));
	Settings.ConnectTimeoutMs = Number(Ini, "ConnectTimeout", Settings.ConnectTimeoutMs, 86400000);
	Settings.StallTimeoutSeconds = Number(Ini, "StallTimeout", Settings.StallTimeoutSeconds, 86400);
	// The default name becomes a path in the tool folder; RunProgram refuses a path that does not
	// begin with '/'.
	Settings.DiagnosticProgram = BesideTool(ToolFolder, Ini.Get("ZorASTool", "DiagnosticProgram", "DxDiag"));
	Settings.DiagnosticTimeoutMs = Number(Ini, "DiagnosticTimeout", Settings.DiagnosticTimeoutMs, 86400000);
	return Settings;
}
