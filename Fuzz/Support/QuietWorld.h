// What the fuzz targets over the object system run in: logs and warnings go nowhere, and a
// package folder on the search paths is GConfig (with the base folder its System/ folder).
#pragma once

#include "PackageFixture.h"

#include <cstddef>
#include <cstdint>

class FQuietWorld
{
public:
	FOutputDeviceNull Quiet;
	TGuardValue<FOutputDevice*> Log{GLog, &Quiet};
	TGuardValue<FOutputDevice*> Warn{GWarn, &Quiet};
	FPackageFolder Folder;

	// The one world of the process, made on first use.
	static FQuietWorld& Get()
	{
		static FQuietWorld World;
		return World;
	}

	// Data as the package file Name of the folder.
	void WritePackage(const char* Name, const uint8_t* Data, size_t Size)
	{
		TArray<BYTE> Bytes;
		Bytes.Add((INT)Size);
		if (Size)
			appMemcpy(Bytes.GetData(), Data, (INT)Size);
		Folder.WriteBytes(Folder.PackageFile(Name), Bytes);
	}
};

// Runs Load; an ordinary error is the expected end of work on hostile bytes.
template <class TLoad>
void FuzzTry(TLoad Load)
{
	try
	{
		Load();
	}
	catch (const FError&)
	{
	}
}
