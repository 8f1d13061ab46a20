// A file list: read from a shipped list file, or built from a folder on disk; and the
// comparison of two lists name by name.
#pragma once

#include "FileListDiff.h"
#include "FileListEntry.h"
#include "ProgressSink.h"

#include <cstdio>
#include <string>
#include <vector>

class FileListSnapshot
{
public:
	std::vector<FileListEntry> Entries;
	std::string BaseDir; // the scanned folder with a trailing "/"; empty for a list read from a file
	ProgressSink* Sink = &GNullProgressSink;
	uintptr_t SinkContext = 0;

	// A list file: "VERSION: 10", "COUNT: n", then one entry a line. False (and no entries)
	// when the file cannot be opened or its first two lines are not those.
	bool ReadListFile(const std::string& Path);
	bool ReadList(std::FILE* File);

	bool Build(const std::string& Folder, bool ComputeCrc, bool RunCheckC, bool ReadSizeAndTime, bool FlagBValue);
	// One entry per path below Base, in order, until the sink cancels.
	void GetInfo(const std::string& Base, const std::vector<std::string>& Paths, bool ComputeCrc, bool RunCheckC,
		bool ReadSizeAndTime, bool FlagBValue);

	// The first entry whose name equals Name ignoring ASCII case, or null.
	const FileListEntry* FindEntry(const std::string& Name) const;

	// One record per name of either list, in name order ignoring case (folded to lower case),
	// until the sink cancels.
	static void Compare(const FileListSnapshot& Left, const FileListSnapshot& Right, std::vector<FileListDiff>& Out,
		ProgressSink& Sink = GNullProgressSink, uintptr_t Context = 0);
};

// Name lowered in ASCII, the key of every case-blind name comparison.
std::string FoldName(const std::string& Name);
