// UGameEngine: start-up, the frame, the console, browsing and shut-down.
#include "Engine.h"

// Runs the game from start-up to shut-down. Init brings up the render device, entry level, first
// map, viewport, audio and player, each needing some of those before it. Tick advances one frame:
// objects, levels, streaming, pending travel, then drawing through the client. Travel requested
// for a viewport is stored there by SetClientTravel and carried out later by TickTravel, which
// calls Browse. GLevel is the current level, while GEntry keeps the entry level to fall back on.
IMPLEMENT_CLASS(UGameEngine)

UGameEngine* GGameEngine = nullptr;

namespace
{
	// The field of view a frame is drawn with, in degrees.
	constexpr FLOAT DefaultFovAngle = 90.f;

	// The first word of the command line, when it is no switch: the URL to start with.
	FString StartURLOfCommandLine()
	{
		const TCHAR* Str = appCmdLine();
		FString First = ParseToken(Str, 0);
		// A leading switch means no URL was given; the empty result makes Init use the default
		// URL.
		if (First.IsEmpty() || First[0] == '-' || First[0] == '/')
			return FString();
		return First;
	}
}

void UGameEngine::Init()
{
	guard(UGameEngine::Init);
	ZOR_ResetTileGrid(this);
	UEngine::Init();
	GEngineStats.Init();

	Client = new UClient;
	Client->Init(this);
	GRenDev = new URenderDevice;
	if (!GRenDev->Init())
		appErrorf(TEXT("The render device did not start"));

	// The entry level, kept aside.
	FString Error;
	GLevel = nullptr;
	if (!LoadMap(FURL(TEXT("Entry")), nullptr, nullptr, Error))
		appErrorf(TEXT("Failed to load the entry map: %s"), *Error);
	// The entry level is moved aside and GLevel cleared, so the test after browsing shows whether
	// a start map really became current.
	GEntry = GLevel;
	GLevel = nullptr;

	// The start URL, else the default local map.
	FURL DefaultURL;
	const FString StartText = StartURLOfCommandLine();
	// The text is resolved against DefaultURL, which supplies the parts it leaves out.
	FURL URL = StartText.IsEmpty() ? DefaultURL : FURL(&DefaultURL, *StartText, TRAVEL_Partial);
	// The default map is tried only if the failed URL named another one, as repeating the same map
	// would gain nothing.
	if (!Browse(URL, nullptr, Error) && URL.Map != FURL::DefaultLocalMap)
		if (!Browse(FURL(*FURL::DefaultLocalMap), nullptr, Error))
			appErrorf(TEXT("Failed to load the default map %s: %s"), *FURL::DefaultLocalMap, *Error);
	if (!GLevel)
		appErrorf(TEXT("No level after start-up: %s"), *Error);

	UViewport* Viewport = Client->NewViewport(FName(TEXT("Viewport0")));
	Audio = new UAudioSubsystem;
	if (!Audio->Init())
	{
		// The game can run without audio: UEngine::Exec and Exit both test for null.
		delete Audio;
		Audio = nullptr;
	}
	else
		Audio->SetViewport(Viewport);

	ZOR_InitClientServices(this);

	// The player needs both the level and the viewport, so this follows their creation.
	if (!GLevel->SpawnPlayActor(Viewport, ROLE_SimulatedProxy, LastURL, Error))
		appErrorf(TEXT("%s"), *Error);
	Viewport->Input->Init(Viewport);
	Viewport->OpenWindow();

	ZOR_ReinitClientOption(this);
	GLog->Log(NAME_Init, TEXT("Game engine initialized"));
	unguard;
}

void UGameEngine::Exit()
{
	guard(UGameEngine::Exit);
	// The base goes first, so client services and audio shut down while the levels and render
	// device are still set.
	UEngine::Exit();
	if (GPendingLevel)
	{
		delete GPendingLevel;
		GPendingLevel = nullptr;
	}
	GLevel = nullptr;
	GEntry = nullptr;
	GStaticLevel = nullptr;
	if (GRenDev)
	{
		delete GRenDev;
		GRenDev = nullptr;
	}
	GLog->Log(NAME_Exit, TEXT("Game engine shut down"));
	unguard;
}

void UGameEngine::Destroy()
{
	guard(UGameEngine::Destroy);
	if (GGameEngine == this)
		GGameEngine = nullptr;
	// Exit leaves GRenDev null; this covers an engine destroyed without it.
	if (GRenDev && GRenDev->IsValid())
		delete GRenDev;
	GRenDev = nullptr;
	Super::Destroy();
	unguard;
}

void UGameEngine::Tick(FLOAT DeltaSeconds)
{
	guard(UGameEngine::Tick);
	// The object tick below ticks every subsystem, the engine among them: a frame does not
	// run inside a frame.
	if (bInFrame)
		return;
	// The guard restores bInFrame on every way out, including the early returns below.
	TGuardValue<UBOOL> InFrame(bInFrame, 1);
	FrameCount++;
	const DWORD FrameStart = appCycles();
	// The destructor does the closing work, so a frame that ends early is still timed and still
	// advances the statistics.
	struct FFrameStats
	{
		DWORD Start;
		~FFrameStats()
		{
			// Unsigned subtraction stays right when the counter wraps once: from 0xFFFFFFF0 to
			// 0x10 is 0x20 cycles.
			if (GEngineStats.STATS_Frame_TotalCycles != INDEX_NONE)
				GStats.DWORDStats(GEngineStats.STATS_Frame_TotalCycles) += appCycles() - Start;
			GStats.NextFrame();
		}
	} Stats{FrameStart};
	// A stepped map load runs alone.
	if (ZOR_TickLoadMap(this))
		return;

	if (Client && Client->Viewports.Num() == 0)
	{
		GLog->Log(TEXT("All Windows Closed"));
		appRequestExit(0);
		return;
	}
	UObject::StaticTick(DeltaSeconds);
	ZOR_TickDispatch(this, DeltaSeconds);

	guardNamed("UGameEngine::Tick-2");
	if (GLevel)
	{
		// Detail follows the frame rate.
		if (ALevelInfo* Info = GLevel->GetLevelInfo())
		{
			Info->bHighDetailMode = 1;
			// The limits are about 28.6 and 40 milliseconds: a frame of 30 sets only bDropDetail,
			// one of 50 sets both flags.
			Info->bDropDetail = DeltaSeconds > 1.f / 35.f;
			Info->bAggressiveLOD = DeltaSeconds > 1.f / 25.f;
		}
		ZOR_ShareDetailFlags(this);
		GLevel->Tick(LEVELTICK_All, DeltaSeconds);
	}
	unguard;

	guardNamed("UGameEngine::Tick-3");
	if (!ZOR_TickTileLevels(this, DeltaSeconds))
	{
		APlayerController* Player = Client && Client->Viewports.Num() ? Client->Viewports(0)->Actor : nullptr;
		// A player can stand in a level other than GLevel. The comparison keeps GLevel from
		// ticking twice in one frame.
		if (Player && Player->IsValid() && Player->XLevel && Player->XLevel != GLevel)
			Player->XLevel->Tick(LEVELTICK_All, DeltaSeconds);
	}
	unguard;

	ZOR_TickFlush(this, DeltaSeconds);

	guardNamed("UGameEngine::Tick-4");
	const DWORD StreamingStart = appCycles();
	ZOR_TickStreaming(this);
	if (GEngineStats.STATS_Frame_StreamingCycles != INDEX_NONE)
		GStats.DWORDStats(GEngineStats.STATS_Frame_StreamingCycles) += appCycles() - StreamingStart;
	unguard;

	guardNamed("UGameEngine::Tick-6");
	// Travel waits until the level ticks above have returned, so the current level is not replaced
	// under them. Drawing follows and already shows the new one.
	TickTravel();
	unguard;

	guardNamed("UGameEngine::Tick-8");
	if (Client)
		Client->Tick();
	unguard;
	unguard;
}

void UGameEngine::TickTravel()
{
	if (!Client || !Client->Viewports.Num())
		return;
	UViewport* Viewport = Client->Viewports(0);
	if (Viewport->TravelURL.IsEmpty())
		return;
	FURL URL(&LastURL, *Viewport->TravelURL, (ETravelType)Viewport->TravelType);
	// The request is cleared once URL holds it and before browsing. A failed travel is then not
	// retried every frame, and a new request made while browsing is not lost.
	Viewport->TravelURL = FString();
	FString Error;
	if (!Browse(URL, nullptr, Error) && !Error.IsEmpty())
		GLog->Logf(NAME_Warning, TEXT("Travel failed: %s"), *Error);
}

void UGameEngine::SetClientTravel(UPlayer* Player, const TCHAR* NextURL, UBOOL bItems, ETravelType TravelType)
{
	guard(UGameEngine::SetClientTravel);
	UViewport* Viewport = Cast<UViewport>(Player);
	// Only viewports can hold a travel request, so any other player stops here.
	check(Viewport);
	// One request is held per viewport; a later one before the next TickTravel replaces it.
	Viewport->TravelURL = FString(NextURL);
	Viewport->TravelType = (BYTE)TravelType;
	Viewport->bTravelItems = bItems;
	unguard;
}

void UGameEngine::NotifyLevelChange()
{
}

void UGameEngine::Draw(UViewport* Viewport, UBOOL Blit, BYTE* HitData, INT* HitSize)
{
	guard(UGameEngine::Draw);
	if (!Viewport)
		return;
	const DWORD RenderStart = appCycles();
	// Without a render device RI is null: the viewport is still cleared and its frame counted, but
	// no scene is rendered.
	FRenderInterface* RI = GRenDev ? GRenDev->Lock(Viewport, HitData, HitSize) : nullptr;
	if (Viewport->Canvas)
		Viewport->Canvas->Update(Viewport);
	Viewport->ClearPixels(0xFF000000);
	Viewport->FrameCount++;
	if (RI && Viewport->Actor)
	{
		APlayerController* Player = Viewport->Actor;
		// With no view target, the scene is seen from the controller itself.
		AActor* ViewTarget = Player->ViewTarget ? Player->ViewTarget : (AActor*)Player;
		FCameraSceneNode(Viewport, Player, ViewTarget->Location, ViewTarget->Rotation, DefaultFovAngle).Render(RI);
	}
	if (GRenDev)
	{
		GRenDev->Unlock(RI);
		if (Blit)
			GRenDev->Present(Viewport);
	}
	if (GEngineStats.STATS_Frame_RenderCycles != INDEX_NONE)
		GStats.DWORDStats(GEngineStats.STATS_Frame_RenderCycles) += appCycles() - RenderStart;
	unguard;
}

UBOOL UGameEngine::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UGameEngine::Exec);
	const TCHAR* Str = Cmd;
	// The result is kept because it also selects the travel type: OPEN builds on the last URL,
	// START begins afresh.
	const UBOOL bOpen = ParseCommand(&Str, TEXT("OPEN"));
	if (bOpen || ParseCommand(&Str, TEXT("START")))
	{
		const ETravelType Type = bOpen ? TRAVEL_Partial : TRAVEL_Absolute;
		if (Client && Client->Viewports.Num())
			SetClientTravel(Client->Viewports(0), Str, 0, Type);
		else
		{
			// No viewport can hold the request, so it is browsed at once and a failure is reported
			// to the caller's output.
			FString Error;
			if (!Browse(FURL(&LastURL, Str, Type), nullptr, Error) && !Error.IsEmpty())
				Ar.Log(Error);
		}
		return 1;
	}
	if (ZOR_ExecGameEngineCommands(this, Cmd, Ar))
		return 1;
	if (GLevel && GLevel->Exec(Cmd, Ar))
		return 1;
	return UEngine::Exec(Cmd, Ar);
	unguard;
}

UBOOL UGameEngine::Browse(FURL URL, const TMap<FString, FString>* TravelInfo, FString& Error)
{
	guard(UGameEngine::Browse);
	// Clearing old text lets callers tell a failure with a message from a silent one.
	Error = FString();
	if (!URL.Valid)
	{
		Error = FString(LocalizeError(TEXT("InvalidUrl"), TEXT("Engine")));
		return 0;
	}
	// These options are tested before the protocol and host, so the way back to the entry level
	// does not depend on either.
	if (URL.HasOption(TEXT("failed")) || URL.HasOption(TEXT("entry")))
	{
		// Back to the entry level.
		if (!GEntry)
		{
			Error = TEXT("There is no entry level");
			return 0;
		}
		NotifyLevelChange();
		GLevel = GEntry;
		if (ALevelInfo* Info = GLevel->GetLevelInfo())
			Info->LevelAction = LEVACT_None;
		// Every viewport needs a player in the entry level. The first failure ends the loop, with
		// GLevel already switched.
		if (Client)
			for (UViewport* Viewport : Client->Viewports)
				if (!GLevel->SpawnPlayActor(Viewport, ROLE_SimulatedProxy, URL, Error))
					return 0;
		return 1;
	}
	// The whole URL is replaced, so the checks below apply to the last URL and not to the one
	// passed in.
	if (URL.HasOption(TEXT("restart")))
		URL = LastURL;
	if (URL.HasOption(TEXT("pop")) || URL.GetOption(TEXT("load="), nullptr))
	{
		Error = TEXT("Saved levels are not supported");
		return 0;
	}
	if (!URL.IsInternal())
	{
		Error = FString::Printf(TEXT("Unknown protocol '%s'"), *URL.Protocol);
		return 0;
	}
	if (!URL.IsLocalInternal())
	{
		Error = TEXT("The engine's own network connections are not supported");
		return 0;
	}
	ZOR_BrowseLocalMap(this, URL, TravelInfo, Error);
	return GLevel ? 1 : 0;
	unguard;
}
