/*
 * Gives file access on Linux through a file manager object and turns file bytes into 16-bit text
 * and back. Paths are converted to UTF-8 with forward slashes before they reach a system call. The
 * app functions at the end load or save whole files through the manager they are given and fail
 * when it is null. Failures come back as return values such as 0, -1 or an empty result.
 */
#include "Platform/UnFile.h"
#include "Platform/UnUtf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	FFileManagerLinux DefaultFileManager;

	bool StatPath(const TCHAR* Path, struct stat& Info)
	{
		return Path && stat(appToSystemPath(Path).c_str(), &Info) == 0;
	}

	// A directory that is already there counts as success, a file of that name does not. errno is
	// read before stat, which could change it.
	bool MakeOne(const std::string& Path)
	{
		if (mkdir(Path.c_str(), 0777) == 0)
			return true;
		struct stat Info;
		return errno == EEXIST && stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
	}
}

FFileManager* GFileManager = &DefaultFileManager;

FFileManager::~FFileManager()
{
}

std::string appToSystemPath(const TCHAR* Path)
{
	std::string Out = appToUtf8(Path);
	std::replace(Out.begin(), Out.end(), '\\', '/');
	return Out;
}

UBOOL FFileManagerLinux::ReadFile(const TCHAR* Filename, TArray<BYTE>& Result)
{
	Result.Empty();
	// fopen can open a directory for reading on Linux, so anything but a regular file is turned
	// away first.
	if (!Filename || !*Filename || !FileExists(Filename))
		return 0;
	FILE* File = std::fopen(appToSystemPath(Filename).c_str(), "rb");
	if (!File)
		return 0;
	BYTE Chunk[65536];
	size_t Got;
	while ((Got = std::fread(Chunk, 1, sizeof(Chunk), File)) > 0)
	{
		if ((size_t)Result.Num() + Got > (size_t)INT_MAX)
		{
			std::fclose(File);
			Result.Empty();
			return 0;
		}
		INT At = Result.Add((INT)Got);
		std::memcpy(Result.GetData() + At, Chunk, Got);
	}
	// fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
	// before fclose.
	bool bFailed = std::ferror(File) != 0;
	std::fclose(File);
	if (bFailed)
		Result.Empty();
	return !bFailed;
}

UBOOL FFileManagerLinux::WriteFile(const TCHAR* Filename, const BYTE* Data, INT Count)
{
	if (!Filename || !*Filename || Count < 0 || (Count > 0 && !Data))
		return 0;
	// Opening with wb empties an existing file at once, so a failed write does not leave the old
	// contents.
	FILE* File = std::fopen(appToSystemPath(Filename).c_str(), "wb");
	if (!File)
		return 0;
	bool bOk = Count == 0 || std::fwrite(Data, 1, (size_t)Count, File) == (size_t)Count;
	// Closing flushes the buffer, so a full disk may show up only here. fclose stands first in the
	// test so that it runs after a failed write too.
	bOk = std::fclose(File) == 0 && bOk;
	return bOk;
}

ECreateNewFile FFileManagerLinux::CreateNewFile(const TCHAR* Filename, const BYTE* Data, INT Count)
{
	if (!Filename || !*Filename || Count < 0 || (Count > 0 && !Data))
		return CREATENEW_Failed;
	const std::string Path = appToSystemPath(Filename);
	// O_EXCL makes the existence test and the creation one step, so an existing file is not
	// overwritten.
	const int Handle = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
	if (Handle < 0)
		return errno == EEXIST ? CREATENEW_Exists : CREATENEW_Failed;
	bool bOk = true;
	for (INT Done = 0; bOk && Done < Count;)
	{
		// write may store less than asked: with Count 10 and 6 written, the next pass asks for the
		// other 4. An interrupted call is repeated.
		const ssize_t Wrote = write(Handle, Data + Done, (size_t)(Count - Done));
		if (Wrote > 0)
			Done += (INT)Wrote;
		else
			bOk = Wrote < 0 && errno == EINTR;
	}
	bOk = close(Handle) == 0 && bOk;
	// Removes the partial file, so that another attempt does not end in CREATENEW_Exists.
	if (!bOk)
		unlink(Path.c_str());
	return bOk ? CREATENEW_Written : CREATENEW_Failed;
}

INT FFileManagerLinux::FileSize(const TCHAR* Filename)
{
	struct stat Info;
	if (!StatPath(Filename, Info) || !S_ISREG(Info.st_mode))
		return -1;
	return Info.st_size > INT_MAX ? INT_MAX : (INT)Info.st_size;
}

UBOOL FFileManagerLinux::FileExists(const TCHAR* Filename)
{
	struct stat Info;
	return StatPath(Filename, Info) && S_ISREG(Info.st_mode);
}

UBOOL FFileManagerLinux::DirectoryExists(const TCHAR* Path)
{
	struct stat Info;
	return StatPath(Path, Info) && S_ISDIR(Info.st_mode);
}

UBOOL FFileManagerLinux::Delete(const TCHAR* Filename, UBOOL RequireExists)
{
	if (!Filename || !*Filename)
		return 0;
	if (std::remove(appToSystemPath(Filename).c_str()) == 0)
		return 1;
	return errno == ENOENT && !RequireExists;
}

UBOOL FFileManagerLinux::MakeDirectory(const TCHAR* Path, UBOOL Tree)
{
	if (!Path || !*Path)
		return 0;
	std::string Full = appToSystemPath(Path);
	while (Full.size() > 1 && Full.back() == '/')
		Full.pop_back();
	if (!Tree)
		return MakeOne(Full);
	// The search starts at 1 to pass a leading slash: /a/b/c makes /a and /a/b here and the full
	// path below. Doubled slashes are skipped.
	for (size_t Slash = Full.find('/', 1); Slash != std::string::npos; Slash = Full.find('/', Slash + 1))
		if (Full[Slash - 1] != '/' && !MakeOne(Full.substr(0, Slash)))
			return 0;
	return MakeOne(Full);
}

TArray<FString> FFileManagerLinux::FindFiles(const TCHAR* Wildcard, UBOOL Files, UBOOL Directories)
{
	TArray<FString> Result;
	std::string Full = appToSystemPath(Wildcard);
	size_t Slash = Full.rfind('/');
	// The slash stays in Dir so that "/x*" searches "/" and not an empty path.
	std::string Dir = Slash == std::string::npos ? "." : Full.substr(0, Slash + 1);
	std::string Pattern = Slash == std::string::npos ? Full : Full.substr(Slash + 1);
	if (Pattern.empty())
		return Result;
	DIR* Handle = opendir(Dir.c_str());
	if (!Handle)
		return Result;
	std::vector<std::string> Names;
	while (dirent* Entry = readdir(Handle))
	{
		std::string Name = Entry->d_name;
		if (Name == "." || Name == ".." || fnmatch(Pattern.c_str(), Name.c_str(), FNM_CASEFOLD) != 0)
			continue;
		struct stat Info;
		// stat follows links, so a link counts as what it points to and a broken one is left out.
		if (stat((Dir + "/" + Name).c_str(), &Info) != 0)
			continue;
		if ((S_ISREG(Info.st_mode) && Files) || (S_ISDIR(Info.st_mode) && Directories))
			Names.push_back(Name);
	}
	closedir(Handle);
	// readdir gives no fixed order.
	std::sort(Names.begin(), Names.end());
	for (const std::string& Name : Names)
		Result.AddItem(appFromUtf8(Name.c_str()));
	return Result;
}

SQWORD FFileManagerLinux::GetGlobalTime(const TCHAR* Filename)
{
	struct stat Info;
	return StatPath(Filename, Info) ? (SQWORD)Info.st_mtime : -1;
}

UBOOL FFileManagerLinux::SetDefaultDirectory(const TCHAR* Path)
{
	return Path && *Path && chdir(appToSystemPath(Path).c_str()) == 0;
}

FString FFileManagerLinux::GetDefaultDirectory()
{
	char Path[PATH_MAX + 1];
	if (!getcwd(Path, sizeof(Path)))
		return FString();
	return appFromUtf8(Path);
}

UBOOL appLoadFileToArray(TArray<BYTE>& Result, const TCHAR* Filename, FFileManager* FileManager)
{
	return FileManager && FileManager->ReadFile(Filename, Result);
}

FString appBytesToString(const BYTE* Data, INT Count)
{
	std::u16string Text;
	if (!Data || Count <= 0)
		return FString();
	if (Count >= 2 && Data[0] == 0xFF && Data[1] == 0xFE)
	{
		// An odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2 characters, low byte first.
		Text.resize((size_t)(Count - 2) / 2);
		for (size_t i = 0; i < Text.size(); i++)
			Text[i] = (TCHAR)(Data[2 + 2 * i] | (Data[3 + 2 * i] << 8));
	}
	else
	{
		Text.resize((size_t)Count);
		for (INT i = 0; i < Count; i++)
			Text[(size_t)i] = (TCHAR)Data[i];
	}
	return FString(std::move(Text));
}

UBOOL appLoadFileToString(FString& Result, const TCHAR* Filename, FFileManager* FileManager)
{
	TArray<BYTE> Bytes;
	if (!appLoadFileToArray(Bytes, Filename, FileManager))
		return 0;
	Result = appBytesToString(Bytes.GetData(), Bytes.Num());
	return 1;
}

UBOOL appSaveArrayToFile(const TArray<BYTE>& Array, const TCHAR* Filename, FFileManager* FileManager)
{
	return FileManager && FileManager->WriteFile(Filename, Array.GetData(), Array.Num());
}

UBOOL appSaveStringToFile(const FString& String, const TCHAR* Filename, UBOOL bForceUnicode, FFileManager* FileManager)
{
	const std::u16string& Text = String.GetText();
	// One character of 0x100 or above puts the whole text in UTF-16; otherwise a byte holds each
	// character without loss.
	bool bUnicode = bForceUnicode || std::any_of(Text.begin(), Text.end(), [](TCHAR C) { return C >= 0x100; });
	std::string Bytes;
	if (bUnicode)
	{
		Bytes.reserve(2 + Text.size() * 2);
		Bytes += "\xFF\xFE";
		for (TCHAR C : Text)
		{
			Bytes.push_back((char)(C & 0xFF));
			Bytes.push_back((char)(C >> 8));
		}
	}
	else
	{
		Bytes.reserve(Text.size());
		for (TCHAR C : Text)
			Bytes.push_back((char)C);
	}
	if (Bytes.size() > (size_t)INT_MAX)
		return 0;
	return FileManager
		&& FileManager->WriteFile(Filename, reinterpret_cast<const BYTE*>(Bytes.data()), (INT)Bytes.size());
}
