// What the report tool's tests share: temporary folders, files, programs run with an
// argument vector, the test report server and the tool's folder with its ini files.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ReportTest
{
	// A folder under $TMPDIR (or /tmp) for one test, removed with its contents.
	class TempFolder
	{
	public:
		TempFolder();
		~TempFolder();
		TempFolder(const TempFolder&) = delete;
		TempFolder& operator=(const TempFolder&) = delete;
		// The folder with a trailing "/".
		const std::string& Path() const { return Root; }
		std::string operator/(const std::string& Relative) const { return Root + Relative; }

	private:
		std::string Root;
	};

	// Writes Bytes to Path, making its folders.
	void WriteFile(const std::string& Path, const std::string& Bytes);
	std::string ReadFile(const std::string& Path);
	bool Exists(const std::string& Path);
	uint32_t CrcOf(const std::string& Bytes);
	// Deterministic bytes that deflate poorly.
	std::string NoiseBytes(size_t Count, uint32_t Seed);

	struct ProgramResult
	{
		int ExitCode = -1;
		std::string Output;
	};
	// Runs Argv[0] (no shell) and collects its standard output.
	ProgramResult Run(const std::vector<std::string>& Argv);

	// "<name>\t<method>\t<size>\t<crc>" per entry, from Python's zipfile; empty on failure.
	std::vector<std::string> ZipEntries(const std::string& Archive, bool* Valid = nullptr);

	// The test report server, started with an argument vector on an ephemeral port and
	// ended by its pid.
	class ReportServer
	{
	public:
		// Certificate: "localhost", "othername" or "untrusted".
		explicit ReportServer(const std::string& Mode, const std::string& Certificate = "localhost",
			const std::vector<std::string>& Extra = {});
		~ReportServer();
		ReportServer(const ReportServer&) = delete;
		ReportServer& operator=(const ReportServer&) = delete;

		uint16_t Port() const { return ListenPort; }
		// Waits until the head of the first request has been recorded.
		bool WaitForRequest(std::chrono::milliseconds Limit) const;
		// The head and body of request Number (from 1), "" when it was not recorded.
		std::string Head(int Number = 1) const;
		std::string Body(int Number = 1) const;

	private:
		TempFolder Records;
		pid_t Pid = -1;
		uint16_t ListenPort = 0;
	};

	std::string CertificateAuthority();
	// A port on 127.0.0.1 that nothing listens on.
	uint16_t ClosedPort();
}
