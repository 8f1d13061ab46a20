// Report.zip, read back by unzip and by Python's zipfile.
#include "DirectoryScanner.h"
#include "Platform/FilePaths.h"
#include "ReportArchive.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <unistd.h>

using namespace ReportTest;

namespace
{
	// Fills a report folder, calls ZipReportFolder and compares the entries read back from
	// Report.zip with the files put in. The fixture points the program's executable folder at a
	// temporary one, which must happen before the archive is made, and takes the setting back
	// afterwards. ScanOrder gives the order in which entries are expected, and Line writes an
	// expected entry in the form ZipEntries returns.
	class ReportArchive : public ::testing::Test
	{
	protected:
		void UseToolFolder(const std::string& Folder)
		{
			SetExecutableFolderForTesting(Folder);
			Reports = Folder + "Reports/";
			std::filesystem::create_directories(Reports);
		}
		void SetUp() override { UseToolFolder(Tool.Path()); }
		void TearDown() override { SetExecutableFolderForTesting(""); }

		std::string Line(const std::string& Name, const std::string& Bytes) const
		{
			// Name, method, size and checksum with tabs between; 8 is the zip method number for
			// deflate, expected even for an empty file.
			return Name + "\t8\t" + std::to_string(Bytes.size()) + "\t" + std::to_string(CrcOf(Bytes));
		}

		std::vector<std::string> ScanOrder() const
		{
			DirectoryScanner Scanner;
			Scanner.Scan(Reports, true);
			std::vector<std::string> Files;
			Scanner.CollectFiles(Files);
			return Files;
		}

		TempFolder Tool;
		std::string Reports;
	};
}

TEST_F(ReportArchive, EveryFileDeflatedInScanOrder)
{
	const std::map<std::string, std::string> Files = {
		{"DxInfo.txt", std::string(3000, 'a') + "Operating System\r\n"},
		{"crash_release.log", NoiseBytes(5000, 2)},
		{"block.bin", NoiseBytes(4096, 3)},
		{"empty.txt", ""},
		{"sub\\inner.txt", "inner"},
	};
	for (const auto& [Name, Bytes] : Files)
		WriteFile(JoinPath(Reports, Name), Bytes);
	// Taken before the archive exists, as Report.zip would otherwise be in the list.
	const std::vector<std::string> Order = ScanOrder();

	ZipReportFolder();

	// Qualified because the fixture inherits a private Run from ::testing::Test, which an
	// unqualified name would find first.
	EXPECT_EQ(ReportTest::Run({"/usr/bin/unzip", "-tq", Reports + "Report.zip"}).ExitCode, 0);
	std::vector<std::string> Expected;
	for (const std::string& Name : Order)
	{
		std::string Entry = Name;
		std::replace(Entry.begin(), Entry.end(), '\\', '/');
		Expected.push_back(Line(Entry, Files.at(Name)));
	}
	bool Valid = false;
	EXPECT_EQ(ZipEntries(Reports + "Report.zip", &Valid), Expected);
	EXPECT_TRUE(Valid);
}

TEST_F(ReportArchive, EmptyFolderGivesAnArchiveWithoutEntries)
{
	ZipReportFolder();
	ASSERT_TRUE(Exists(Reports + "Report.zip"));
	bool Valid = false;
	EXPECT_TRUE(ZipEntries(Reports + "Report.zip", &Valid).empty());
	EXPECT_TRUE(Valid);
}

// The folder lies so deep that a file with a long name is listed but cannot be opened: it
// adds no entry, and the files after it still go in.
TEST_F(ReportArchive, UnopenableFileIsLeftOutAndLaterFilesGoIn)
{
	std::string Deep = Tool.Path();
	// From a tool folder of 20 characters, 19 steps of 201 give 3839. "Reports/" and a
	// 255-character name bring that to 4102, past Linux's path limit of 4096, while short names
	// still fit.
	while (Deep.size() < 3700)
		Deep += std::string(200, 'd') + "/";
	UseToolFolder(Deep);
	const std::string LongName(255, 'L');
	// The file is made relative to an open folder, because its full path is too long for open.
	int Folder = open(Reports.c_str(), O_RDONLY | O_DIRECTORY);
	ASSERT_GE(Folder, 0);
	int File = openat(Folder, LongName.c_str(), O_WRONLY | O_CREAT, 0644);
	ASSERT_GE(File, 0);
	ASSERT_EQ(write(File, "x", 1), 1);
	close(File);
	close(Folder);

	std::vector<std::string> Readable;
	// Listing order is up to the file system, so files are added, at least three, until one is
	// listed after the long name.
	for (int I = 0; I < 40; I++)
	{
		Readable.push_back("f" + std::to_string(I));
		WriteFile(Reports + Readable.back(), Readable.back());
		const std::vector<std::string> Order = ScanOrder();
		if (I >= 2 && Order.back() != LongName)
			break;
	}
	ASSERT_NE(ScanOrder().back(), LongName);

	ZipReportFolder();

	std::vector<std::string> Names;
	for (const std::string& Entry : ZipEntries(Reports + "Report.zip"))
		Names.push_back(Entry.substr(0, Entry.find('\t')));
	std::sort(Names.begin(), Names.end());
	std::sort(Readable.begin(), Readable.end());
	// Exactly the short names: the long one is missing, and none after it was lost.
	EXPECT_EQ(Names, Readable);
}
