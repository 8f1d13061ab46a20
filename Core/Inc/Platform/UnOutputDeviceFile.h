// A log file: opened, and truncated, when its first line arrives; UTF-8 on disk.
#pragma once

#include "Platform/UnOutputDevice.h"

#include <cstdio>

class CORE_API FOutputDeviceFile : public FOutputDevice
{
public:
	// '\' in the path is read as '/'.
	explicit FOutputDeviceFile(const TCHAR* InFilename);
	~FOutputDeviceFile() override;
	FOutputDeviceFile(const FOutputDeviceFile&) = delete;
	FOutputDeviceFile& operator=(const FOutputDeviceFile&) = delete;

	// Writes "Event: text" and a line feed.
	void Serialize(const TCHAR* V, EName Event) override;
	void Flush() override;
	// Closes an opened file after its line "Log file closed, TIMESTAMP"; a later
	// line opens it afresh.
	void TearDown() override;

	const FString& GetFilename() const { return Filename; }
	UBOOL IsOpened() const { return File != nullptr; }
	// Set when opening failed; lines are then dropped.
	UBOOL HasFailed() const { return bFailed; }

private:
	FString Filename;
	std::FILE* File = nullptr;
	UBOOL bFailed = 0;
};
