// Package files for tests: a temporary folder whose Packages/ and Maps/ folders are
// on the [Core.System] Paths of a configuration cache that the scope installs as
// GConfig (with the base folder pointing at its System/ folder).
#pragma once

#include "Core.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class FPackageFolder
{
public:
	// ExtraIni is appended to the engine ini ("[Section]\nKey=Value\n").
	explicit FPackageFolder(const std::string& ExtraIni = "")
	{
		const char* Base = std::getenv("TMPDIR");
		std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/zorpkg-XXXXXX";
		if (!mkdtemp(Template.data()))
			throw std::runtime_error("mkdtemp failed");
		Root = Template + "/";
		for (const char* Sub : {"System", "Packages", "Maps"})
			std::filesystem::create_directories(Root + Sub);
		std::ofstream(Root + "System/Test.ini", std::ios::binary)
			<< "[Core.System]\nPaths=../Packages/*.zpk\nPaths=../Maps/*.zmp\n"
			<< ExtraIni;
		appSetBaseDir(*Text("System/"));
		Config.Init(TEXT("Test.ini"), TEXT("TestUser.ini"), 1);
		SavedConfig = GConfig;
		GConfig = &Config;
	}
	~FPackageFolder()
	{
		GConfig = SavedConfig;
		appSetBaseDir(nullptr);
		std::error_code Ignored;
		std::filesystem::remove_all(Root, Ignored);
	}
	FPackageFolder(const FPackageFolder&) = delete;
	FPackageFolder& operator=(const FPackageFolder&) = delete;

	FString Text(const std::string& Name) const { return appFromUtf8((Root + Name).c_str()); }
	// Where LoadPackage finds the package Name.
	FString PackageFile(const std::string& Name) const { return Text("Packages/" + Name + ".zpk"); }
	FString MapFile(const std::string& Name) const { return Text("Maps/" + Name + ".zmp"); }

	void SavePackage(FPackageBuilder& Builder, const std::string& Name) const
	{
		if (!Builder.Save(*PackageFile(Name)))
			throw std::runtime_error("can't write package " + Name);
	}
	void WriteBytes(const FString& Path, const TArray<BYTE>& Bytes) const
	{
		if (!appSaveArrayToFile(Bytes, *Path))
			throw std::runtime_error("can't write " + appToUtf8(*Path));
	}

	FConfigCacheIni Config;

private:
	std::string Root;
	FConfigCache* SavedConfig = nullptr;
};
