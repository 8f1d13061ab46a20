// UPackage: the outermost object of every package, loaded or made in memory.
#pragma once

#include "Platform/UnClass.h"

class CORE_API UPackage : public UObject
{
	DECLARE_CLASS(UPackage, UObject, 0, Core)

public:
	UPackage() = default;

	DWORD PackageFlags = 0;
};
