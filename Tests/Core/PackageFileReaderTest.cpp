#include "CellLoadFixture.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
	// Byte i of a test file.
	BYTE PatternByte(INT i)
	{
		return (BYTE)((i * 131 + (i >> 12)) & 0xFF);
	}

	std::string PatternFile(INT Size)
	{
		std::string Bytes((size_t)Size, '\0');
		for (INT i = 0; i < Size; i++)
			Bytes[(size_t)i] = (char)PatternByte(i);
		return Bytes;
	}

	// One step of a read script: a seek (when At >= 0), a precache hint (when Hint > 0), a read.
	struct FReadStep
	{
		INT At;
		INT Hint;
		INT Length;
	};

	constexpr INT Ahead = FPackageFileReader::ReadAhead;
	// More than the spans hold at once, and more than one span may grow to.
	constexpr INT BigFile = FPackageFileReader::MaxSpanSize + 3 * Ahead + 123;

	const FReadStep ReadScript[] = {
		{0, 0, 36}, // a summary
		{36, Ahead + 5000, 4}, // tables longer than the read-ahead, read from inside the first span
		{Ahead - 2, 0, 8}, // across the end of the first fetch
		{Ahead + 4990, 0, 20}, // across the end of the precached tables
		{3 * Ahead, 0, 100}, // a jump forward
		{40, 0, 4}, // and back into the tables
		{3 * Ahead + 90, 0, 4}, // and forward again
		{2 * FPackageFileReader::MaxSpanSize / 3, 64, 4}, // far away, a small hint
		{FPackageFileReader::MaxSpanSize - 10, 0, 3 * Ahead}, // one read longer than the read-ahead
		{BigFile - 10, 0, 10}, // the last bytes
		{BigFile, 0, 0}, // nothing at the end
		{Ahead / 2, -1, 0}, // a negative hint
		{5, 0, 2 * Ahead}, // back to a span that may have made way
		{BigFile - 4, 0, 8}, // past the end
		{100, 0, 4}, // stays in error
	};

	// Runs the script on Reader; the bytes, positions and error flags it saw.
	std::string RunScript(FArchive& Reader)
	{
		std::string Seen;
		for (const FReadStep& Step : ReadScript)
		{
			if (Step.At >= 0)
				Reader.Seek(Step.At);
			if (Step.Hint)
				Seen += Reader.Precache(Step.Hint) ? 'p' : 'P';
			std::string Bytes((size_t)Step.Length, '\0');
			Reader.Serialize(Bytes.data(), Step.Length);
			Seen += Bytes + std::to_string(Reader.Tell()) + (Reader.IsError() ? "E" : "-");
		}
		return Seen;
	}

	// Where the loaded objects stand: each object's path, class and values, in table order.
	std::string LoadedObjects()
	{
		std::string Objects;
		for (FObjectIterator It; It; ++It)
		{
			if (!It->GetLinker())
				continue;
			Objects += appToUtf8(It->GetFullName());
			if (UCellTestItem* Item = Cast<UCellTestItem>(*It))
				Objects += " " + std::to_string(Item->Value) + " " + (Item->Ref ? appToUtf8(Item->Ref->GetName()) : "-");
			if (UCellTestLevel* Level = Cast<UCellTestLevel>(*It))
				Objects += " " + std::to_string(Level->Tag) + " " + std::to_string(Level->Actors.Num());
			Objects += "\n";
		}
		return Objects;
	}

	FArchive* OpenStreamingReader(const TCHAR* Filename)
	{
		return FArchiveFileReader::Open(Filename);
	}

	// Linkers open their files with the streaming reader for the scope.
	struct FStreamingReaderScope
	{
		TGuardValue<FArchive* (*)(const TCHAR*)> Reader{GOpenPackageReader, OpenStreamingReader};
	};

	class PackageFileReaderTest : public FCellLoadTest
	{
	protected:
		static void Restart()
		{
			UObject::StaticExit();
			UObject::StaticInit();
		}

		// What loading the package CellPkg gives: the whole package (unless bCellOnly), then its
		// level for a map cell one state a call; each the error's text or the objects loaded.
		std::string LoadOutcome(UBOOL bCellOnly)
		{
			std::string Outcome;
			auto Try = [&](auto Load) {
				try
				{
					Load();
					Outcome += LoadedObjects();
				}
				catch (const FError& Error)
				{
					Outcome += "error: " + appToUtf8(Error.GetMessage()) + "\n";
				}
				Restart();
			};
			if (!bCellOnly)
				Try([] { UObject::LoadPackage(nullptr, TEXT("CellPkg"), LOAD_Throw | LOAD_NoWarn); });
			Try([] {
				const TArray<INT> States = CellLoadToEnd(3, 4);
				if (Cell(3, 4).State != DYNOBJ_STATE_DONE)
					throw FError(FString::Printf(TEXT("cell failed after %i calls"), States.Num()));
			});
			return Outcome;
		}

		// The outcome through the streaming reader and through the package reader.
		std::pair<std::string, std::string> BothOutcomes(UBOOL bCellOnly = 0)
		{
			std::string Streaming;
			{
				FStreamingReaderScope Scope;
				Streaming = LoadOutcome(bCellOnly);
			}
			return {Streaming, LoadOutcome(bCellOnly)};
		}
	};
}

TEST(PackageFileReader, ReadsWhatTheStreamingReaderReads)
{
	FTestFolder Folder;
	Folder.Write("big.bin", PatternFile(BigFile));
	std::unique_ptr<FArchiveFileReader> Streaming(FArchiveFileReader::Open(*Folder.Text("big.bin")));
	std::unique_ptr<FPackageFileReader> Reader(FPackageFileReader::Open(*Folder.Text("big.bin")));
	ASSERT_TRUE(Streaming && Reader);
	EXPECT_EQ(Reader->TotalSize(), BigFile);
	const std::string Expected = RunScript(*Streaming);
	EXPECT_EQ(RunScript(*Reader), Expected);
	// The bytes are the file's: the first read of the script is its first 36 bytes.
	EXPECT_EQ(Expected.substr(0, 36), PatternFile(36));
	EXPECT_LE(Reader->BufferedBytes(), (size_t)FPackageFileReader::MaxSpans * FPackageFileReader::MaxSpanSize);

	EXPECT_EQ(FPackageFileReader::Open(*Folder.Text("absent.bin")), nullptr);
	EXPECT_EQ(FPackageFileReader::Open(*Folder.Text()), nullptr);
}

TEST(PackageFileReader, JumpsBetweenFetchedSpansReadNothingAgain)
{
	FTestFolder Folder;
	const INT Size = 3 * Ahead;
	Folder.Write("jumps.bin", PatternFile(Size));
	std::unique_ptr<FPackageFileReader> Reader(FPackageFileReader::Open(*Folder.Text("jumps.bin")));
	ASSERT_TRUE(Reader);
	// Tables, then objects read in turn with something far away, as a level and its actors are.
	const FFileReadCounts Before = appFileReadCounts();
	Reader->Precache(1000);
	for (INT i = 0; i < 1000; i++)
	{
		const INT Near = 500 + (i * 37) % 400, Far = Size - 1000 + (i * 53) % 900;
		for (INT At : {Near, Far})
		{
			Reader->Seek(At);
			Reader->Precache(100);
			BYTE Got = 0;
			*Reader << Got;
			ASSERT_EQ(Got, PatternByte(At)) << At;
		}
	}
	const FFileReadCounts Calls = appFileReadCounts() - Before;
	EXPECT_EQ(Calls.Reads + Calls.Seeks, 0u);
	EXPECT_LE(Calls.Preads, 2u);
}

TEST(PackageFileReader, AFileCutOrGrownUnderTheReaderFailsCleanly)
{
	FTestFolder Folder;
	const INT Size = 2 * Ahead + 1000;
	Folder.Write("cut.bin", PatternFile(Size));
	const std::string Path = Folder.Path() + "cut.bin";
	std::unique_ptr<FPackageFileReader> Reader(FPackageFileReader::Open(*Folder.Text("cut.bin")));
	ASSERT_TRUE(Reader);
	BYTE Got = 0;
	*Reader << Got; // the first read-ahead is in

	ASSERT_EQ(truncate(Path.c_str(), Ahead + 10), 0);
	Reader->Seek(Ahead - 1);
	BYTE Bytes[4] = {};
	Reader->Serialize(Bytes, 4); // partly fetched, the rest cut away
	EXPECT_TRUE(Reader->IsError());
	EXPECT_EQ(Bytes[0], PatternByte(Ahead - 1));
	EXPECT_EQ(Bytes[1] | Bytes[2] | Bytes[3], 0);
	Reader->Seek(10);
	*Reader << Got;
	EXPECT_EQ(Got, 0); // in error from then on
	EXPECT_FALSE(Reader->Close());

	// A reader opened on the cut file sees its new size; one opened before it grows reads
	// no further than the size it saw.
	std::unique_ptr<FPackageFileReader> Cut(FPackageFileReader::Open(*Folder.Text("cut.bin")));
	ASSERT_TRUE(Cut);
	EXPECT_EQ(Cut->TotalSize(), Ahead + 10);
	Folder.Write("cut.bin", PatternFile(Size));
	Cut->Seek(Ahead + 8);
	Cut->Serialize(Bytes, 4);
	EXPECT_TRUE(Cut->IsError());
	EXPECT_EQ(Bytes[0] | Bytes[1] | Bytes[2] | Bytes[3], 0);

	// A hint over bytes the file no longer has fails at once.
	std::unique_ptr<FPackageFileReader> Emptied(FPackageFileReader::Open(*Folder.Text("cut.bin")));
	ASSERT_TRUE(Emptied);
	ASSERT_EQ(truncate(Path.c_str(), 0), 0);
	EXPECT_FALSE(Emptied->Precache(16));
	EXPECT_TRUE(Emptied->IsError());
}

TEST_F(PackageFileReaderTest, LinkersLoadAndFailAsWithTheStreamingReader)
{
	FCellPackageSpec Spec;
	Spec.ActorCount = 1;
	Spec.StaticMeshActors = 1;
	Spec.bExtras = 1;
	const TArray<BYTE> Good = BuildCellPackage("CellPkg", Spec);
	const FString Path = Folder.PackageFile("CellPkg");

	Folder.WriteBytes(Path, Good);
	const auto [GoodStreaming, GoodRead] = BothOutcomes();
	EXPECT_EQ(GoodRead, GoodStreaming);
	EXPECT_NE(GoodRead.find("CellTestLevel CellPkg.MyLevel 77 1"), std::string::npos) << GoodRead;

	// Every cut, and a flipped byte at every offset (loaded for the cell, whose reads jump).
	for (INT Length = 0; Length <= Good.Num(); Length++)
		for (UBOOL bFlip : {0, 1})
		{
			if (bFlip && Length == Good.Num())
				continue;
			SCOPED_TRACE(testing::Message() << (bFlip ? "flip at " : "cut at ") << Length);
			TArray<BYTE> Bytes = Good;
			if (bFlip)
				Bytes(Length) ^= 0xA5;
			else
				Bytes.Remove(Length, Good.Num() - Length);
			Folder.WriteBytes(Path, Bytes);
			const auto [Streaming, Read] = BothOutcomes(bFlip);
			ASSERT_EQ(Read, Streaming);
			if (!bFlip && Length < Good.Num())
			{
				EXPECT_NE(Read.find("error: "), std::string::npos) << Read;
			}
		}
}

TEST_F(PackageFileReaderTest, AThousandActorsLoadWithATenthOfTheCalls)
{
	FCellPackageSpec Spec;
	Spec.ActorCount = 1000;
	Spec.StaticMeshActors = 1000; // each preloaded while the level is read: the loader jumps
	Spec.bExtras = 1;
	WriteCellPackage(Folder, "CellPkg", Spec);

	FFileReadCounts Streaming, Read;
	std::string StreamingObjects, Objects;
	for (UBOOL bStreaming : {1, 0})
	{
		std::unique_ptr<FStreamingReaderScope> Scope(bStreaming ? new FStreamingReaderScope : nullptr);
		const FFileReadCounts Before = appFileReadCounts();
		CellLoadToEnd(3, 4);
		ASSERT_EQ(Cell(3, 4).State, DYNOBJ_STATE_DONE);
		(bStreaming ? Streaming : Read) = appFileReadCounts() - Before;
		(bStreaming ? StreamingObjects : Objects) = LoadedObjects();
		Restart();
	}
	EXPECT_EQ(Objects, StreamingObjects);
	EXPECT_GT(Streaming.Total(), 100u);
	EXPECT_LE(Read.Total() * 10, Streaming.Total()) << Read.Preads << " against " << Streaming.Reads << " reads and "
													 << Streaming.Seeks << " seeks";
	EXPECT_EQ(Read.Reads + Read.Seeks, 0u);
}
