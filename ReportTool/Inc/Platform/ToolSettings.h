// The deployment settings of the tool, from "ZorASTool.ini" beside it (section [ZorASTool]):
//   ReportHost=         the report server (none built in: no host, no upload)
//   ReportPort=443
//   CAFile=             the certificate authorities that the server is checked against
//                       (default: the system's)
//   ConnectTimeout=30000   ms to make the connection
//   StallTimeout=60        s of an upload without progress before it is ended
//   DiagnosticProgram=DxDiag  the diagnostic program, beside the tool unless absolute
//   DiagnosticTimeout=60000   ms the diagnostic program may run
// Relative paths are taken from the tool's folder; nothing is looked up in PATH.
#pragma once

#include <cstdint>
#include <string>

struct ToolSettings
{
	std::string ReportHost;
	uint16_t ReportPort = 443;
	std::string CaFile;
	uint32_t ConnectTimeoutMs = 30000;
	uint32_t StallTimeoutSeconds = 60;
	std::string DiagnosticProgram;
	uint32_t DiagnosticTimeoutMs = 60000;

	// Reads the ini in ToolFolder (defaults for what is missing).
	static ToolSettings Load(const std::string& ToolFolder);
};
