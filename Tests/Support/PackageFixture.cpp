/*
 * Sets up a temporary package tree and makes it the process's configuration: folders and ini
 * first, then the base folder, then GConfig.
 */
#include "PackageFixture.h"

#include <filesystem>
#include <stdexcept>

FPackageFolder::FPackageFolder(const std::string& ExtraIni) : Folder("zorpkg-")
{
	for (const char* Sub : {"Packages", "Maps"})
		std::filesystem::create_directories(Folder.Path() + Sub);
	// ExtraIni follows the [Core.System] lines, so keys without a section header of their own join
	// that section.
	Folder.Write("System/Test.ini", "[Core.System]\nPaths=../Packages/*.zpk\nPaths=../Maps/*.zmp\n" + ExtraIni);
	BaseDir = std::make_unique<FScopedBaseDir>(Text("System/"));
	// Needs the base folder set above, as the ini is named without a path.
	Config.Init(TEXT("Test.ini"), TEXT("TestUser.ini"), 1);
	ConfigGuard = std::make_unique<TGuardValue<FConfigCache*>>(GConfig, &Config);
}

FPackageFolder::~FPackageFolder()
{
	// GConfig and the base folder go back before the files go.
	ConfigGuard.reset();
	BaseDir.reset();
}

void FPackageFolder::SavePackage(FPackageBuilder& Builder, const std::string& Name) const
{
	if (!Builder.Save(*PackageFile(Name)))
		throw std::runtime_error("can't write package " + Name);
}

void FPackageFolder::WriteBytes(const FString& Path, const TArray<BYTE>& Bytes) const
{
	if (!appSaveArrayToFile(Bytes, *Path))
		throw std::runtime_error("can't write " + appToUtf8(*Path));
}
