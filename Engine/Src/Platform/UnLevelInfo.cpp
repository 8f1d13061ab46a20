// Zones, the level info, the game info and its native login.
#include "UnEngineEvents.h"

// Holds the settings of zones and of the level, and brings players into the game. A login enters
// through eventLogin, which raises the Login event first and falls back to NativeLogin when Raise
// returns false. NativeLogin finds a start point, spawns a controller there and then a pawn for it
// to possess, whose class the login options may choose. When it fails it returns null and puts the
// reason in Error. Players are counted in eventPostLogin, so a login alone leaves NumPlayers as it
// was.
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
	// Terrains is shown to archives that neither load nor save, such as one that collects
	// references, and so stays out of the stored layout.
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
	// The event hands back a plain object; one that is no player controller becomes null here.
	return Cast<APlayerController>(Parms.ReturnValue);
	unguard;
}

void AGameInfo::eventPostLogin(APlayerController* NewPlayer)
{
	// Counted before the event, so a PostLogin handler sees a NumPlayers that includes the new
	// player.
	NumPlayers++;
	EngineEvents::FObjectParms Parms{NewPlayer};
	EngineEvents::Raise(this, TEXT("PostLogin"), &Parms);
}

namespace
{
	// The value of the login option Key ("?Key=Value"), key matched ignoring case; empty
	// when the options hold none.
	FString LoginOption(const FString& Options, const TCHAR* Key)
	{
		const INT KeyLen = appStrlen(Key);
		const TCHAR* At = *Options;
		while (*At)
		{
			const TCHAR* Next = At;
			while (*Next && *Next != '?')
				Next++;
			// The length test keeps At[KeyLen] inside this option. For
			// "?Name=Bob?Class=Engine.Pawn" and the key "Class", the matching option has 17
			// characters, so 17 - 5 - 1 = 11 are kept: "Engine.Pawn". Of duplicate options the
			// first wins.
			if (Next - At > KeyLen && appStrnicmp(At, Key, KeyLen) == 0 && At[KeyLen] == '=')
				return FString(At + KeyLen + 1).Left((INT)(Next - At) - KeyLen - 1);
			At = *Next ? Next + 1 : Next;
		}
		return FString();
	}

	// The pawn class the login's Class= option names, else Default. Only a plain path of a
	// pawn class is taken.
	UClass* LoginPawnClass(const FString& Options, UClass* Default)
	{
		const FString Path = LoginOption(Options, TEXT("Class"));
		if (Path.IsEmpty())
			return Default;
		// The path comes from the login options, so its form is checked before it reaches the
		// class loader.
		if (!appIsPlainObjectPath(*Path))
		{
			GLog->Logf(NAME_Warning, TEXT("Login: refusing the pawn class of the URL: it is no class name"));
			return Default;
		}
		UClass* Class = UObject::StaticLoadClass(APawn::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn, nullptr);
		if (!Class)
			GLog->Logf(NAME_Warning, TEXT("Login: refusing the pawn class %s: it is no pawn class that loads"), *Path);
		return Class ? Class : Default;
	}
}

APlayerController* AGameInfo::NativeLogin(const FString& Portal, const FString& Options, FString& Error)
{
	guard(AGameInfo::NativeLogin);
	(void)Portal;
	if (!XLevel)
	{
		Error = TEXT("The game has no level");
		return nullptr;
	}
	FVector Start;
	// The first live player start in actor order gives the place.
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
	// A pawn that can't be spawned doesn't fail the login: the controller is still returned,
	// without a pawn.
	if (UClass* PawnClass = LoginPawnClass(Options, DefaultPawnClass))
	{
		// The flag is set for this block alone and gets its old value back when the block is left.
		TGuardValue NoOwnController(ULevel::bSpawningPlayPawn, 1);
		if (APawn* Pawn = Cast<APawn>(XLevel->SpawnActor(PawnClass, NAME_None, Start, FRotator(), nullptr, 1)))
			Controller->Possess(Pawn);
	}
	return Controller;
	unguard;
}

APlayerStart::APlayerStart()
{
	bStatic = 1;
	bNoDelete = 1;
}
