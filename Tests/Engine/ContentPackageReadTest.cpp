/*
 * Loads each map and package of the test content twice, through FArchiveFileReader and through the
 * reader GOpenPackageReader already holds, and compares what the loaded objects serialize to, byte
 * for byte.
 */
#include "EngineFixture.h"

#include <string>

namespace
{
	FArchive* OpenStreamingReader(const TCHAR* Filename)
	{
		return FArchiveFileReader::Open(Filename);
	}

	// Every object a linker loaded: its path and class, and what its Serialize writes.
	std::string LoadedObjects()
	{
		std::string Objects;
		for (FObjectIterator It; It; ++It)
		{
			if (!It->GetLinker())
				continue;
			TArray<BYTE> Bytes;
			FBufferWriter Writer(Bytes);
			It->Serialize(Writer);
			Objects += appToUtf8(It->GetFullName()) + " " + std::to_string(Bytes.Num()) + ":";
			Objects.append((const char*)Bytes.GetData(), (size_t)Bytes.Num());
			Objects += "\n";
		}
		return Objects;
	}

	using ContentPackageReadTest = FEngineTest;
}

TEST_F(ContentPackageReadTest, EveryContentPackageLoadsAsThroughTheStreamingReader)
{
	FOutputDeviceNull Quiet;
	TGuardValue<FOutputDevice*> Warn(GWarn, &Quiet);
	INT Packages = 0;
	for (const char* Folder : {"Maps/*.zmp", "Packages/*.zpk"})
		for (const FString& File : GFileManager->FindFiles(*Content().Text(Folder), 1, 0))
		{
			const FString Name = File.Left(File.InStr(TEXT(".")));
			SCOPED_TRACE(appToUtf8(*Name));
			std::string Loaded[2];
			for (INT bStreaming : {1, 0})
			{
				// In the second pass the guard sets the pointer to its own value, so the default
				// reader stays in use.
				TGuardValue<FArchive* (*)(const TCHAR*)> Reader(
					GOpenPackageReader, bStreaming ? OpenStreamingReader : GOpenPackageReader);
				ASSERT_NE(UObject::LoadPackage(nullptr, *Name, LOAD_Throw | LOAD_NoWarn), nullptr);
				Loaded[bStreaming] = LoadedObjects();
				// Restarts the object system between passes; otherwise the second LoadPackage
				// could find the first pass's objects still in memory and read nothing.
				UObject::StaticExit();
				UObject::StaticInit();
			}
			EXPECT_FALSE(Loaded[0].empty());
			EXPECT_TRUE(Loaded[0] == Loaded[1]);
			Packages++;
		}
	// Keeps the loop from passing on an empty or half-written content folder.
	EXPECT_GE(Packages, 15); // the maps of the tile block, the big tile and the packages
}
