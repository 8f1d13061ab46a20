/*
 * Walks a folder tree into nested scanners, one per subfolder, and then flattens them into file
 * paths relative to the scanned root, with backslashes between the parts.
 */
#include "DirectoryScanner.h"

#include "Platform/FileSystem.h"

bool DirectoryScanner::Scan(const std::string& Folder, bool Recursive)
{
	BaseDir = Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/";
	SubDirs.clear();
	Files.clear();
	for (FolderEntry& Entry : ListFolder(BaseDir))
	{
		// AppendFiles joins names with a backslash, so a name that holds one would read as a path
		// into another folder.
		if (Entry.Name.find('\\') != std::string::npos)
			continue;
		if (Entry.Kind == EntryKind::RegularFile)
			Files.push_back(std::move(Entry.Name));
		else if (Entry.Kind == EntryKind::Folder && Recursive)
		{
			DirectoryScanner& Sub = SubDirs.emplace_back();
			Sub.Scan(BaseDir + Entry.Name, true);
			Sub.RelName = std::move(Entry.Name);
		}
	}
	return true;
}

void DirectoryScanner::CollectFiles(std::vector<std::string>& Out) const
{
	Out.clear();
	AppendFiles("", Out);
}

void DirectoryScanner::AppendFiles(const std::string& Prefix, std::vector<std::string>& Out) const
{
	for (const std::string& File : Files)
		Out.push_back(Prefix + File);
	for (const DirectoryScanner& Sub : SubDirs)
		Sub.AppendFiles(Prefix + Sub.RelName + "\\", Out);
}
