// The whole tool in a test: its folder (with Registry.ini, ZorASTool.ini and Data/), a UI
// thread running the application with the recording front end, and the test report server.
#pragma once

#include "Platform/RecordingFrontEnd.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

class ReportToolRun : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// ZorASTool.ini for the server (ReportHost=localhost unless Host is given), the DxDiag
	// stand-in and short limits; Extra lines ("Key=Value\r\n") take the place of these.
	void WriteSettings(uint16_t Port, const std::string& Extra = "", const std::string& Host = "localhost");
	// Registry.ini naming these installs ("Zorvantha", "Test Zorvantha") and their folders.
	void WriteRegistry(const std::map<std::string, std::string>& Installs);
	// A client folder with Bin/crash.log, Version.ini and Files (relative "/" paths).
	std::string MakeInstall(const std::string& Name, const std::map<std::string, std::string>& Files = {});

	// Starts the tool on its UI thread and waits for the main dialog.
	void StartTool();
	void Press(int Command);
	void SystemCommand(int Command);
	// Waits until the report that started as the Count-th has hidden the progress window.
	bool WaitForReport(size_t Count = 1);
	// Waits until the running report's worker has ended (cancelled or done).
	bool WaitForWorker();
	// Presses "닫기" and waits for the tool to end.
	void Close();

	// The recorded lines after "modal 102" (the first press).
	std::vector<std::string> LinesAfterStart() const;
	// The texts of label 1000 or 1002 of the progress window, in order.
	std::vector<std::string> Texts(int Control) const;
	// The names of the files now in the report folder, and in its archive.
	std::set<std::string> ReportFiles() const;
	std::set<std::string> ArchiveNames() const;

	ReportTest::TempFolder Tool;
	std::string Reports;
	std::unique_ptr<RecordingFrontEnd> Front;
	std::thread Ui;
};
