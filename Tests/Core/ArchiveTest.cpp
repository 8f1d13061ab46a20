/*
 * Checks that archives over memory and files give back what was written, and what they do on
 * seeks, short data and impossible lengths. One Serialize method serves both directions:
 * SampleValues fills a record, a writer stores it, a reader fills a second record and ExpectSame
 * compares the two. Hand-written byte lists pin the stored layout and feed in broken lengths. A
 * failed read shows as an error on the reader plus a zeroed or emptied target.
 */
#include "Core.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
	struct FValues
	{
		BYTE B = 0;
		SWORD Sw = 0;
		_WORD W = 0;
		INT I = 0;
		UBOOL Flag = 0;
		DWORD D = 0;
		SQWORD Sq = 0;
		QWORD Q = 0;
		FLOAT F = 0;
		FName N;
		FString S;
		TArray<INT> Ints;
		TArray<BYTE> Bytes;
		TArray<FString> Strings;
		TMap<FName, INT> Map;

		// The order of operands is the stored layout. Saving and loading run through the same
		// line, so the two sides cannot drift apart; a new field has to go into SampleValues and
		// ExpectSame as well.
		void Serialize(FArchive& Ar)
		{
			Ar << B << Sw << W << I << Flag << D << Sq << Q << F << N << S << Ints << Bytes << Strings << Map;
		}
	};

	// Picks values that show a lost sign or width: 0xBEEF is above the signed 16-bit range, Q
	// needs all 64 bits, and Strings has an empty element between two filled ones.
	FValues SampleValues()
	{
		FValues V;
		V.B = 0xFE;
		V.Sw = -12345;
		V.W = 0xBEEF;
		V.I = -2000000000;
		V.Flag = 1;
		V.D = 0xDEADBEEF;
		V.Sq = -(SQWORD)1 << 40;
		V.Q = 0xFEDCBA9876543210ULL;
		V.F = -1.5f;
		V.N = FName(TEXT("ArchiveTestName"));
		V.S = FString(TEXT("Text \uAC00\uB098 end"));
		V.Ints = {1, -2, 3};
		V.Bytes = {0, 255, 7};
		V.Strings = {FString(TEXT("one")), FString(), FString(TEXT("three"))};
		V.Map.Set(FName(TEXT("Alpha")), 10);
		V.Map.Set(FName(TEXT("Beta")), -20);
		return V;
	}

	void ExpectSame(const FValues& A, const FValues& B)
	{
		EXPECT_EQ(A.B, B.B);
		EXPECT_EQ(A.Sw, B.Sw);
		EXPECT_EQ(A.W, B.W);
		EXPECT_EQ(A.I, B.I);
		EXPECT_EQ(A.Flag, B.Flag);
		EXPECT_EQ(A.D, B.D);
		EXPECT_EQ(A.Sq, B.Sq);
		EXPECT_EQ(A.Q, B.Q);
		EXPECT_EQ(A.F, B.F);
		EXPECT_EQ(A.N, B.N);
		EXPECT_TEXTEQ(A.S, B.S);
		EXPECT_EQ(A.Ints, B.Ints);
		EXPECT_EQ(A.Bytes, B.Bytes);
		// ASSERT leaves this helper at once, which keeps the indexing below in range; the calling
		// test still runs on.
		ASSERT_EQ(A.Strings.Num(), B.Strings.Num());
		for (INT i = 0; i < A.Strings.Num(); i++)
			EXPECT_TEXTEQ(A.Strings(i), B.Strings(i));
		ASSERT_EQ(A.Map.Num(), B.Map.Num());
		// Equal counts plus a match in B for each key of A make the maps equal, whatever order
		// they iterate in.
		for (const auto& Pair : A.Map)
		{
			const INT* Value = B.Map.Find(Pair.Key);
			ASSERT_NE(Value, nullptr);
			EXPECT_EQ(*Value, Pair.Value);
		}
	}

	TArray<BYTE> Bytes(std::initializer_list<BYTE> List)
	{
		return TArray<BYTE>(List);
	}
}

TEST(Archive, MemoryRoundTripOfBaseTypesAndContainers)
{
	FValues Out = SampleValues();
	TArray<BYTE> Data;
	FBufferWriter Writer(Data);
	Out.Serialize(Writer);
	EXPECT_FALSE(Writer.IsError());
	EXPECT_TRUE(Writer.IsSaving());
	EXPECT_EQ(Writer.Tell(), Data.Num());

	FBufferReader Reader(Data);
	EXPECT_TRUE(Reader.IsLoading());
	FValues In;
	In.Serialize(Reader);
	EXPECT_FALSE(Reader.IsError());
	// Being exactly at the end shows that loading took as many bytes as saving produced.
	EXPECT_TRUE(Reader.AtEnd());
	ExpectSame(Out, In);
}

TEST(Archive, ValuesAreLittleEndianAndStringsCountUnits)
{
	TArray<BYTE> Data;
	FBufferWriter Writer(Data);
	DWORD D = 0x11223344;
	FString S(TEXT("Ab"));
	TArray<_WORD> Words = {0x0102};
	Writer << D << S << Words;
	// 18 bytes: the DWORD with its low byte first, a 4-byte count of 2 and two 16-bit units
	// without a terminator, then a 4-byte count of 1 and 0x0102 as 02 01.
	EXPECT_EQ(Data, Bytes({0x44, 0x33, 0x22, 0x11, 2, 0, 0, 0, 'A', 0, 'b', 0, 1, 0, 0, 0, 0x02, 0x01}));
}

TEST(Archive, WriterSeekOverwritesInside)
{
	TArray<BYTE> Data;
	FBufferWriter Writer(Data);
	INT A = 1, B = 2, C = 9;
	Writer << A << B;
	Writer.Seek(0);
	Writer << C;
	EXPECT_EQ(Writer.Tell(), 4);
	// The 4 bytes of C replace A, while B stays behind the write position, so the size is still 8.
	EXPECT_EQ(Data.Num(), 8);
	EXPECT_EQ(Data(0), 9);
	// One past the 8 stored bytes: the seek itself raises the error.
	Writer.Seek(9);
	EXPECT_TRUE(Writer.IsError());
}

TEST(Archive, ReadsPastTheEndFailAndYieldZeros)
{
	FBufferReader Reader(Bytes({1, 2, 3}));
	INT Value = 77;
	// An INT needs 4 bytes and 3 are there: the value becomes 0, not a mix of the partial bytes,
	// and the position ends at 3.
	Reader << Value;
	EXPECT_TRUE(Reader.IsError());
	EXPECT_EQ(Value, 0);
	EXPECT_EQ(Reader.Tell(), 3);

	// The flag is sticky: bytes that are there read as zeros too.
	FBufferReader Sticky(Bytes({5, 6}));
	Sticky.Seek(3);
	EXPECT_TRUE(Sticky.IsError());
	BYTE First = 99;
	Sticky << First;
	EXPECT_EQ(First, 0);
}

TEST(Archive, HostileLengthsAreBoundedByTheBytesLeft)
{
	struct FCase
	{
		const char* Name;
		TArray<BYTE> Data;
	};
	// Each case opens with a 4-byte count. The first claims 3 units, which is 6 bytes, with 4
	// left; the last claims 0x7FFFFFFF units, whose size in bytes no longer fits a signed 32-bit
	// integer.
	const FCase Cases[] = {
		{"string longer than the rest", Bytes({3, 0, 0, 0, 'a', 0, 'b', 0})},
		{"negative string length", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
		{"huge string length", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'a', 0})},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FBufferReader Reader(Case.Data);
		FString S(TEXT("stale"));
		Reader << S;
		EXPECT_TRUE(Reader.IsError());
		EXPECT_TRUE(S.IsEmpty());
	}

	FBufferReader IntArray(Bytes({2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0})); // two INTs need 8 bytes, 7 left
	TArray<INT> Ints = {5};
	IntArray << Ints;
	EXPECT_TRUE(IntArray.IsError());
	EXPECT_EQ(Ints.Num(), 0);

	FBufferReader HugeArray(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}));
	TArray<FString> Strings;
	HugeArray << Strings;
	EXPECT_TRUE(HugeArray.IsError());
	EXPECT_EQ(Strings.Num(), 0);

	// Each element fits the count check but the third string runs past the end.
	FBufferReader Truncated(Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}));
	// After the count of 3 come two empty strings, then one that claims 5 units with nothing left.
	// The two good elements are dropped too.
	Truncated << Strings;
	EXPECT_TRUE(Truncated.IsError());
	EXPECT_EQ(Strings.Num(), 0);

	FBufferReader HugeMap(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}));
	TMap<INT, INT> Map;
	Map.Set(1, 1);
	HugeMap << Map;
	EXPECT_TRUE(HugeMap.IsError());
	EXPECT_EQ(Map.Num(), 0);
}

TEST(Archive, FileRoundTripAcrossTheBuffers)
{
	FTestFolder Folder;
	FString Path = Folder.Text("values.bin");
	FValues Out = SampleValues();
	TArray<INT> Big;
	for (INT i = 0; i < 50000; i++) // larger than one read-ahead and one write buffer
		Big.AddItem(i * 7);
	{
		std::unique_ptr<FArchiveFileWriter> Writer(FArchiveFileWriter::Open(*Path));
		ASSERT_TRUE(Writer);
		// Reserves the first 4 bytes. They are overwritten with the end position once it is known,
		// and the reader checks it against the file size.
		INT Placeholder = 0;
		*Writer << Placeholder;
		Out.Serialize(*Writer);
		*Writer << Big;
		INT End = Writer->Tell();
		Writer->Seek(0);
		*Writer << End;
		// Goes back to the end after patching the head, so the archive closes at its full length.
		Writer->Seek(End);
		EXPECT_TRUE(Writer->Close());
	}

	std::unique_ptr<FArchiveFileReader> Reader(FArchiveFileReader::Open(*Path));
	ASSERT_TRUE(Reader);
	INT End = 0;
	*Reader << End;
	EXPECT_EQ(End, Reader->TotalSize());
	FValues In;
	// Asks for fewer bytes than the values take, so the reads that follow must start at an unmoved
	// position and run on past the requested part.
	EXPECT_TRUE(Reader->Precache(16));
	In.Serialize(*Reader);
	ExpectSame(Out, In);
	INT AfterValues = Reader->Tell();
	TArray<INT> BigIn;
	*Reader << BigIn;
	EXPECT_EQ(BigIn, Big);
	EXPECT_TRUE(Reader->AtEnd());
	EXPECT_FALSE(Reader->IsError());

	// Seeking back into data already passed reads it again.
	Reader->Seek(AfterValues);
	INT Count = 0, First = -1, Second = -1;
	*Reader << Count << First << Second;
	EXPECT_EQ(Count, 50000);
	EXPECT_EQ(First, 0);
	EXPECT_EQ(Second, 7);

	Reader->Seek(Reader->TotalSize());
	BYTE Past = 1;
	*Reader << Past;
	EXPECT_TRUE(Reader->IsError());
	EXPECT_EQ(Past, 0);
	// Close also reports the earlier failed read.
	EXPECT_FALSE(Reader->Close());
}

TEST(Archive, FileReaderRefusesMissingFilesAndFolders)
{
	FTestFolder Folder;
	EXPECT_EQ(FArchiveFileReader::Open(*Folder.Text("absent.bin")), nullptr);
	EXPECT_EQ(FArchiveFileReader::Open(*Folder.Text()), nullptr);
	// The writer does not create the folders that are absent from the path.
	EXPECT_EQ(FArchiveFileWriter::Open(*Folder.Text("no/such/folder/x.bin")), nullptr);
}
