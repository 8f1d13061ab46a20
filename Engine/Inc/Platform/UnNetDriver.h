// UNetDriver and UPendingLevel: the engine's own networking, which the game does not use;
// only what the map loader looks at.
#pragma once

#include "Platform/UnURL.h"

class ENGINE_API UNetDriver : public USubsystem
{
	DECLARE_ABSTRACT_CLASS(UNetDriver, USubsystem, CLASS_Transient | CLASS_Config, Engine)

public:
	UNetDriver() = default;
};

// A level being connected to; it names the packages the server wants.
class ENGINE_API UPendingLevel : public UObject
{
	DECLARE_CLASS(UPendingLevel, UObject, CLASS_Transient, Engine)

public:
	UPendingLevel() = default;

	FURL URL;
	UNetDriver* NetDriver = nullptr;
	// The packages to verify before the map loads.
	TArray<FString> PackageNames;
	FString Error;
};
