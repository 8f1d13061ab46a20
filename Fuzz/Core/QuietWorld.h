// What every Core fuzz target runs in: logs and warnings go nowhere, and a package
// folder on the search paths is GConfig (with the base folder its System/ folder).
#pragma once

#include "PackageFixture.h"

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
};
