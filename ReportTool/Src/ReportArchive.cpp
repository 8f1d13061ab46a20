/*
 * Packs the files of the reports folder into Report.zip inside that same folder. The file list is
 * taken first, then each file is opened, given an entry and copied in blocks; one that cannot be
 * opened or given an entry is skipped and the rest go on.
 */
#include "ReportArchive.h"

#include "DirectoryScanner.h"
#include "Platform/FilePaths.h"
#include "Platform/FileSystem.h"
#include "ReportFolders.h"

#include <minizip/zip.h>

void ZipReportFolder()
{
	const std::string Folder = GetReportsDir();
	// Scanned before the archive exists, so it never lists itself.
	DirectoryScanner Scanner;
	Scanner.Scan(Folder, true);
	std::vector<std::string> Paths;
	Scanner.CollectFiles(Paths);

	zipFile Archive = zipOpen((Folder + "Report.zip").c_str(), APPEND_STATUS_CREATE);
	if (!Archive)
		return;
	for (const std::string& Path : Paths)
	{
		// The source first: an unreadable file adds no empty entry.
		FileHandle Source = OpenRegularFile(JoinPath(Folder, Path), nullptr);
		if (!Source)
			continue;
		std::string EntryName = Path;
		// Zip entry names use forward slashes, so "a\b.txt" is stored as "a/b.txt".
		for (char& C : EntryName)
			if (C == '\\')
				C = '/';
		zip_fileinfo Info = {};
		// The negative window size asks for raw deflate data without a zlib header, as the zip
		// format expects.
		if (zipOpenNewFileInZip3(Archive, EntryName.c_str(), &Info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
				Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0)
			!= ZIP_OK)
			continue;
		char Block[4096];
		long Got;
		while ((Got = ReadFully(Source.Get(), Block, sizeof(Block))) > 0)
			zipWriteInFileInZip(Archive, Block, unsigned(Got));
		zipCloseFileInZip(Archive);
	}
	zipClose(Archive, nullptr);
}
