// The log file device.
#include "Platform/UnOutputDeviceFile.h"
#include "Platform/UnClock.h"
#include "Platform/UnUtf8.h"

FOutputDeviceFile::FOutputDeviceFile(const TCHAR* InFilename)
	: Filename(FString(InFilename).Replace(TEXT("\\"), TEXT("/")))
{
}

FOutputDeviceFile::~FOutputDeviceFile()
{
	TearDown();
}

void FOutputDeviceFile::Serialize(const TCHAR* V, EName Event)
{
	// Opened by the first line, emptying an older file. After one failed open, bFailed keeps later
	// lines from trying again.
	if (!File && !bFailed)
	{
		File = std::fopen(appToUtf8(*Filename).c_str(), "wb");
		bFailed = (File == nullptr);
	}
	if (!File)
		return;
	std::string Line = appToUtf8(appEventName(Event)) + ": " + appToUtf8(V) + "\n";
	std::fwrite(Line.data(), 1, Line.size(), File);
	// Flushed line by line, so a crash loses little.
	std::fflush(File);
}

void FOutputDeviceFile::Flush()
{
	if (File)
		std::fflush(File);
}

void FOutputDeviceFile::TearDown()
{
	if (File)
	{
		// Must precede fclose, as it writes through Serialize.
		Logf(TEXT("Log file closed, %s"), appTimestamp());
		std::fclose(File);
		File = nullptr;
	}
}
