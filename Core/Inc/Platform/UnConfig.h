// The configuration cache: ini files read once, kept in memory, written back on Flush.
//
// Sections and keys ignore case. A file name of null or "System" means the engine
// ini, "User" the user ini; any other name is a file (".ini" added when it has no
// extension) relative to the base folder, '\' read as '/', e.g. "..\Version.ini".
// Files starting with FF FE are UTF-16LE; a UTF-8 mark is dropped and other bytes
// are widened one to one. Flush writes a changed file back in its own order, line
// ends and encoding (UTF-16 once it holds text that bytes cannot carry). A key
// that appears more than once keeps every line; reads and writes use the first.
#pragma once

#include "Platform/UnTemplate.h"

#include <list>
#include <memory>
#include <unordered_map>

class CORE_API FConfigCache
{
public:
	virtual ~FConfigCache();

	virtual UBOOL GetBool(const TCHAR* Section, const TCHAR* Key, UBOOL& Value, const TCHAR* Filename = nullptr) = 0;
	virtual UBOOL GetInt(const TCHAR* Section, const TCHAR* Key, INT& Value, const TCHAR* Filename = nullptr) = 0;
	virtual UBOOL GetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT& Value, const TCHAR* Filename = nullptr) = 0;
	// Copies at most Size - 1 characters and terminates; empty when the key is missing.
	virtual UBOOL GetString(
		const TCHAR* Section, const TCHAR* Key, TCHAR* Value, INT Size, const TCHAR* Filename = nullptr) = 0;
	virtual UBOOL GetString(
		const TCHAR* Section, const TCHAR* Key, FString& Value, const TCHAR* Filename = nullptr) = 0;
	// The stored value, or "" when missing; valid until the key or its file changes.
	virtual const TCHAR* GetStr(const TCHAR* Section, const TCHAR* Key, const TCHAR* Filename = nullptr) = 0;
	// Every "Key=Value" of the section, in file order; 0 when there is no such section.
	virtual UBOOL GetSection(const TCHAR* Section, TArray<FString>& Lines, const TCHAR* Filename = nullptr) = 0;
	// The names of the file's sections, in file order.
	virtual TArray<FString> GetSectionNames(const TCHAR* Filename = nullptr) = 0;

	virtual void SetBool(const TCHAR* Section, const TCHAR* Key, UBOOL Value, const TCHAR* Filename = nullptr) = 0;
	virtual void SetInt(const TCHAR* Section, const TCHAR* Key, INT Value, const TCHAR* Filename = nullptr) = 0;
	virtual void SetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT Value, const TCHAR* Filename = nullptr) = 0;
	virtual void SetString(
		const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const TCHAR* Filename = nullptr) = 0;

	// Writes every changed file (or only Filename); with Read, forgets the files so
	// that the next access reads them again.
	virtual void Flush(UBOOL Read, const TCHAR* Filename = nullptr) = 0;
	// Forgets a file without writing it.
	virtual void UnloadFile(const TCHAR* Filename) = 0;

	// Names the engine and user ini files. With RequireConfig a missing engine ini is fatal.
	virtual void Init(const TCHAR* InSystem, const TCHAR* InUser, UBOOL RequireConfig) = 0;
	// Writes what changed and forgets everything.
	virtual void Exit() = 0;

	// The full path a file name stands for.
	virtual FString ResolveFilename(const TCHAR* Filename) = 0;
};

// The ini cache.
class CORE_API FConfigCacheIni : public FConfigCache
{
public:
	FConfigCacheIni();
	~FConfigCacheIni() override;

	UBOOL GetBool(const TCHAR* Section, const TCHAR* Key, UBOOL& Value, const TCHAR* Filename = nullptr) override;
	UBOOL GetInt(const TCHAR* Section, const TCHAR* Key, INT& Value, const TCHAR* Filename = nullptr) override;
	UBOOL GetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT& Value, const TCHAR* Filename = nullptr) override;
	UBOOL GetString(
		const TCHAR* Section, const TCHAR* Key, TCHAR* Value, INT Size, const TCHAR* Filename = nullptr) override;
	UBOOL GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const TCHAR* Filename = nullptr) override;
	const TCHAR* GetStr(const TCHAR* Section, const TCHAR* Key, const TCHAR* Filename = nullptr) override;
	UBOOL GetSection(const TCHAR* Section, TArray<FString>& Lines, const TCHAR* Filename = nullptr) override;
	TArray<FString> GetSectionNames(const TCHAR* Filename = nullptr) override;

	void SetBool(const TCHAR* Section, const TCHAR* Key, UBOOL Value, const TCHAR* Filename = nullptr) override;
	void SetInt(const TCHAR* Section, const TCHAR* Key, INT Value, const TCHAR* Filename = nullptr) override;
	void SetFloat(const TCHAR* Section, const TCHAR* Key, FLOAT Value, const TCHAR* Filename = nullptr) override;
	void SetString(
		const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const TCHAR* Filename = nullptr) override;

	void Flush(UBOOL Read, const TCHAR* Filename = nullptr) override;
	void UnloadFile(const TCHAR* Filename) override;
	void Init(const TCHAR* InSystem, const TCHAR* InUser, UBOOL RequireConfig) override;
	void Exit() override;
	FString ResolveFilename(const TCHAR* Filename) override;

	class FConfigFile;

private:
	FConfigFile* Find(const TCHAR* Filename);
	const FString* FindValue(const TCHAR* Section, const TCHAR* Key, const TCHAR* Filename);

	FString SystemIni;
	FString UserIni;
	std::list<std::unique_ptr<FConfigFile>> Files;
};

// The configuration cache of the process; null before appInit and after appExit.
CORE_API extern FConfigCache* GConfig;
