// The diagnostic program: its argument, its limit and what it inherits.
#include "ReportToolFixture.h"
#include "ReportToolResources.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ReportTest;
using namespace std::chrono_literals;

namespace
{
	// Runs the whole report tool with small scripts as its diagnostic program and judges the run
	// by what it leaves behind: the script's process, DxInfo.txt and the files of the report
	// folder. Each test writes its settings before StartTool, presses IDOK, waits for the report
	// and closes the tool before it reads any result.
	void WriteProgram(const std::string& Path, const std::string& Text)
	{
		WriteFile(Path, Text);
		chmod(Path.c_str(), 0755);
	}
}

// Past its limit the program is ended and reaped: nothing writes DxInfo.txt while the report
// is zipped, and the report goes on.
TEST_F(ReportToolRun, DiagnosticProgramPastItsLimitIsEnded)
{
	// exec lets sleep take over the shell's process id, so diag.pid names the very process that
	// has to be ended.
	WriteProgram(Tool / "SlowDiag", "#!/bin/sh\necho $$ > '" + Tool / "diag.pid" + "'\nexec sleep 30\n");
	ReportServer Server("ok");
	WriteSettings(Server.Port(), "DiagnosticProgram=SlowDiag\r\nDiagnosticTimeout=300\r\n");
	StartTool();
	Press(IDOK);
	ASSERT_TRUE(WaitForReport());
	Close();

	const int Pid = std::atoi(ReadFile(Tool / "diag.pid").c_str());
	ASSERT_GT(Pid, 0);
	// Signal 0 sends nothing and only looks the process up. A zombie would still be found, so
	// ESRCH shows that it was reaped as well as ended.
	EXPECT_EQ(kill(Pid, 0), -1);
	EXPECT_EQ(errno, ESRCH);
	EXPECT_FALSE(Exists(Reports + "DxInfo.txt"));
	const std::vector<std::string> Lines = Front->Lines();
	EXPECT_EQ(std::count(Lines.begin(), Lines.end(), std::string("message ") + ReportTexts::Completed), 1);
}

TEST_F(ReportToolRun, DiagnosticProgramInheritsNoDescriptors)
{
	WriteProgram(Tool / "FdDiag",
		"#!" ZOR_PYTHON "\n"
		"import os, sys\n"
		"fds = sorted(int(f) for f in os.listdir('/proc/self/fd'))\n"
		"with open(sys.argv[1], 'w') as out:\n"
		"    for fd in fds:\n"
		"        try:\n"
		"            out.write('%d %s\\n' % (fd, os.readlink('/proc/self/fd/%d' % fd)))\n"
		"        except OSError:\n"
		"            pass\n");
	WriteFile(Tool / "marker", "open in the tool");
	const int Marker = open((Tool / "marker").c_str(), O_RDONLY); // inheritable
	ASSERT_GE(Marker, 0);
	WriteSettings(ClosedPort(), "DiagnosticProgram=" + Tool / "FdDiag" + "\r\n");
	StartTool();
	Press(IDOK);
	const bool Finished = WaitForReport();
	Close();
	// Closed ahead of the assertion, which leaves the test at once when it fails.
	close(Marker);
	ASSERT_TRUE(Finished);

	const std::string Listing = ReadFile(Reports + "DxInfo.txt");
	// The script sorts by number, so the three standard streams stand together in the listing.
	EXPECT_NE(Listing.find("0 /dev/null\n1 /dev/null\n2 /dev/null\n"), std::string::npos) << Listing;
	EXPECT_EQ(Listing.find("marker"), std::string::npos) << Listing;
	EXPECT_EQ(Listing.find("socket:"), std::string::npos) << Listing;
}

TEST_F(ReportToolRun, MissingDiagnosticProgramDoesNotStopTheReport)
{
	WriteSettings(ClosedPort(), "DiagnosticProgram=/nonexistent/DxDiag\r\n");
	StartTool();
	Press(IDOK);
	ASSERT_TRUE(WaitForReport());
	Close();
	EXPECT_EQ(ReportFiles(), (std::set<std::string>{"Report.zip"}));
}
