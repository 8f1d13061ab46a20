// Package files for tests and benchmarks: a temporary folder whose Packages/ and Maps/
// folders are on the [Core.System] Paths of a configuration cache that the scope
// installs as GConfig (with the base folder pointing at its System/ folder).
#pragma once

#include "ScopedGlobals.h"
#include "TestFolder.h"

#include <memory>
#include <string>

class FPackageFolder
{
public:
	// ExtraIni is appended to the engine ini ("[Section]\nKey=Value\n").
	explicit FPackageFolder(const std::string& ExtraIni = "");
	~FPackageFolder();
	FPackageFolder(const FPackageFolder&) = delete;
	FPackageFolder& operator=(const FPackageFolder&) = delete;

	FString Text(const std::string& Name) const { return Folder.Text(Name); }
	// Where LoadPackage finds the package Name.
	FString PackageFile(const std::string& Name) const { return Text("Packages/" + Name + ".zpk"); }
	FString MapFile(const std::string& Name) const { return Text("Maps/" + Name + ".zmp"); }

	// Writes the package Name (a failure throws std::runtime_error).
	void SavePackage(FPackageBuilder& Builder, const std::string& Name) const;
	void WriteBytes(const FString& Path, const TArray<BYTE>& Bytes) const;

	FTestFolder Folder;
	FConfigCacheIni Config;

private:
	std::unique_ptr<FScopedBaseDir> BaseDir;
	std::unique_ptr<TGuardValue<FConfigCache*>> ConfigGuard;
};
