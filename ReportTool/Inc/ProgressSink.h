// How the file-list operations report progress and learn of a cancel.
#pragma once

#include <cstdint>
#include <string>

class ProgressSink
{
public:
	virtual ~ProgressSink() = default;

	// Before each compared name; false skips it.
	virtual bool OnCompareItem(const char* Stage, const std::string& LeftBase, const std::string& RightBase,
		const std::string& Name, uintptr_t Context) = 0;
	// Before each file's information is gathered; false skips it.
	virtual bool OnFileInfo(
		const char* Stage, const std::string& BaseDir, const std::string& Name, uintptr_t Context) = 0;
	virtual void OnCompareItemDone(const char* Stage, const std::string& LeftBase, const std::string& RightBase,
		const std::string& Name, uintptr_t Context) = 0;
	virtual void OnFileInfoDone(
		const char* Stage, const std::string& BaseDir, const std::string& Name, uintptr_t Context) = 0;
	// After each line of a list file.
	virtual void OnReadProgress(const char* Stage, uint32_t Percent, uintptr_t Context) = 0;

	// Set when the user cancelled.
	bool bCancel = false;
};

// Handles everything and reports nothing: the default of every file list.
class NullProgressSink : public ProgressSink
{
public:
	bool OnCompareItem(const char*, const std::string&, const std::string&, const std::string&, uintptr_t) override
	{
		return true;
	}
	bool OnFileInfo(const char*, const std::string&, const std::string&, uintptr_t) override { return true; }
	void OnCompareItemDone(const char*, const std::string&, const std::string&, const std::string&, uintptr_t) override
	{
	}
	void OnFileInfoDone(const char*, const std::string&, const std::string&, uintptr_t) override {}
	void OnReadProgress(const char*, uint32_t, uintptr_t) override {}
};

extern NullProgressSink GNullProgressSink;
