/*
 * Runs the whole tool inside the test process, with its folder moved to a temporary one and its
 * windows replaced by recorded lines. The application lives on the Ui thread; the test thread
 * steers it by posting commands to the UI queue and learns of progress by waiting for recorded
 * lines. StartTool must come before commands, and WaitForReport before Close. TearDown ends the
 * thread first and only then resets the global state it uses.
 */
#include "ReportToolFixture.h"

#include "Platform/DialogTemplate.h"
#include "Platform/FilePaths.h"
#include "Platform/FrontEnd.h"
#include "Platform/UiQueue.h"
#include "ReportProgressDialog.h"
#include "ReportToolApp.h"
#include "ReportWorker.h"

#include <algorithm>
#include <filesystem>

using namespace ReportTest;
using namespace std::chrono_literals;

void ReportToolRun::SetUp()
{
	SetExecutableFolderForTesting(Tool.Path());
	Reports = Tool / "Reports/";
	Front = std::make_unique<RecordingFrontEnd>();
	SetFrontEnd(Front.get());
}

void ReportToolRun::TearDown()
{
	// Still joinable when a test stopped before Close, for example at a failed assertion.
	// Destroying a running std::thread would end the whole test program.
	if (Ui.joinable())
	{
		Press(IDCANCEL);
		Ui.join();
	}
	ResetReportContext();
	ResetReportDialogs();
	// Unhooked while Front still exists; the next SetUp replaces Front and so destroys this
	// recorder.
	SetFrontEnd(nullptr);
	SetExecutableFolderForTesting("");
}

void ReportToolRun::WriteSettings(uint16_t Port, const std::string& Extra, const std::string& Host)
{
	// The first value of a key counts: Extra goes first.
	WriteFile(Tool / "ZorASTool.ini",
		"[ZorASTool]\r\n" + Extra + "ReportHost=" + Host + "\r\nReportPort=" + std::to_string(Port)
			+ "\r\nCAFile=" + CertificateAuthority()
			+ "\r\nDiagnosticProgram=" ZOR_DXDIAG_PROGRAM
			  "\r\nDiagnosticTimeout=10000\r\nConnectTimeout=5000\r\nStallTimeout=20\r\n");
}

void ReportToolRun::WriteRegistry(const std::map<std::string, std::string>& Installs)
{
	std::string Text;
	for (const auto& [Key, Folder] : Installs)
		Text += "[HKEY_LOCAL_MACHINE\\Software\\Bervold Entertainment\\" + Key + "]\nDirectory=" + Folder + "\n";
	// Replaces the whole file: an install left out of the map is no longer registered.
	WriteFile(Tool / "Registry.ini", Text);
}

std::string ReportToolRun::MakeInstall(const std::string& Name, const std::map<std::string, std::string>& Files)
{
	const std::string Folder = Tool / ("Installs/" + Name);
	WriteFile(Folder + "/Bin/crash.log", Name + " crashed\r\n");
	WriteFile(Folder + "/Version.ini", "[ZorvanthaVersion]\r\nVersion=" + Name + "\r\n");
	// Written last, so an entry for Bin/crash.log or Version.ini replaces the default text.
	for (const auto& [Path, Bytes] : Files)
		WriteFile(Folder + "/" + Path, Bytes);
	return Folder;
}

void ReportToolRun::StartTool()
{
	Ui = std::thread([] {
		ReportToolApp App;
		App.InitInstance();
	});
	// A failure here ends only StartTool, not the test that called it.
	ASSERT_TRUE(Front->WaitForLine("modal 102", 10s));
}

void ReportToolRun::Press(int Command)
{
	GUiQueue().Post({UiCommand::Command, Command});
}

void ReportToolRun::SystemCommand(int Command)
{
	GUiQueue().Post({UiCommand::SysCommand, Command});
}

bool ReportToolRun::WaitForReport(size_t Count)
{
	// Closing the tool records "hide 129" as well, so this tells about a report only when called
	// before Close.
	return Front->WaitForLine("hide 129", 60s, Count);
}

bool ReportToolRun::WaitForWorker()
{
	// Without a DoneEvent this returns false at once instead of waiting.
	return GetReportContext().DoneEvent && GetReportContext().DoneEvent->WaitFor(60s);
}

void ReportToolRun::Close()
{
	Press(IDCANCEL);
	// The 2 is IDCANCEL. If the line doesn't come, the assertion returns before the join and
	// TearDown deals with the thread.
	ASSERT_TRUE(Front->WaitForLine("end 102 2", 60s));
	Ui.join();
}

std::vector<std::string> ReportToolRun::LinesAfterStart() const
{
	std::vector<std::string> Lines = Front->Lines();
	auto Modal = std::find(Lines.begin(), Lines.end(), "modal 102");
	return Modal == Lines.end() ? std::vector<std::string>() : std::vector<std::string>(Modal + 1, Lines.end());
}

std::vector<std::string> ReportToolRun::Texts(int Control) const
{
	// The space at the end closes the control number and lets a cleared label count: "text 129
	// 1002 " gives an empty string.
	const std::string Prefix = "text 129 " + std::to_string(Control) + " ";
	std::vector<std::string> Out;
	for (const std::string& Line : Front->Lines())
		if (Line.rfind(Prefix, 0) == 0)
			Out.push_back(Line.substr(Prefix.size()));
	return Out;
}

std::set<std::string> ReportToolRun::ReportFiles() const
{
	std::set<std::string> Names;
	std::error_code Error;
	// With the error code, a folder that doesn't exist gives an empty set instead of an exception.
	for (const auto& Entry : std::filesystem::directory_iterator(Reports, Error))
		Names.insert(Entry.path().filename().string());
	return Names;
}

std::set<std::string> ReportToolRun::ArchiveNames() const
{
	std::set<std::string> Names;
	// An entry such as "DxInfo.txt", a tab and its figures is cut at the first tab.
	for (const std::string& Entry : ZipEntries(Reports + "Report.zip"))
		Names.insert(Entry.substr(0, Entry.find('\t')));
	return Names;
}
