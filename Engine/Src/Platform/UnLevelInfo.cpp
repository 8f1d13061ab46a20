// Zones, the level info, the game info and its native login.
#include "UnEngineEvents.h"

IMPLEMENT_CLASS(AZoneInfo)
IMPLEMENT_CLASS(ALevelInfo)
IMPLEMENT_CLASS(AGameInfo)
IMPLEMENT_CLASS(APlayerStart)

AZoneInfo::AZoneInfo()
{
	// Part of the map, as the level info is.
	bStatic = 1;
	bNoDelete = 1;
}

void AZoneInfo::Serialize(FArchive& Ar)
{
	guard(AZoneInfo::Serialize);
	Super::Serialize(Ar);
	Ar << ZoneTag << ZoneGravity << bFogZone << DistanceFogStart << DistanceFogEnd;
	Ar << DistanceFogColor << bDistanceFog << bClearToFogColor;
	Ar << AmbientBrightness << AmbientHue << AmbientSaturation;
	if (!Ar.IsLoading() && !Ar.IsSaving())
		Ar << Terrains;
	unguard;
}

ALevelInfo::ALevelInfo()
{
	bStatic = 1;
	bNoDelete = 1;
}

void ALevelInfo::Serialize(FArchive& Ar)
{
	guard(ALevelInfo::Serialize);
	Super::Serialize(Ar);
	Ar << TimeDilation << Title << Author << DefaultGameType << HubStackLevel;
	if (!Ar.IsLoading() && !Ar.IsSaving())
		Ar << Game << ControllerList << PawnList << Pauser;
	unguard;
}

AGameInfo::AGameInfo()
{
	PlayerControllerClass = APlayerController::StaticClass();
	DefaultPawnClass = APawn::StaticClass();
}

void AGameInfo::eventInitGame(const FString& Options, FString& Error)
{
	EngineEvents::FInitGameParms Parms{Options, Error};
	if (EngineEvents::Raise(this, TEXT("InitGame"), &Parms))
		Error = Parms.Error;
}

APlayerController* AGameInfo::eventLogin(const FString& Portal, const FString& Options, FString& Error)
{
	guard(AGameInfo::eventLogin);
	EngineEvents::FLoginParms Parms{Portal, Options, Error, nullptr};
	if (!EngineEvents::Raise(this, TEXT("Login"), &Parms))
		return NativeLogin(Portal, Options, Error);
	Error = Parms.Error;
	return Cast<APlayerController>(Parms.ReturnValue);
	unguard;
}

void AGameInfo::eventPostLogin(APlayerController* NewPlayer)
{
	NumPlayers++;
	EngineEvents::FObjectParms Parms{NewPlayer};
	EngineEvents::Raise(this, TEXT("PostLogin"), &Parms);
}

APlayerController* AGameInfo::NativeLogin(const FString& Portal, const FString& Options, FString& Error)
{
	guard(AGameInfo::NativeLogin);
	(void)Portal;
	(void)Options;
	if (!XLevel)
	{
		Error = TEXT("The game has no level");
		return nullptr;
	}
	FVector Start;
	for (AActor* Actor : XLevel->Actors)
		if (Actor && !Actor->bDeleteMe && Actor->IsA(APlayerStart::StaticClass()))
		{
			Start = Actor->Location;
			break;
		}
	UClass* ControllerClass = PlayerControllerClass ? PlayerControllerClass : APlayerController::StaticClass();
	APlayerController* Controller =
		Cast<APlayerController>(XLevel->SpawnActor(ControllerClass, NAME_None, Start, FRotator(), nullptr, 1));
	if (!Controller)
	{
		Error = TEXT("Couldn't spawn the player controller");
		return nullptr;
	}
	if (DefaultPawnClass)
		if (APawn* Pawn = Cast<APawn>(XLevel->SpawnActor(DefaultPawnClass, NAME_None, Start, FRotator(), nullptr, 1)))
			Controller->Possess(Pawn);
	return Controller;
	unguard;
}

APlayerStart::APlayerStart()
{
	bStatic = 1;
	bNoDelete = 1;
}
