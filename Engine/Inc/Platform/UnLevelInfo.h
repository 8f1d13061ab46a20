// The information actors of a level: zones, the level info (a zone of its own, in slot 0
// of every level's list) and the game info that runs the rules of a map.
#pragma once

#include "Platform/UnActor.h"
#include "Platform/UnURL.h"
#include "Platform/UnColor.h"

class ATerrainInfo;

class ENGINE_API AZoneInfo : public AInfo
{
	DECLARE_CLASS(AZoneInfo, AInfo, 0, Engine)

public:
	AZoneInfo();

	// The zone's ambient light.
	BYTE AmbientBrightness = 0;
	BYTE AmbientHue = 0;
	BYTE AmbientSaturation = 255;
	FName ZoneTag;
	FLOAT ZoneGravity = -950.f;
	UBOOL bFogZone = 0;
	FLOAT DistanceFogStart = 3000.f;
	FLOAT DistanceFogEnd = 8000.f;
	// The distance fog's colour, whether the zone draws it, and whether it hides the
	// background scene behind it.
	FColor DistanceFogColor = FColor(0, 0, 0, 255);
	UBOOL bDistanceFog = 0;
	UBOOL bClearToFogColor = 0;
	// The terrains in this zone (ULevel::UpdateTerrainArrays); run-time.
	TArray<ATerrainInfo*> Terrains;

	void Serialize(FArchive& Ar) override;
};

class ENGINE_API ALevelInfo : public AZoneInfo
{
	DECLARE_CLASS(ALevelInfo, AZoneInfo, 0, Engine)

public:
	ALevelInfo();

	FLOAT TimeDilation = 1.f;
	FLOAT TimeSeconds = 0.f;
	FString Title;
	FString Author;
	// The game class a map asks for when the URL names none (empty: the engine's).
	FString DefaultGameType;
	AGameInfo* Game = nullptr;
	BYTE NetMode = NM_Standalone;
	BYTE LevelAction = LEVACT_None;
	// Set while the loader runs the start-up pass of the level's actors.
	UBOOL bStartup = 0;
	UBOOL bBegunPlay = 0;
	// The frame-rate detail flags.
	UBOOL bHighDetailMode = 1;
	UBOOL bDropDetail = 0;
	UBOOL bAggressiveLOD = 0;
	// How deep the level sits on the hub stack.
	INT HubStackLevel = 0;
	FString EngineVersion;
	FString MinNetVersion;
	FString ComputerName;
	// Every controller of the level, linked through AController::nextController.
	AController* ControllerList = nullptr;
	APawn* PawnList = nullptr;
	APlayerController* Pauser = nullptr;

	void Serialize(FArchive& Ar) override;
};

// The rules of a map; the level's game info, spawned by the map loader.
class ENGINE_API AGameInfo : public AInfo
{
	DECLARE_CLASS(AGameInfo, AInfo, 0, Engine)

public:
	AGameInfo();

	// What a login makes when no script does it.
	UClass* PlayerControllerClass = nullptr;
	UClass* DefaultPawnClass = nullptr;
	INT NumPlayers = 0;

	// Events. InitGame hands the game its options; Login makes the player's controller
	// (the native default: a controller of PlayerControllerClass with a pawn of
	// DefaultPawnClass at the level's player start); PostLogin follows a login.
	void eventInitGame(const FString& Options, FString& Error);
	APlayerController* eventLogin(const FString& Portal, const FString& Options, FString& Error);
	void eventPostLogin(APlayerController* NewPlayer);

protected:
	// Login when no script handles it.
	virtual APlayerController* NativeLogin(const FString& Portal, const FString& Options, FString& Error);
};

// Where players come into a map.
class ENGINE_API APlayerStart : public AInfo
{
	DECLARE_CLASS(APlayerStart, AInfo, 0, Engine)

public:
	APlayerStart();
};
