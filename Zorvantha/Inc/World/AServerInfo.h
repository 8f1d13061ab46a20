// The records of the objects the servers report: an AInfo actor that is never
// drawn and only holds what the server said. Records the servers know by id
// are found through GServerInfoMap.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class ZORVANTHA_API AServerInfo : public AInfo
{
	DECLARE_CLASS(AServerInfo, AInfo, 0, Zorvantha)

public:
	AServerInfo() = default;

	INT ServerId = 0;
	INT ServerInfoValue1 = 0; // three values only the scripts use
	INT ServerInfoValue2 = 0;
	INT ServerInfoValue3 = 0;
	// X and Y from the area server's position, Z from the record's own body.
	FVector ServerLocation;
	// Yaw from the occupant's heading; pitch and roll 0.
	FRotator ServerRotation;

	// Takes the record out of GServerInfoMap (only when the map holds this very
	// record under its id), then the engine's Destroy.
	void Destroy() override;
};

// The base of the records whose pawn comes from the model cache.
class ZORVANTHA_API AModelServerInfo : public AServerInfo
{
	DECLARE_CLASS(AModelServerInfo, AServerInfo, 0, Zorvantha)

public:
	AModelServerInfo() = default;

	FName ModelName;
	FString ModelText; // only the scripts use it
	FString DisplayName;
};

// The zone the own player is in; not in the map.
class ZORVANTHA_API AZoneServerInfo : public AInfo
{
	DECLARE_CLASS(AZoneServerInfo, AInfo, 0, Zorvantha)

public:
	AZoneServerInfo() = default;

	FString ZoneName;
	FString ZoneSource;
	BITFIELD bNoPvP : 1 = 0;
	BITFIELD bNoStamina : 1 = 0;
	BITFIELD bNoAttack : 1 = 0;
	BITFIELD bZoneFlag3 : 1 = 0; // never set natively
	BITFIELD bUnderSiege : 1 = 0;
	BITFIELD bNoBooth : 1 = 0;
	BITFIELD bNoMinimap : 1 = 0;
};

// The records by ServerId. It points at them without owning them: they are
// level actors.
ZORVANTHA_API extern TMap<INT, AServerInfo*> GServerInfoMap;
