// The multipart upload: its chunks, the request as the server gets it, and the error code of
// each way an upload can fail.
#include "FormUploader.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>
#include <sys/stat.h>

using namespace ReportTest;

namespace
{
	// Sends files through FormUploader to a local test server and compares the bytes that arrive
	// and the codes that come back. The steps build on each other: Open makes the session,
	// OpenRequest the request, AddFile appends chunks to the body, and Send transmits them and
	// empties the body. Each step leaves its result in ErrorCode, so Upload, which runs all four,
	// returns the code of Send along with the HTTP status.
	const std::string PartHeader =
		"-----------------------------7d137f1480712\r\n"
		"Content-Disposition: form-data; name=\"reportfile\"; filename=\"Report.zip\"\r\n\r\n";
	const std::string ClosingLine = "-----------------------------7d137f1480712--\r\n";

	// Naming the test authority lets the server's "localhost" certificate pass. The stall limit is
	// 1 where a silent server has to fail soon, and 600 where only the cancel event should end the
	// wait.
	HttpLimits TestLimits(uint32_t StallSeconds = 20)
	{
		HttpLimits Limits;
		Limits.CaFile = CertificateAuthority();
		Limits.ConnectTimeoutMs = 5000;
		Limits.StallTimeoutSeconds = StallSeconds;
		return Limits;
	}

	// Upload and the table of failures fill this by position, so the order of the fields matters.
	struct Outcome
	{
		bool Sent;
		int ErrorCode;
		int StatusCode;
	};

	// The four steps of a report upload, each run whatever the one before did.
	Outcome Upload(
		FormUploader& Uploader, const std::string& File, uint16_t Port, const std::string& Host = "localhost")
	{
		Uploader.Open(Host, Port);
		Uploader.OpenRequest("/client/report/reportupload.jsp", "", {}, INTERNET_FLAG_SECURE);
		Uploader.AddFile("reportfile", File);
		bool Sent = Uploader.Send();
		return {Sent, Uploader.ErrorCode, Uploader.StatusCode};
	}

	std::vector<std::string> HeadLines(const std::string& Head)
	{
		std::vector<std::string> Lines;
		std::istringstream In(Head);
		for (std::string Line; std::getline(In, Line);)
			Lines.push_back(Line.substr(0, Line.size() - (Line.empty() || Line.back() != '\r' ? 0 : 1)));
		return Lines;
	}

	bool HasLine(const std::vector<std::string>& Lines, const std::string& Line)
	{
		return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
	}
}

TEST(FormUploader, FileIsChunkedBy2048Bytes)
{
	TempFolder Folder;
	WriteFile(Folder / "a2048.zip", NoiseBytes(2048, 1));
	WriteFile(Folder / "b2049.zip", NoiseBytes(2049, 2));
	FormUploader Uploader(TestLimits());
	// Nothing listens on this port, yet Open and OpenRequest succeed: a connection is first needed
	// by Send.
	ASSERT_TRUE(Uploader.Open("localhost", ClosedPort()));
	ASSERT_TRUE(Uploader.OpenRequest("/x", "", {}, INTERNET_FLAG_SECURE));

	ASSERT_TRUE(Uploader.AddFile("reportfile", Folder / "a2048.zip"));
	std::vector<size_t> Sizes;
	for (const std::string& Chunk : Uploader.Chunks)
		Sizes.push_back(Chunk.size());
	// Both file names have 9 characters, so this length holds for the second part's header too.
	const size_t Header = Uploader.Chunks[0].size();
	EXPECT_EQ(Uploader.Chunks[0],
		"-----------------------------7d137f1480712\r\n"
		"Content-Disposition: form-data; name=\"reportfile\"; filename=\"a2048.zip\"\r\n\r\n");
	// 2048 bytes make exactly one data chunk with no empty one after it; the 2 is the CR LF that
	// ends the part.
	EXPECT_EQ(Sizes, (std::vector<size_t>{Header, 2048, 2}));

	ASSERT_TRUE(Uploader.AddFile("reportfile", Folder / "b2049.zip"));
	Sizes.clear();
	for (const std::string& Chunk : Uploader.Chunks)
		Sizes.push_back(Chunk.size());
	// The second file is appended to the first, and its 2049 bytes split into 2048 and 1.
	EXPECT_EQ(Sizes, (std::vector<size_t>{Header, 2048, 2, Header, 2048, 1, 2}));
	// The 4 is one CR LF for each of the two files; the closing boundary line is not counted yet.
	EXPECT_EQ(Uploader.TotalBytes, 2 * Header + 2048 + 2049 + 4);

	// A file that cannot be opened, or is not a regular file, adds nothing.
	ASSERT_EQ(mkfifo((Folder / "pipe").c_str(), 0600), 0);
	for (const std::string& Bad : {Folder / "missing.zip", Folder / "pipe", Folder.Path()})
	{
		EXPECT_FALSE(Uploader.AddFile("reportfile", Bad));
		EXPECT_EQ(Uploader.ErrorCode, 11);
		// Still the 7 chunks of the two good files: a refused file must not leave its header in
		// the body.
		EXPECT_EQ(Uploader.Chunks.size(), 7u);
	}

	// Send empties the body whatever it gives (nothing listens on the port).
	EXPECT_FALSE(Uploader.Send());
	EXPECT_EQ(Uploader.ErrorCode, 14);
	EXPECT_EQ(Uploader.TotalBytes, 0u);
	EXPECT_TRUE(Uploader.Chunks.empty());
	EXPECT_EQ(Uploader.Request, nullptr);
}

TEST(FormUploader, RequestAsTheServerGetsIt)
{
	// One archive below 1 MiB and one above, where libcurl would wait for "100 Continue".
	for (size_t Size : {size_t(3000), size_t(1536 * 1024)})
	{
		TempFolder Folder;
		const std::string Archive = NoiseBytes(Size, 7);
		WriteFile(Folder / "Report.zip", Archive);
		ReportServer Server("ok");
		FormUploader Uploader(TestLimits());
		const Outcome Result = Upload(Uploader, Folder / "Report.zip", Server.Port());
		EXPECT_TRUE(Result.Sent);
		EXPECT_EQ(Result.ErrorCode, 0);
		EXPECT_EQ(Result.StatusCode, 200);
		EXPECT_EQ(Uploader.Response, "received\n");

		const std::string Body = Server.Body();
		EXPECT_EQ(Body.size(), Archive.size() + 168);
		// Compared as a plain truth value, since EXPECT_EQ would print both bodies, up to 1.5 MiB
		// each, when they differ.
		EXPECT_TRUE(Body == PartHeader + Archive + "\r\n" + ClosingLine);
		const std::vector<std::string> Head = HeadLines(Server.Head());
		ASSERT_FALSE(Head.empty());
		EXPECT_EQ(Head[0], "POST /client/report/reportupload.jsp HTTP/1.1");
		for (const std::string Line : {"User-Agent: Microsoft Internet Explorer",
				 "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
				 "application/vnd.ms-excel, application/msword, */*",
				 "Accept-Language: ko",
				 "Content-Type: multipart/form-data; boundary=---------------------------7d137f1480712",
				 "Accept-Encoding: gzip, deflate"})
			EXPECT_TRUE(HasLine(Head, Line)) << Line;
		EXPECT_TRUE(HasLine(Head, "Content-Length: " + std::to_string(Body.size())));
		// rfind from position 0 gives 0 only for a line that starts with "Expect", so this refuses
		// that header whatever its value.
		for (const std::string& Line : Head)
			EXPECT_NE(Line.rfind("Expect", 0), 0u) << Line;
	}
}

TEST(FormUploader, ErrorCodeOfEachFailure)
{
	TempFolder Folder;
	WriteFile(Folder / "Report.zip", NoiseBytes(3000, 3));
	// Larger than the socket buffers: a server that closes after the head fails a write.
	WriteFile(Folder / "Large.zip", NoiseBytes(24 << 20, 4));
	// Any complete answer counts as sent, so a 500 has error code 0 and shows only in the status.
	// Failures up to the end of sending, a bad certificate among them, give 14, no answer after
	// the body gives 16, and an answer that breaks off gives 17. The status stays 0 in each of
	// these failures.
	struct Case
	{
		const char* Mode;
		const char* Certificate;
		const char* File;
		Outcome Expected;
	} Cases[] = {
		{"ok", "localhost", "Report.zip", {true, 0, 200}},
		{"error", "localhost", "Report.zip", {true, 0, 500}},
		{"close-after-head", "localhost", "Large.zip", {false, 14, 0}},
		{"ok", "othername", "Report.zip", {false, 14, 0}},
		{"ok", "untrusted", "Report.zip", {false, 14, 0}},
		{"close-after-body", "localhost", "Report.zip", {false, 16, 0}},
		{"silent", "localhost", "Report.zip", {false, 16, 0}},
		{"short-body", "localhost", "Report.zip", {false, 17, 0}},
	};
	for (const Case& C : Cases)
	{
		ReportServer Server(C.Mode, C.Certificate);
		FormUploader Uploader(TestLimits(1));
		const Outcome Result = Upload(Uploader, Folder / C.File, Server.Port());
		EXPECT_EQ(Result.Sent, C.Expected.Sent) << C.Mode << " " << C.Certificate;
		EXPECT_EQ(Result.ErrorCode, C.Expected.ErrorCode) << C.Mode << " " << C.Certificate;
		EXPECT_EQ(Result.StatusCode, C.Expected.StatusCode) << C.Mode << " " << C.Certificate;
	}

	FormUploader Refused(TestLimits());
	EXPECT_EQ(Upload(Refused, Folder / "Report.zip", ClosedPort()).ErrorCode, 14);
}

TEST(FormUploader, OpenFailuresAndTheStepsAfterThem)
{
	FormUploader Uploader(TestLimits());
	EXPECT_FALSE(Uploader.Open("", 443));
	EXPECT_EQ(Uploader.ErrorCode, 2);
	// The .invalid domain is reserved and never resolves, so this fails at the name lookup.
	EXPECT_FALSE(Uploader.Open("no-such-host.invalid", 443));
	EXPECT_EQ(Uploader.ErrorCode, 4);
	EXPECT_EQ(Uploader.Session, nullptr);
	// Without a session each later step fails with a code of its own, 6, 10 and 13, and can still
	// be called.
	EXPECT_FALSE(Uploader.OpenRequest("/client/report/reportupload.jsp", "", {}, INTERNET_FLAG_SECURE));
	EXPECT_EQ(Uploader.ErrorCode, 6);
	EXPECT_FALSE(Uploader.AddFile("reportfile", "/nonexistent"));
	EXPECT_EQ(Uploader.ErrorCode, 10);
	EXPECT_FALSE(Uploader.Send());
	EXPECT_EQ(Uploader.ErrorCode, 13);

	// The failed calls leave the uploader usable. Once a session exists, a second Open is refused
	// with 1.
	ASSERT_TRUE(Uploader.Open("localhost", 443));
	EXPECT_FALSE(Uploader.Open("localhost", 443));
	EXPECT_EQ(Uploader.ErrorCode, 1);
	ASSERT_TRUE(Uploader.OpenRequest("/a", "", {}, INTERNET_FLAG_SECURE));
	// A request that is open already is kept.
	HttpRequest* Open = Uploader.Request.get();
	// Set by hand to a nonzero value, so the 0 below shows that OpenRequest clears it even when it
	// has nothing to open.
	Uploader.ErrorCode = 99;
	EXPECT_TRUE(Uploader.OpenRequest("/b", "", {}, INTERNET_FLAG_SECURE));
	EXPECT_EQ(Uploader.ErrorCode, 0);
	EXPECT_EQ(Uploader.Request.get(), Open);
}

TEST(FormUploader, ResponseIsCutAt2047Bytes)
{
	TempFolder Folder;
	WriteFile(Folder / "Report.zip", "zip");
	// An answer over the limit is no failure: the upload succeeds, and the first 2047 of the 5000
	// bytes are kept.
	ReportServer Server("ok", "localhost", {"--answer-bytes", "5000"});
	FormUploader Uploader(TestLimits());
	ASSERT_TRUE(Upload(Uploader, Folder / "Report.zip", Server.Port()).Sent);
	ASSERT_EQ(Uploader.Response.size(), 2047u);
	EXPECT_EQ(Uploader.Response.substr(0, 20), "0123456789abcdef0123");
}

TEST(FormUploader, CancelEndsAStalledUpload)
{
	TempFolder Folder;
	WriteFile(Folder / "Report.zip", "zip");
	ReportServer Server("stall");
	Event Cancel;
	// With 600 seconds allowed for a stall, the event set after 300 ms is what ends the upload.
	HttpLimits Limits = TestLimits(600);
	Limits.Cancel = &Cancel;
	FormUploader Uploader(Limits);
	std::thread Canceller([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		Cancel.Set();
	});
	const Outcome Result = Upload(Uploader, Folder / "Report.zip", Server.Port());
	// Joined before the checks: a thread still joinable at its destruction would end the whole
	// test program, and this one uses Cancel by reference.
	Canceller.join();
	EXPECT_FALSE(Result.Sent);
	EXPECT_EQ(Result.ErrorCode, 16);
}
