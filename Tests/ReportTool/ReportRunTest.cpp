// Whole reports through the dialogs: what the user sees, what goes into the archive and when
// the completion message comes.
#include "Platform/DialogTemplate.h"
#include "Platform/FrontEnd.h"
#include "ReportToolApp.h"
#include "ReportToolFixture.h"
#include "ReportToolResources.h"

#include <unistd.h>

using namespace ReportTest;
using namespace std::chrono_literals;

namespace
{
	// The recorder writes a message box as "message " and its text, so this is the line to look
	// for when the completion message is expected.
	const std::string Completed = std::string("message ") + ReportTexts::Completed;
}

TEST_F(ReportToolRun, ReportShowsEachStepThenTheMessage)
{
	ReportServer Server("ok");
	WriteSettings(Server.Port());
	StartTool();
	// StartTool has returned only after "modal 102" was recorded, so the start-up lines are
	// complete here and nothing has been pressed yet.
	EXPECT_EQ(Front->Lines(),
		(std::vector<std::string>{"create 102", "menu 102 0 ", "menu 102 16 ZorASTool 정보(&A)...", "icon 102 131 big",
			"icon 102 131 small", "show 102", "modal 102"}));
	Press(IDOK);
	ASSERT_TRUE(WaitForReport());
	Close();

	// The whole sequence is compared, so an added, lost or swapped line fails. It is read after
	// Close has joined the UI thread, when the tool can add nothing more.
	EXPECT_EQ(LinesAfterStart(),
		(std::vector<std::string>{
			"enable 102 1 0",
			"create 129",
			"show 129",
			"enable 102 1 0",
			"text 129 1000 충돌 로그 복사중...",
			"text 129 1002 ",
			"text 129 1000 DirectX 체크중...",
			"text 129 1002 ",
			"text 129 1000 클라이언트 버젼 체크중...",
			"text 129 1000 리포트 압축중...",
			"text 129 1002 ",
			"text 129 1000 리포트 전송중...",
			"text 129 1002 ",
			"text 129 1000 완료",
			"text 129 1002 ",
			Completed,
			"enable 102 1 1",
			"hide 129",
			"text 129 1000 중단중..",
			"text 129 1002 ",
			"hide 129",
			"end 102 2",
		}));
	// Neither client is installed: the archive holds what the diagnostic program wrote.
	EXPECT_EQ(ArchiveNames(), (std::set<std::string>{"DxInfo.txt"}));
	EXPECT_NE(ReadFile(Reports + "DxInfo.txt").find("Operating System: "), std::string::npos);
	const std::string Archive = ReadFile(Reports + "Report.zip");
	// The request body is the archive plus 168 bytes around it. The next check finds the archive
	// in one piece, so a change to what surrounds it changes only this number.
	EXPECT_EQ(Server.Body().size(), Archive.size() + 168);
	EXPECT_NE(Server.Body().find(Archive), std::string::npos);
}

TEST_F(ReportToolRun, InstallsAndTheirLists)
{
	// These are 10 and 13 bytes long, the sizes given in the list below. The list gives
	// changed.dll the checksum 1, so its entry and the file disagree there although the sizes
	// match.
	const std::string Same = "same bytes", Changed = "changed bytes";
	// A list naming a file as shipped, one that differs on disk and one that is missing.
	const std::string List = "VERSION: 10\r\nCOUNT: 3\r\nBin\\same.dll:" + std::to_string(CrcOf(Same))
		+ ":1:0:0:10:0:0\r\nBin\\changed.dll:1:1:0:0:13:0:0\r\nBin\\missing.dll:2:1:0:0:7:0:0\r\n";
	struct Case
	{
		const char* What;
		std::vector<std::string> Installs; // registry keys
		// Maps a file name under Data/ to its text. The list with VERSION: 9 has to give the same
		// archive as having no list at all.
		std::map<std::string, std::string> Lists;
		// The exact set of names in Report.zip: an extra file fails the case just as a lost one
		// does.
		std::set<std::string> Archive;
	} Cases[] = {
		{"none", {}, {}, {"DxInfo.txt"}},
		{"release, no list", {"Zorvantha"}, {}, {"DxInfo.txt", "crash_release.log", "version_release.ini"}},
		{"release, rejected list", {"Zorvantha"}, {{"release_filez.txt", "VERSION: 9\r\nCOUNT: 0\r\n"}},
			{"DxInfo.txt", "crash_release.log", "version_release.ini"}},
		{"test", {"Test Zorvantha"}, {{"test_filez.txt", List}},
			{"DxInfo.txt", "crash_test.log", "version_test.ini", "diff_test.txt"}},
		{"both", {"Zorvantha", "Test Zorvantha"}, {{"test_filez.txt", List}, {"release_filez.txt", List}},
			{"DxInfo.txt", "crash_test.log", "version_test.ini", "diff_test.txt", "crash_release.log",
				"version_release.ini", "diff_release.txt"}},
	};
	for (const Case& C : Cases)
	{
		SCOPED_TRACE(C.What);
		// Gives each case a new front end and cleared report state. Tool is a member and stays, so
		// Data/ keeps the lists of earlier cases: a case that needs a client without a list must
		// come before those that write one for it.
		TearDown();
		SetUp();
		std::map<std::string, std::string> Registry;
		for (const std::string& Key : C.Installs)
			Registry[Key] = MakeInstall(Key, {{"Bin/same.dll", Same}, {"Bin/changed.dll", Changed}});
		// Written for each case, even with no installs, because the file replaces the registry of
		// the case before.
		WriteRegistry(Registry);
		for (const auto& [Name, Text] : C.Lists)
			WriteFile(Tool / ("Data/" + Name), Text);
		ReportServer Server("ok");
		WriteSettings(Server.Port());
		StartTool();
		Press(IDOK);
		ASSERT_TRUE(WaitForReport());
		Close();

		EXPECT_EQ(ArchiveNames(), C.Archive);
		for (const char* Diff : {"diff_test.txt", "diff_release.txt"})
			if (C.Archive.count(Diff))
			{
				const std::string Text = ReadFile(Reports + Diff);
				// same.dll matches its entry and gets no record, which leaves two of the three
				// listed files. The prefix is nine characters and the line end, 11 in all.
				EXPECT_EQ(Text.substr(0, 11), "#COUNT: 2\r\n") << Text;
				// Left is the list's entry and Right what was found on disk: the real checksum and
				// the size 13. The match stops there, leaving the last two fields of Right open.
				EXPECT_NE(Text.find("#Left : Bin\\changed.dll:1:1:0:0:13:0:0\r\n#Right: Bin\\changed.dll:"
									""
							  + std::to_string(CrcOf(Changed)) + ":1:0:0:13:"),
					std::string::npos)
					<< Text;
				// A file that isn't on disk has an empty Right side, and a blank line closes the
				// record.
				EXPECT_NE(Text.find("#Left : Bin\\missing.dll:2:1:0:0:7:0:0\r\n#Right: \r\n\r\n"), std::string::npos)
					<< Text;
			}
		// Each file of a listed install shows in the detail line, while it is read and compared.
		const std::vector<std::string> Details = Texts(1002);
		const bool Scanned = std::count(Details.begin(), Details.end(), "Bin\\changed.dll") > 0;
		// The sum is taken before the comparison: "both" gives 1 + 1 > 0, true, while the rejected
		// list gives 0 > 0, so its install must not be scanned.
		EXPECT_EQ(Scanned, C.Archive.count("diff_test.txt") + C.Archive.count("diff_release.txt") > 0);
	}
}

// A client registered without a folder is not installed: nothing comes from the current folder.
TEST_F(ReportToolRun, InstallWithAnEmptyFolderIsSkipped)
{
	// Bait: with an empty folder, "Bin/crash.log" and "Version.ini" would be looked up relative to
	// the current folder, which is made this one below.
	WriteFile(Tool / "Bin/crash.log", "not a client's");
	WriteFile(Tool / "Version.ini", "not a client's");
	char Previous[4096];
	ASSERT_NE(getcwd(Previous, sizeof(Previous)), nullptr);
	ASSERT_EQ(chdir(Tool.Path().c_str()), 0);
	WriteRegistry({{"Zorvantha", ""}, {"Test Zorvantha", ""}});
	// The upload isn't tested here; a report whose server can't be reached still runs to its end.
	WriteSettings(ClosedPort());
	StartTool();
	Press(IDOK);
	const bool Finished = WaitForReport();
	Close();
	// The current folder belongs to the whole process, so it is put back before the assertion on
	// Finished, which would leave the test early.
	EXPECT_EQ(chdir(Previous), 0);
	ASSERT_TRUE(Finished);
	// Looks at the folder and not just the archive, so a file that was copied but not packed would
	// show as well.
	EXPECT_EQ(ReportFiles(), (std::set<std::string>{"DxInfo.txt", "Report.zip"}));
}

TEST_F(ReportToolRun, MessageOnlyAfterA2xxAnswer)
{
	struct Case
	{
		const char* What;
		const char* Mode; // "" : no server
		const char* Host;
		bool Message;
	} Cases[] = {
		{"200", "ok", "localhost", true},
		{"500", "error", "localhost", false},
		{"no server", "", "localhost", false},
		{"no host set", "ok", "", false},
		{"short answer", "short-body", "localhost", false},
	};
	for (const Case& C : Cases)
	{
		SCOPED_TRACE(C.What);
		TearDown();
		SetUp();
		std::unique_ptr<ReportServer> Server;
		if (*C.Mode)
			Server = std::make_unique<ReportServer>(C.Mode);
		// An empty Host writes a "ReportHost=" line without a value, which is the "no host set"
		// case.
		WriteSettings(Server ? Server->Port() : ClosedPort(), "", C.Host);
		StartTool();
		Press(IDOK);
		ASSERT_TRUE(WaitForReport());
		Close();
		const std::vector<std::string> Lines = Front->Lines();
		EXPECT_EQ(std::count(Lines.begin(), Lines.end(), Completed), C.Message ? 1 : 0);
		// Closing the tool writes one more text to this label, so the report's own last text is
		// the one before it. It is the same whether or not the upload worked.
		EXPECT_EQ(Texts(1000).end()[-2], "완료");
		// The start button must come back exactly once, after a failed upload too, or no further
		// report could be started.
		EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "enable 102 1 1"), 1);
	}
}

// Start is ignored while a report runs; the next report begins with an emptied folder.
TEST_F(ReportToolRun, SecondReportStartsEmptied)
{
	WriteRegistry({{"Zorvantha", MakeInstall("Zorvantha")}});
	ReportServer Server("ok");
	WriteSettings(Server.Port());
	StartTool();
	Press(IDOK);
	// Posted straight after the first press. If it started a report, the counts of "show 129" and
	// of requests at the end would be one too high.
	Press(IDOK);
	ASSERT_TRUE(WaitForReport());
	EXPECT_EQ(ArchiveNames(), (std::set<std::string>{"DxInfo.txt", "crash_release.log", "version_release.ini"}));

	// The second report has no installs, so client files in its archive could only be left over
	// from the first.
	WriteRegistry({});
	Press(IDOK);
	// The first report's "hide 129" is already recorded, so the wait has to ask for the second
	// one.
	ASSERT_TRUE(WaitForReport(2));
	Close();
	EXPECT_EQ(ArchiveNames(), (std::set<std::string>{"DxInfo.txt"}));
	EXPECT_EQ(ReportFiles(), (std::set<std::string>{"DxInfo.txt", "Report.zip"}));
	const std::vector<std::string> Lines = Front->Lines();
	EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "show 129"), 2);
	EXPECT_FALSE(Server.Head(2).empty());
	// Head gives "" for a request that was never recorded: two reports, two requests.
	EXPECT_TRUE(Server.Head(3).empty());
}

TEST_F(ReportToolRun, AboutBoxFromTheSystemMenu)
{
	StartTool();
	// Commands go to the innermost modal dialog, so each waits for the about box to close.
	SystemCommand(IDM_ABOUTBOX);
	ASSERT_TRUE(Front->WaitForLine("end 100 1", 10s));
	// The low four bits of a system command don't count: 31 & 0xFFF0 is 16, the about item's
	// number, so the box opens again.
	SystemCommand(31);
	ASSERT_TRUE(Front->WaitForLine("end 100 1", 10s, 2));
	// 32 & 0xFFF0 stays 32, which isn't the about item, so "modal 100" is still counted twice
	// below.
	SystemCommand(32);
	SystemCommand(SC_CLOSE);
	ASSERT_TRUE(Front->WaitForLine("end 102 2", 10s));
	// SC_CLOSE has already ended the tool. Close would press cancel again, so the thread is only
	// joined.
	Ui.join();
	const std::vector<std::string> Lines = LinesAfterStart();
	EXPECT_EQ(std::count(Lines.begin(), Lines.end(), "modal 100"), 2);
	EXPECT_EQ(AboutDialogTemplate().Caption, "ZorASTool 정보");
}

TEST_F(ReportToolRun, SocketStartupFailureEndsTheProgram)
{
	ReportToolApp App;
	// Replaces the socket start-up with one that fails. InitInstance then returns on the test's
	// own thread, before any dialog is created, so the message is the only line.
	App.StartSockets = [] { return false; };
	EXPECT_FALSE(App.InitInstance());
	EXPECT_EQ(Front->Lines(), (std::vector<std::string>{"message Windows 소켓 초기화에 실패하였습니다."}));
}
