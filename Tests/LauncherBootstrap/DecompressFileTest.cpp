/*
 * Checks which input DecompressFile accepts, which source and target names it refuses, and what it
 * leaves on disk. The fixture writes one large original into a temporary folder; the tests
 * compress it in various forms and unpack it through Run, which also watches for descriptors left
 * open. A failure is told by the return value and by a fixed text in Reason, and the tests compare
 * both.
 */
#include "BootstrapFixture.h"
#include "GzipFileCodec.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

namespace
{
	constexpr const char* CorruptText = "problem while unzipping file";

	// The count includes "." and ".." and the descriptor of the listing itself. These are the same
	// in each call, so two counts can be compared, but one alone is too high.
	int OpenDescriptorCount()
	{
		int Count = 0;
		if (DIR* Fds = opendir("/proc/self/fd"))
		{
			while (readdir(Fds))
				Count++;
			closedir(Fds);
		}
		return Count;
	}

	class DecompressFile : public ::testing::Test
	{
	protected:
		FTempFolder Folder;
		// Several output chunks of text and a stretch that does not compress.
		std::string Original;

		// The text lines make 528,890 bytes and the generator adds 100,000 more. Its seed is
		// fixed, so the data is the same in each run, and the unsigned arithmetic may wrap.
		void SetUp() override
		{
			for (int i = 0; i < 20000; i++)
				Original += "line " + std::to_string(i) + " of the launcher\n";
			uint32_t Seed = 12345;
			for (int i = 0; i < 100000; i++)
				Original += (char)((Seed = Seed * 1103515245 + 12345) >> 24);
			WriteFile(Folder / "original", Original);
		}

		// Decompresses Source into Target, checking that no descriptor stays open.
		bool Run(const std::string& Source, const std::string& Target, std::string& Reason)
		{
			const int Before = OpenDescriptorCount();
			// The leading :: is needed because inside the fixture the plain name means the class
			// and not the function.
			const bool bDone = ::DecompressFile(GzipFileCodec(Source), Target, Reason);
			EXPECT_EQ(OpenDescriptorCount(), Before);
			EXPECT_LE(Reason.size(), MaxReasonLength);
			return bDone;
		}
	};
}

TEST_F(DecompressFile, OnlyWholeGzipStreamsAreAccepted)
{
	struct FCase
	{
		const char* Form;
		bool bAccepted;
	};
	// Several gzip members in a row are accepted as one stream, but other bytes after the last
	// member are not. Zlib, raw deflate and zip data are refused although their compression is
	// related.
	const FCase Cases[] = {
		{"gzip", true},
		{"gzip-two-members", true},
		{"bad-crc", false},
		{"bad-length", false},
		{"truncated", false},
		{"trailing-garbage", false},
		{"zlib", false},
		{"raw", false},
		{"plain", false},
		{"zip-stored", false},
		{"zip-deflated", false},
		{"empty", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Form);
		const std::string Source = Folder / (std::string(Case.Form) + ".in");
		const std::string Target = Source + ".uz";
		MakeCompressed(Case.Form, Folder / "original", Source);
		// A success has to clear an old text, so Reason starts out filled.
		std::string Reason = "stale";
		EXPECT_EQ(Run(Source, Target, Reason), Case.bAccepted);
		EXPECT_EQ(Reason, Case.bAccepted ? "" : CorruptText);
		// The target exists after a failure too, since output starts before the damage is found.
		// Removing it is left to the caller.
		ASSERT_TRUE(FileExists(Target));
		if (Case.bAccepted)
		{
			EXPECT_TRUE(ReadFile(Target) == Original);
		}
		EXPECT_EQ(ModeOf(Target), 0600u);
	}
}

TEST_F(DecompressFile, NamesThatCannotServe)
{
	const std::string Source = Folder / "Trelvane.gz";
	MakeCompressed("gzip", Folder / "original", Source);
	const std::string SourceBytes = ReadFile(Source);
	WriteFile(Folder / "present", "already here");
	// The link's target does not exist. Creating the file through the link would make "elsewhere"
	// appear, which is checked at the end.
	ASSERT_EQ(::symlink((Folder / "elsewhere").c_str(), (Folder / "dangling").c_str()), 0);
	// A plain open of a FIFO for reading waits for a writer, and there is none here, so the
	// refusal must come without waiting.
	ASSERT_EQ(::mkfifo((Folder / "fifo").c_str(), 0600), 0);
	std::filesystem::create_directories(Folder / "folder");

	struct FCase
	{
		std::string Source;
		std::string Target;
		const char* Reason;
	};
	const FCase Cases[] = {
		{Source, Source, "target name must be different than source name"},
		{Folder / "missing.gz", Folder / "out1", "unable to open source file"},
		{Folder / "fifo", Folder / "out2", "unable to open source file"},
		{Folder / "folder", Folder / "out3", "unable to open source file"},
		{Source, Folder / "present", "unable to create target file"},
		{Source, Folder / "dangling", "unable to create target file"},
		{Source, Folder / "no-such-folder/out", "unable to create target file"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Source + " -> " + Case.Target);
		std::string Reason;
		EXPECT_FALSE(Run(Case.Source, Case.Target, Reason));
		EXPECT_EQ(Reason, Case.Reason);
	}
	EXPECT_EQ(ReadFile(Source), SourceBytes);
	EXPECT_EQ(ReadFile(Folder / "present"), "already here");
	EXPECT_FALSE(FileExists(Folder / "elsewhere"));
	// The source is opened first, so a source that cannot be opened leaves no target behind.
	for (const char* Name : {"out1", "out2", "out3"})
		EXPECT_FALSE(FileExists(Folder / Name)) << Name;
}

TEST_F(DecompressFile, LongSourcePathIsRefusedNotCut)
{
	// Source paths of exactly the limit and one more, whose first 259 characters name
	// another valid download.
	std::string Deep = Folder.Path();
	// A step adds 22 characters, so 19 to 40 remain for the file name, well within the length
	// allowed for one name.
	while (Deep.size() < GzipFileCodec::MaxSourcePath - 40)
		Deep += "folder-of-some-length/";
	std::filesystem::create_directories(Deep);
	const std::string AtLimit = Deep + std::string(GzipFileCodec::MaxSourcePath - Deep.size(), 'a');
	const std::string OverLimit = AtLimit + "b";
	ASSERT_EQ(AtLimit.size(), GzipFileCodec::MaxSourcePath);
	MakeCompressed("gzip", Folder / "original", AtLimit);
	WriteFile(Folder / "other", "another launcher");
	MakeCompressed("gzip", Folder / "other", OverLimit);

	std::string Reason;
	// Cutting the path would open AtLimit, a valid download, and succeed. The failure therefore
	// shows that the path is refused as a whole.
	EXPECT_FALSE(Run(OverLimit, Folder / "over.uz", Reason));
	EXPECT_EQ(Reason, "unable to open source file");
	EXPECT_FALSE(FileExists(Folder / "over.uz"));

	EXPECT_TRUE(Run(AtLimit, Folder / "at.uz", Reason));
	EXPECT_TRUE(ReadFile(Folder / "at.uz") == Original);
}
