// "닫기": before a report, at each of the worker's checks, at a chosen file and in a stalled
// upload. The worker ends at the next check and the program closes; it never hangs.
#include "DirectoryScanner.h"
#include "Platform/DialogTemplate.h"
#include "ReportToolFixture.h"
#include "ReportToolResources.h"
#include "ReportWorker.h"

using namespace ReportTest;
using namespace std::chrono_literals;

namespace
{
	// Sets the report's cancel event (the first thing "닫기" does) when a line is recorded
	// for the Nth time.
	std::function<void(const std::string&)> CancelAt(const std::string& Trigger, int Nth = 1)
	{
		auto Seen = std::make_shared<int>(0);
		return [=](const std::string& Line) {
			if (Line == Trigger && ++*Seen == Nth)
				GetReportContext().CancelEvent->Set();
		};
	}
}

TEST_F(ReportToolRun, CloseBeforeAnyReportEndsAtOnce)
{
	StartTool();
	Close();
	EXPECT_EQ(LinesAfterStart(), (std::vector<std::string>{"create 129", "hide 129", "end 102 2"}));
	EXPECT_FALSE(Exists(Reports));
}

TEST_F(ReportToolRun, CancelAtEachCheck)
{
	struct Case
	{
		const char* Trigger;
		int Nth;
		std::set<std::string> Files;
		const char* LastStatus; // of the worker
	} Cases[] = {
		{"enable 102 1 0", 2, {}, ""},
		{"text 129 1000 충돌 로그 복사중...", 1, {"crash_release.log"}, "충돌 로그 복사중..."},
		{"text 129 1000 DirectX 체크중...", 1, {"crash_release.log", "DxInfo.txt"}, "DirectX 체크중..."},
		{"text 129 1000 클라이언트 버젼 체크중...", 1, {"crash_release.log", "DxInfo.txt", "version_release.ini"},
			"클라이언트 버젼 체크중..."},
		{"text 129 1000 리포트 압축중...", 1, {"crash_release.log", "DxInfo.txt", "version_release.ini", "Report.zip"},
			"리포트 압축중..."},
		{"text 129 1000 리포트 전송중...", 1, {"crash_release.log", "DxInfo.txt", "version_release.ini", "Report.zip"},
			"완료"},
	};
	for (const Case& C : Cases)
	{
		SCOPED_TRACE(C.Trigger);
		TearDown();
		SetUp();
		WriteRegistry({{"Zorvantha", MakeInstall("Zorvantha")}});
		ReportServer Server("ok");
		WriteSettings(Server.Port());
		Front->OnLine = CancelAt(C.Trigger, C.Nth);
		StartTool();
		Press(IDOK);
		ASSERT_TRUE(Front->WaitForLine(C.Trigger, 30s, C.Nth));
		ASSERT_TRUE(WaitForWorker());
		Close();

		EXPECT_EQ(ReportFiles(), C.Files);
		std::vector<std::string> Statuses = Texts(1000);
		ASSERT_FALSE(Statuses.empty());
		EXPECT_EQ(Statuses.back(), "중단중..");
		Statuses.pop_back();
		EXPECT_EQ(Statuses.empty() ? "" : Statuses.back(), C.LastStatus);
		const std::vector<std::string> Lines = Front->Lines();
		EXPECT_EQ(std::count(Lines.begin(), Lines.end(), std::string("message ") + ReportTexts::Completed), 0);
		if (std::string(C.LastStatus) == "리포트 압축중...")
		{
			EXPECT_TRUE(Server.Head().empty());
		}
	}
}

TEST_F(ReportToolRun, CancelAtAChosenFile)
{
	std::map<std::string, std::string> Files;
	std::string List = "VERSION: 10\r\nCOUNT: 6\r\n";
	for (int I = 0; I < 6; I++)
	{
		Files["Bin/f" + std::to_string(I) + ".dat"] = "file " + std::to_string(I);
		List += "Bin\\f" + std::to_string(I) + ".dat:1:1:0:0:6:0:0\r\n";
	}
	const std::string Install = MakeInstall("Zorvantha", Files);
	WriteRegistry({{"Zorvantha", Install}});
	WriteFile(Tool / "Data/release_filez.txt", List);
	ReportServer Server("ok");
	WriteSettings(Server.Port());
	DirectoryScanner Scanner;
	Scanner.Scan(Install, true);
	std::vector<std::string> Order;
	Scanner.CollectFiles(Order);
	ASSERT_EQ(Order.size(), 8u);

	Front->OnLine = CancelAt("text 129 1002 " + Order[2]);
	StartTool();
	Press(IDOK);
	ASSERT_TRUE(Front->WaitForLine("text 129 1002 " + Order[2], 30s));
	ASSERT_TRUE(WaitForWorker());
	Close();

	// The name after the chosen one is shown as the sink notices the cancel; nothing is
	// compared or written, and the worker stops at its next check.
	std::vector<std::string> Details = Texts(1002);
	auto First = std::find(Details.begin(), Details.end(), Order[0]);
	ASSERT_NE(First, Details.end());
	EXPECT_EQ(std::vector<std::string>(First, Details.end()),
		(std::vector<std::string>{Order[0], Order[1], Order[2], Order[3], ""}));
	EXPECT_EQ(ReportFiles(), (std::set<std::string>{"crash_release.log", "DxInfo.txt", "version_release.ini"}));
}

TEST_F(ReportToolRun, CloseEndsAStalledUpload)
{
	ReportServer Server("stall");
	WriteSettings(Server.Port(), "StallTimeout=600\r\n");
	StartTool();
	Press(IDOK);
	ASSERT_TRUE(Server.WaitForRequest(30s));
	Press(IDCANCEL);
	ASSERT_TRUE(Front->WaitForLine("end 102 2", 60s));
	Ui.join();
	const std::vector<std::string> Lines = Front->Lines();
	EXPECT_EQ(std::count(Lines.begin(), Lines.end(), std::string("message ") + ReportTexts::Completed), 0);
}
