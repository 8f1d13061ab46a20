#include "HeadlessEnvironment.h"

#include "Zorvantha.h"

namespace
{
	// Frames of a blend: the clock moves a quarter of the blend time between them.
	constexpr INT BlendSteps = 4;
	constexpr INT MaxBlendSteps = 2 * BlendSteps;
	// What the server would name as the day's and the night's songs.
	const TCHAR* const DaySongs[] = {TEXT("Bervold-Morning"), TEXT("Bervold-Fields"), TEXT("Bervold-Market")};
	const TCHAR* const NightSongs[] = {TEXT("Bervold-Moonrise"), TEXT("Bervold-Lanterns")};

	// The stepped clock for the length of the day, from a time a single holds exactly.
	class FSteppedClock
	{
	public:
		FSteppedClock() : Clock(1000.0), Saved(appSetClock(&Clock)) {}
		~FSteppedClock() { appSetClock(Saved); }
		FSteppedClock(const FSteppedClock&) = delete;
		FSteppedClock& operator=(const FSteppedClock&) = delete;
		void Advance(DOUBLE Seconds) { Clock.Advance(Seconds); }

	private:
		FFakeClock Clock;
		FClock* Saved;
	};

	AEnvironment* FirstEnvironment(ULevel* Level)
	{
		for (AActor* Actor : Level->Actors)
			if (AEnvironment* Environment = Cast<AEnvironment>(Actor))
				if (!Environment->bDeleteMe)
					return Environment;
		return nullptr;
	}

	void LogHour(UGameEngine* Engine, INT Hour, const FString& Started)
	{
		ULevel* Level = Engine->GLevel;
		const AZoneInfo* Fog = ZOR_TiledZone(Level);
		const AZoneInfo* Ambient = ZOR_ViewerZone(Engine, Level);
		const ALight* Sun = ZOR_FindSunLight(Level);
		GLog->Logf(TEXT("Hour %i: fog %i %i ambient %i %i %i sun %i %i %i night %i song %s"), Hour,
			Fog ? appTruncSaturated(Fog->DistanceFogStart) : 0, Fog ? appTruncSaturated(Fog->DistanceFogEnd) : 0,
			Ambient ? Ambient->AmbientBrightness : 0, Ambient ? Ambient->AmbientHue : 0,
			Ambient ? Ambient->AmbientSaturation : 0, Sun ? appTruncSaturated(Sun->LightBrightness) : 0,
			Sun ? Sun->LightHue : 0, Sun ? Sun->LightSaturation : 0, Engine->Night,
			Started.IsEmpty() ? TEXT("-") : *Started);
	}
}

INT RunHeadlessEnvironmentDay(UGameEngine* Engine, FLOAT DeltaSeconds)
{
	guard(RunHeadlessEnvironmentDay);
	ULevel* Level = Engine->GLevel;
	AEnvironment* Environment = Level ? FirstEnvironment(Level) : nullptr;
	if (!Environment)
	{
		GLog->Logf(TEXT("No environment in %s"), Level ? Level->GetOuter()->GetName() : TEXT("no level"));
		return 0;
	}
	// The map's sky.
	UObject::LoadPackage(nullptr, TEXT("Bervold-Sky"), LOAD_None);
	FSteppedClock Clock;
	Environment->InitEnvironment(0);
	AMusicPlayer* Music = Cast<AMusicPlayer>(Level->SpawnActor(AMusicPlayer::StaticClass()));
	if (!Music)
		appThrowf(TEXT("No music player could be spawned"));
	TArray<FString> Day, Night;
	for (const TCHAR* Song : DaySongs)
		Day.AddItem(Song);
	for (const TCHAR* Song : NightSongs)
		Night.AddItem(Song);
	Music->UpdateMusic(Day, Night);
	GLog->Logf(TEXT("Environment %s: a day of %i hours"), Environment->GetName(), (INT)AEnvironment::HOURS_PER_DAY);
	INT Hours = 0;
	for (INT Hour = 0; Hour < AEnvironment::HOURS_PER_DAY && !GIsRequestingExit; Hour++, Hours++)
	{
		Environment->BlendTime = 20.f;
		Environment->SetGameTime(Hour);
		// Frames until the blend is over: the start is kept as a single, so the last frame may
		// come one step after the blend time.
		for (INT Step = 0; Step < MaxBlendSteps && (Step < BlendSteps || Environment->bBlending); Step++)
		{
			Clock.Advance(Environment->BlendTime / BlendSteps);
			Environment->TickEnvironment(DeltaSeconds);
		}
		const FString Before = Music->CurrentSong;
		const INT HandleBefore = GMusicHandle;
		Music->PlayMusic(Environment->Hour);
		const UBOOL bStarted = GMusicHandle != 0 && (GMusicHandle != HandleBefore || Music->CurrentSong != Before);
		LogHour(Engine, Environment->Hour, bStarted ? Music->CurrentSong : FString());
	}
	Music->XLevel->DestroyActor(Music);
	return Hours;
	unguard;
}
