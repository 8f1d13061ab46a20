// The file manager: whole-file reads and writes, folders, listings and times.
// Paths may use '\' or '/'; relative paths start in the current folder.
#pragma once

#include "Platform/UnTemplate.h"

// What an exclusive create did.
enum ECreateNewFile
{
	CREATENEW_Written, // the file was made and holds the bytes
	CREATENEW_Exists, // a file or folder of that name is there already; nothing was touched
	CREATENEW_Failed, // it could not be made or written; nothing is left behind
};

class CORE_API FFileManager
{
public:
	virtual ~FFileManager();

	// Reads the whole file; 0 when it cannot be read.
	virtual UBOOL ReadFile(const TCHAR* Filename, TArray<BYTE>& Result) = 0;
	// Creates or replaces the file with Count bytes; 0 on any failure.
	virtual UBOOL WriteFile(const TCHAR* Filename, const BYTE* Data, INT Count) = 0;
	// Makes a new file with Count bytes, never replacing one (the check and the creation are
	// one step of the file system).
	virtual ECreateNewFile CreateNewFile(const TCHAR* Filename, const BYTE* Data, INT Count) = 0;
	// The size of a file in bytes, or -1 when it is missing or not a file.
	virtual INT FileSize(const TCHAR* Filename) = 0;
	virtual UBOOL FileExists(const TCHAR* Filename) = 0;
	virtual UBOOL DirectoryExists(const TCHAR* Path) = 0;
	// Deletes a file. A missing file counts as success unless RequireExists.
	virtual UBOOL Delete(const TCHAR* Filename, UBOOL RequireExists = 0) = 0;
	// Makes a folder (and its missing parents with Tree); an existing folder counts as success.
	virtual UBOOL MakeDirectory(const TCHAR* Path, UBOOL Tree = 0) = 0;
	// Names (without folder) matching the wildcard of the last path part ('*' and '?',
	// any case), sorted. Files and/or Directories choose what is listed.
	virtual TArray<FString> FindFiles(const TCHAR* Wildcard, UBOOL Files, UBOOL Directories) = 0;
	// Last modification, in seconds since 1970-01-01 UTC; -1 when missing.
	virtual SQWORD GetGlobalTime(const TCHAR* Filename) = 0;
	virtual UBOOL SetDefaultDirectory(const TCHAR* Path) = 0;
	virtual FString GetDefaultDirectory() = 0;
};

// The file manager over the POSIX file system.
class CORE_API FFileManagerLinux : public FFileManager
{
public:
	UBOOL ReadFile(const TCHAR* Filename, TArray<BYTE>& Result) override;
	UBOOL WriteFile(const TCHAR* Filename, const BYTE* Data, INT Count) override;
	ECreateNewFile CreateNewFile(const TCHAR* Filename, const BYTE* Data, INT Count) override;
	INT FileSize(const TCHAR* Filename) override;
	UBOOL FileExists(const TCHAR* Filename) override;
	UBOOL DirectoryExists(const TCHAR* Path) override;
	UBOOL Delete(const TCHAR* Filename, UBOOL RequireExists = 0) override;
	UBOOL MakeDirectory(const TCHAR* Path, UBOOL Tree = 0) override;
	TArray<FString> FindFiles(const TCHAR* Wildcard, UBOOL Files, UBOOL Directories) override;
	SQWORD GetGlobalTime(const TCHAR* Filename) override;
	UBOOL SetDefaultDirectory(const TCHAR* Path) override;
	FString GetDefaultDirectory() override;
};

CORE_API extern FFileManager* GFileManager;

// A path for the operating system: '\' turned into '/', in UTF-8.
CORE_API std::string appToSystemPath(const TCHAR* Path);

// A file's bytes as text: FF FE starts UTF-16LE (an odd last byte is dropped),
// anything else is widened byte by byte. Embedded zeros are kept.
CORE_API FString appBytesToString(const BYTE* Data, INT Count);

CORE_API UBOOL appLoadFileToArray(
	TArray<BYTE>& Result, const TCHAR* Filename, FFileManager* FileManager = GFileManager);
// The file's text, as appBytesToString reads it.
CORE_API UBOOL appLoadFileToString(FString& Result, const TCHAR* Filename, FFileManager* FileManager = GFileManager);
CORE_API UBOOL appSaveArrayToFile(
	const TArray<BYTE>& Array, const TCHAR* Filename, FFileManager* FileManager = GFileManager);
// Saves one byte per character when every character is below 256, otherwise (or with
// bForceUnicode) FF FE and UTF-16LE.
CORE_API UBOOL appSaveStringToFile(
	const FString& String, const TCHAR* Filename, UBOOL bForceUnicode = 0, FFileManager* FileManager = GFileManager);
