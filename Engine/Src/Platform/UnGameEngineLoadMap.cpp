// UGameEngine::LoadMap and its steps.
#include "Engine.h"

namespace
{
	// A value that may go into an ini file: no control characters.
	UBOOL IsPlainIniValue(const TCHAR* Value)
	{
		// A line break would start a new line in the ini file, so one character below 0x20 refuses
		// the whole value; an empty value passes.
		for (const TCHAR* C = Value; *C; C++)
			if (*C < 0x20)
				return 0;
		return 1;
	}
}

// Runs one step and returns 0 to stop the load. VerifyPackages is the one step that can return 0;
// the others finish with 1 or fail inside the step.
UBOOL UGameEngine::RunLoadMapStep(ELoadMapStep Step, FLoadMapContext& Context, FString& Error)
{
	switch (Step)
	{
	case ELoadMapStep::Start:
		guard(MAP_Start);
		LoadMapStart(Context);
		unguard;
		break;
	case ELoadMapStep::DisplayLoadingScreen:
		guard(MAP_DisplayLoadingScreen);
		LoadMapDisplayLoadingScreen(Context);
		unguard;
		break;
	case ELoadMapStep::VerifyPackages:
		guard(MAP_VerifyPackages);
		// Has to run before ExitLevel: a failed check then makes LoadMap return null while the old
		// GLevel is still in place.
		return LoadMapVerifyPackages(Context, Error);
		unguard;
	case ELoadMapStep::NotifyLevelChange:
		guard(NotifyLevelChange);
		LoadMapNotifyLevelChange(Context);
		unguard;
		break;
	case ELoadMapStep::DissociateViewports:
		guard(DissociateViewports);
		LoadMapDissociateViewports(Context);
		unguard;
		break;
	case ELoadMapStep::ExitLevel:
		guard(ExitLevel);
		LoadMapExitLevel(Context);
		unguard;
		break;
	case ELoadMapStep::LoadLevel:
		guard(LoadLevel);
		LoadMapLoadLevel(Context);
		unguard;
		break;
	case ELoadMapStep::VerifyClasses:
		guard(VerifyClasses);
		LoadMapVerifyClasses(Context);
		unguard;
		break;
	case ELoadMapStep::ProcessHubStack:
		guard(ProcessHubStack);
		LoadMapProcessHubStack(Context);
		unguard;
		break;
	case ELoadMapStep::InitLevel:
		guard(InitLevel);
		LoadMapInitLevel(Context);
		unguard;
		break;
	case ELoadMapStep::Cleanup:
		guard(Cleanup);
		LoadMapCleanup(Context);
		unguard;
		break;
	case ELoadMapStep::SetupZones:
		LoadMapSetupZones(Context);
		break;
	case ELoadMapStep::InitGameInfo:
		guard(InitGameInfo);
		LoadMapInitGameInfo(Context, Error);
		unguard;
		break;
	case ELoadMapStep::BeginPlay:
		guard(BeginPlay);
		LoadMapBeginPlay(Context, Error);
		unguard;
		break;
	case ELoadMapStep::Rearrange:
		guard(Rearrange);
		LoadMapRearrange(Context);
		unguard;
		break;
	case ELoadMapStep::ClientInit:
		guard(ClientInit);
		LoadMapClientInit(Context, Error);
		unguard;
		guard(RememberURL);
		LoadMapRememberURL(Context);
		unguard;
		break;
	default:
		break;
	}
	return 1;
}

// Runs the steps in the numeric order of ELoadMapStep, so reordering the enum reorders the load;
// FLoadMapContext carries what one step finds to later ones. Returns the new GLevel, or null with
// Error set when the package check fails.
ULevel* UGameEngine::LoadMap(
	const FURL& URL, UPendingLevel* Pending, const TMap<FString, FString>* TravelInfo, FString& Error)
{
	guard(UGameEngine::LoadMap);
	Error = FString();
	FLoadMapContext Context;
	Context.URL = URL;
	Context.Pending = Pending;
	Context.TravelInfo = TravelInfo;
	for (INT Step = 0; Step < (INT)ELoadMapStep::Count; Step++)
		if (!RunLoadMapStep((ELoadMapStep)Step, Context, Error))
			return nullptr;
	ZOR_FinishLoadMap(this, GLevel, URL);
	return GLevel;
	unguard;
}

void UGameEngine::LoadMapStart(FLoadMapContext& Context)
{
	GLog->Logf(TEXT("LoadMap: %s"), *Context.URL.String());
	// Taken now because LoadMapExitLevel clears GLevel and LoadMapProcessHubStack still needs the
	// old number; without a level or a level info it is 0.
	Context.SavedHubStackLevel = GLevel && GLevel->GetLevelInfo() ? GLevel->GetLevelInfo()->HubStackLevel : 0;
}

void UGameEngine::LoadMapDisplayLoadingScreen(FLoadMapContext& Context)
{
	ALevelInfo* Info = GLevel ? GLevel->GetLevelInfo() : nullptr;
	if (!Client || !Client->Viewports.Num() || !Info || Context.URL.HasOption(TEXT("quiet")))
		return;
	// LevelAction is LEVACT_Loading just for this one PaintProgress call and goes back to
	// LEVACT_None below; Pauser is not restored.
	Info->LevelAction = LEVACT_Loading;
	Info->Pauser = nullptr;
	PaintProgress();
	if (Audio)
		Audio->SetViewport(Audio->GetViewport());
	Info->LevelAction = LEVACT_None;
}

UBOOL UGameEngine::LoadMapVerifyPackages(FLoadMapContext& Context, FString& Error)
{
	// BeginLoad and EndLoad have to pair up, so the catch block closes the load as well when
	// something in the try block throws.
	UObject::BeginLoad();
	try
	{
		// One missing package fails the whole load. The name check stands first, so a name that is
		// not plain is not looked up on disk.
		if (Context.Pending)
			for (const FString& Name : Context.Pending->PackageNames)
			{
				FString File;
				if (!appIsPlainPackageName(*Name) || !appFindPackageFile(*Name, File))
					appThrowf(TEXT("Can't find package '%s'"), *Name);
			}
		const FString Package = Context.URL.MapPackageName();
		if (!appIsPlainPackageName(*Package))
			appThrowf(TEXT("Invalid map name '%s'"), *Context.URL.Map);
		UPackage* Parent = UObject::CreatePackage(nullptr, *Package);
		ULinkerLoad* Linker = UObject::GetPackageLinker(Parent, nullptr, LOAD_Throw | LOAD_NoWarn, nullptr);
		if (!Linker)
			appThrowf(TEXT("Can't find file for package '%s'"), *Package);
		Linker->Create(ULevel::StaticClass(), FName(TEXT("MyLevel")), LOAD_Verify, 1);
		UObject::EndLoad();
	}
	catch (const FError& Failure)
	{
		UObject::EndLoad();
		Error = FString(Failure.GetMessage());
		SetProgress(LocalizeError(TEXT("UrlFailed"), TEXT("Core")), *Error, 6.f);
		return 0;
	}
	return 1;
}

void UGameEngine::LoadMapNotifyLevelChange(FLoadMapContext& Context)
{
	(void)Context;
	if (GLevel)
		NotifyLevelChange();
}

void UGameEngine::LoadMapDissociateViewports(FLoadMapContext& Context)
{
	(void)Context;
	if (!Client)
		return;
	// Both directions of the link are cut, so no viewport keeps a controller of the level being
	// left. Actor->Player is cleared just when it still names this viewport.
	for (UViewport* Viewport : Client->Viewports)
		if (APlayerController* Actor = Viewport->Actor)
		{
			if (Actor->IsValid() && Actor->Player == Viewport)
				Actor->Player = nullptr;
			Viewport->Actor = nullptr;
		}
}

void UGameEngine::LoadMapExitLevel(FLoadMapContext& Context)
{
	if (!GLevel)
		return;
	ZOR_NotifyLevelExit(this, GLevel);
	if (GLevel->NetDriver)
	{
		// The driver belongs to the level and goes with it. GLevel itself is just unset below, not
		// deleted, and LoadMapLoadLevel puts the new level there.
		delete GLevel->NetDriver;
		GLevel->NetDriver = nullptr;
	}
	if (Context.URL.HasOption(TEXT("push")))
		GLog->Logf(NAME_Warning, TEXT("Levels are not saved for the hub stack: %s"), GLevel->GetPathName());
	GLevel = nullptr;
}

void UGameEngine::LoadMapLoadLevel(FLoadMapContext& Context)
{
	const FString Package = Context.URL.MapPackageName();
	UObject::BeginLoad();
	Context.MapParent = UObject::CreatePackage(nullptr, *Package);
	GLevel = (ULevel*)UObject::StaticLoadObject(
		ULevel::StaticClass(), Context.MapParent, TEXT("MyLevel"), nullptr, LOAD_NoFail, nullptr);
	UObject::EndLoad();
	// Later steps use Context.Info without a null test, so a map whose first actor is no
	// ALevelInfo ends in appErrorf here.
	Context.Info = GLevel->GetLevelInfo();
	if (!Context.Info)
		appErrorf(TEXT("The map %s has no level info"), *Package);
}

void UGameEngine::LoadMapVerifyClasses(FLoadMapContext& Context)
{
	// There is no script: native classes need no member offsets checked.
	(void)Context;
}

void UGameEngine::LoadMapProcessHubStack(FLoadMapContext& Context)
{
	const FURL& URL = Context.URL;
	ALevelInfo* Info = Context.Info;
	// With load, the number stored in the map stands. Otherwise push is tested before pop: from a
	// saved 2, push gives 3 and pop gives 1, while pop from 0 gives Max(-1, 0) = 0.
	if (!URL.HasOption(TEXT("load")))
		Info->HubStackLevel = URL.HasOption(TEXT("push")) ? Context.SavedHubStackLevel + 1
			: URL.HasOption(TEXT("pop"))                  ? Max(Context.SavedHubStackLevel - 1, 0)
														  : Context.SavedHubStackLevel;
	guard(ActivatePending);
	if (UPendingLevel* _Pending = Context.Pending)
	{
		UGameEngine* Engine = this;
		if (!Engine->GLevel)
			appFailAssert("Engine->GLevel", __FILE__, __LINE__);
		if (!(_Pending == Engine->GPendingLevel))
			appFailAssert("_Pending==Engine->GPendingLevel", __FILE__, __LINE__);
		if (Engine->GLevel->NetDriver)
			appFailAssert("!Engine->GLevel->NetDriver", __FILE__, __LINE__);
		// The pending level's driver moves to the new level, and clearing the old pointer leaves
		// one owner. Once a driver is handed over, GLevel->IsServer() is false and
		// LoadMapInitGameInfo spawns no game info.
		Engine->GLevel->NetDriver = _Pending->NetDriver;
		_Pending->NetDriver = nullptr;
	}
	unguard;
}

void UGameEngine::LoadMapInitLevel(FLoadMapContext& Context)
{
	if (!Context.URL.HasOption(TEXT("load")))
		GLevel->URL = Context.URL;
	GLevel->Engine = this;
	Context.Info->EngineVersion = TEXT("120");
	Context.Info->MinNetVersion = TEXT("120");
	Context.Info->ComputerName = appComputerName();
}

void UGameEngine::LoadMapCleanup(FLoadMapContext& Context)
{
	(void)Context;
	if (appStricmp(GLevel->GetOuter()->GetName(), TEXT("Entry")) == 0)
		return;
	UObject::CollectGarbage(RF_Native | RF_Standalone);
}

void UGameEngine::LoadMapSetupZones(FLoadMapContext& Context)
{
	(void)Context;
	if (Audio)
		Audio->CleanUp();
	GLevel->SetActorZones();
	GLevel->UpdateZoneDistances();
}

void UGameEngine::LoadMapInitGameInfo(FLoadMapContext& Context, FString& Error)
{
	(void)Error;
	const FURL& URL = Context.URL;
	// Built before the server test, so it is filled on clients too: the options Listen and Team=1
	// become ?Listen?Team=1, which LoadMapBeginPlay hands to eventInitGame.
	Context.GameOptions = FString();
	for (const FString& Option : URL.Op)
		Context.GameOptions += FString(TEXT("?")) + Option;
	if (!GLevel->IsServer())
		return;

	// The URL's GAME=, the map's own, else the engine ini's.
	FString GameClassName = FString(URL.GetOption(TEXT("GAME="), TEXT("")));
	if (!GameClassName.IsEmpty() && !appIsPlainObjectPath(*GameClassName))
	{
		GLog->Logf(NAME_Warning, TEXT("Ignoring the game class of the URL: it is no class name"));
		GameClassName = FString();
	}
	UClass* GameClass = nullptr;
	if (!GameClassName.IsEmpty())
	{
		// A class from the URL may come back null, which leads on to the map's or the ini's
		// choice. The later load uses LOAD_NoFail, as nothing is left to fall back on.
		GameClass =
			UObject::StaticLoadClass(AGameInfo::StaticClass(), nullptr, *GameClassName, nullptr, LOAD_NoWarn, nullptr);
		if (!GameClass)
			GLog->Logf(NAME_Warning, TEXT("Ignoring the game class of the URL: it can't be loaded"));
	}
	if (!GameClass)
	{
		GameClassName = Context.Info->DefaultGameType;
		if (GameClassName.IsEmpty() && GConfig)
			GConfig->GetString(TEXT("Engine.Engine"), TEXT("DefaultGame"), GameClassName);
		if (GameClassName.IsEmpty())
			GameClassName = TEXT("Engine.GameInfo");
		GameClass =
			UObject::StaticLoadClass(AGameInfo::StaticClass(), nullptr, *GameClassName, nullptr, LOAD_NoFail, nullptr);
	}
	Context.Info->Game = (AGameInfo*)GLevel->SpawnActor(GameClass);
	if (!Context.Info->Game)
		appErrorf(TEXT("Couldn't spawn the game info %s"), GameClass->GetName());
	GLog->Logf(TEXT("Game class is '%s'"), GameClass->GetName());

	if (URL.HasOption(TEXT("Listen")))
	{
		guard(Listen);
		if (GPendingLevel)
		{
			guard(CancelPendingForListen);
			delete GPendingLevel;
			GPendingLevel = nullptr;
			unguard;
		}
		FString ListenError;
		if (!GLevel->Listen(ListenError))
			appErrorf(TEXT("%s"),
				*appFormatLocalized(
					LocalizeError(TEXT("ServerListen"), TEXT("Engine")), TEXT("Can't listen:"), *ListenError));
		unguard;
	}
}

void UGameEngine::LoadMapBeginPlay(FLoadMapContext& Context, FString& Error)
{
	ALevelInfo* Info = Context.Info;
	// The collision hash comes first, so that actors spawned or moved by the events below are
	// filed in it.
	GLevel->SetActorCollision(1);
	GLevel->TimeSeconds = 0.f;
	Info->TimeSeconds = 0.f;
	if (Info->Game)
		Info->Game->eventInitGame(Context.GameOptions, Error);

	// The start-up pass over the level's actors.
	Info->bStartup = 1;
	auto EachActor = [&](auto&& Fn) {
		// Num() is read anew on each turn because an event may spawn actors: they land at the end
		// of the list and are reached in the same pass. An index also survives a reallocated
		// array.
		for (INT i = 0; i < GLevel->Actors.Num(); i++)
			if (AActor* Actor = GLevel->Actors(i); Actor && !Actor->bDeleteMe)
				Fn(Actor);
	};
	// One event goes through the whole list before the next one starts, so by eventBeginPlay the
	// actors present from the start have had eventPreBeginPlay.
	EachActor([](AActor* Actor) { Actor->eventPreBeginPlay(); });
	EachActor([](AActor* Actor) { Actor->eventBeginPlay(); });
	EachActor([](AActor* Actor) { Actor->SetZone(1, 1); });
	EachActor([](AActor* Actor) { Actor->eventPostBeginPlay(); });
	EachActor([](AActor* Actor) { Actor->eventSetInitialState(); });
	// Set after the passes: from here SpawnActor runs the start events itself. Set earlier, an
	// actor spawned during a pass would get events from both.
	Info->bBegunPlay = 1;
	Info->bStartup = 0;
}

void UGameEngine::LoadMapRearrange(FLoadMapContext& Context)
{
	(void)Context;
	GLevel->ReorderActors();
}

void UGameEngine::LoadMapClientInit(FLoadMapContext& Context, FString& Error)
{
	if (!Client)
		return;
	for (UViewport* Viewport : Client->Viewports)
		if (!GLevel->SpawnPlayActor(Viewport, ROLE_SimulatedProxy, Context.URL, Error))
			appErrorf(TEXT("%s"), *Error);
	if (Audio && Client->Viewports.Num())
		Audio->SetViewport(Client->Viewports(0));
	// Keys held down on the old level must not count as pressed on the new one.
	for (UViewport* Viewport : Client->Viewports)
		if (Viewport->Input)
			Viewport->Input->ResetInput();
}

void UGameEngine::LoadMapRememberURL(FLoadMapContext& Context)
{
	LastURL = Context.URL;
	if (!GConfig)
		return;
	for (const TCHAR* Key :
		{TEXT("Name"), TEXT("Team"), TEXT("Class"), TEXT("Skin"), TEXT("Face"), TEXT("Voice"), TEXT("OverrideClass")})
	{
		// The loop builds Name= from Name and so on. A key missing from the URL leaves the stored
		// setting alone, while Name= with nothing after it stores an empty one.
		const FString Match = FString(Key) + TEXT("=");
		const TCHAR* Value = Context.URL.GetOption(*Match, nullptr);
		if (!Value)
			continue;
		if (IsPlainIniValue(Value))
			GConfig->SetString(TEXT("DefaultPlayer"), Key, Value, TEXT("User"));
		else
			GLog->Logf(NAME_Warning, TEXT("Not saving the player's %s: it holds control characters"), Key);
	}
}
