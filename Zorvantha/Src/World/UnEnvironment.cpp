// The environment: the calendar, applying an hour's look at once and blending to it over
// BlendTime, one step per rendered frame.
#include "World/AEnvironment.h"

// Begins a blend through BlendEnvironment and advances it in TickEnvironment; SourceParam,
// TargetParam, BlendStart and BlendMask carry the blend between the two calls.
IMPLEMENT_CLASS(AEnvironment)
IMPLEMENT_FUNCTION(AEnvironment, -1, execBlendEnvironment)

namespace
{
	const TCHAR* const CloudModifierPath = TEXT("Bervold-Sky.Sky-Blue.Cloud_Final");
	const TCHAR* const HazeRingModifierPath = TEXT("Bervold-Sky.Sky-Blue.IHazeRing_Final");
	const TCHAR* const AtomoModifierPath = TEXT("Bervold-Sky.Sky-Blue.Atomo_Final");

	// The engine's console, with the engine log as output.
	template <class... TArgs>
	void SendCommand(const TCHAR* Fmt, TArgs... Args)
	{
		// Without an engine the command is dropped silently.
		if (GGameEngine)
			GGameEngine->Exec(*FString::Printf(Fmt, Args...), *GLog);
	}

	// Looks among objects already in memory and loads nothing, so the result is null while the sky
	// package is not loaded.
	UColorModifier* FindSkyModifier(const TCHAR* Path)
	{
		return FindObject<UColorModifier>(ANY_PACKAGE, Path);
	}

	// Alpha is left as the material has it.
	void SetLayerColor(UColorModifier* Modifier, const FColor& Color)
	{
		Modifier->Color.R = Color.R;
		Modifier->Color.G = Color.G;
		Modifier->Color.B = Color.B;
	}

	FLOAT Lerp(FLOAT From, FLOAT To, FLOAT Alpha)
	{
		return From + (To - From) * Alpha;
	}

	// A blended colour, each channel truncated; 0 when a channel falls outside 0 .. 255.
	UBOOL BlendColor(const FColor& From, const FColor& To, FLOAT Alpha, FColor& Out)
	{
		const INT R = appTruncSaturated(Lerp((FLOAT)From.R, (FLOAT)To.R, Alpha));
		const INT G = appTruncSaturated(Lerp((FLOAT)From.G, (FLOAT)To.G, Alpha));
		const INT B = appTruncSaturated(Lerp((FLOAT)From.B, (FLOAT)To.B, Alpha));
		// On failure Out keeps its old value, so callers must test the result. Channels 10 and 20
		// at Alpha 0.25 give 12.5, stored as 12.
		if (R < 0 || R > 255 || G < 0 || G > 255 || B < 0 || B > 255)
			return 0;
		Out = FColor((BYTE)R, (BYTE)G, (BYTE)B, 255);
		return 1;
	}
}

// One operator both saves and loads, so the order of the fields is the stored format and must not
// change.
FArchive& operator<<(FArchive& Ar, FEnvironmentBlendingParam& P)
{
	Ar << P.FogStart << P.FogEnd << P.FogColor << P.CloudColor << P.AtomoColor << P.HazeRingColor;
	// The switches travel as one DWORD: bNoBlending with bNight gives 1 + 4 = 5. When saving, the
	// unpacking below puts the same values back; when loading, Flags has been replaced by the
	// archive.
	DWORD Flags = (P.bNoBlending ? 1u : 0u) | (P.bUnusedFlag ? 2u : 0u) | (P.bNight ? 4u : 0u);
	Ar << Flags;
	P.bNoBlending = (Flags & 1) ? 1 : 0;
	P.bUnusedFlag = (Flags & 2) ? 1 : 0;
	P.bNight = (Flags & 4) ? 1 : 0;
	return Ar << P.AmbientColor << P.SunColor << P.BrightnessFactor;
}

// Hour counts from 0, the other parts from 1, so GameTime 0 is hour 0 of day 1, month 1, year 1.
// GameTime must not be negative: the remainder would be negative too, and Hour is used as an
// index.
void AEnvironment::SplitGameTime()
{
	Hour = GameTime % HOURS_PER_DAY;
	Day = (GameTime / HOURS_PER_DAY) % DAYS_PER_MONTH + 1;
	Month = (GameTime / (HOURS_PER_DAY * DAYS_PER_MONTH)) % MONTHS_PER_YEAR + 1;
	Year = GameTime / (HOURS_PER_DAY * DAYS_PER_MONTH * MONTHS_PER_YEAR) + 1;
}

const FEnvironmentBlendingParam* AEnvironment::HourParam() const
{
	return Hour >= 0 && Hour < HOURS_PER_DAY ? &Hours[Hour] : nullptr;
}

// Custom settings win over the hour's entry. Null is possible only without them, when Hour is out
// of range.
const FEnvironmentBlendingParam* AEnvironment::Destination() const
{
	return bUseCustom ? &CustomParam : HourParam();
}

// Sends the hour's values straight to the console, with no blend. A negative time still finds the
// modifiers and sets BlendTime, but leaves the calendar and the look alone.
void AEnvironment::InitEnvironment(INT InGameTime)
{
	guard(AEnvironment::InitEnvironment);
	CloudModifier = FindSkyModifier(CloudModifierPath);
	HazeRingModifier = FindSkyModifier(HazeRingModifierPath);
	AtomoModifier = FindSkyModifier(AtomoModifierPath);
	BlendTime = 20.f;
	if (InGameTime < 0)
		return;
	GameTime = InGameTime;
	SplitGameTime();
	const FEnvironmentBlendingParam& E = Hours[Hour];
	SendCommand(TEXT("BrightnessFactor %d"), (INT)E.BrightnessFactor);
	SendCommand(TEXT("SunColor %d %d %d"), (INT)E.SunColor.R, (INT)E.SunColor.G, (INT)E.SunColor.B);
	SendCommand(TEXT("AmbientColor %d %d %d"), (INT)E.AmbientColor.R, (INT)E.AmbientColor.G, (INT)E.AmbientColor.B);
	SendCommand(TEXT("Night %d"), E.bNight ? 1 : 0);
	SendCommand(TEXT("FOG %d %d"), appTruncSaturated(E.FogStart), appTruncSaturated(E.FogEnd));
	SendCommand(TEXT("FOGCOLOR %d %d %d"), (INT)E.FogColor.R, (INT)E.FogColor.G, (INT)E.FogColor.B);
	// The layers are coloured together or not at all here, unlike in BlendSky, which takes each
	// modifier alone.
	if (CloudModifier && AtomoModifier && HazeRingModifier)
	{
		SetLayerColor(CloudModifier, E.CloudColor);
		SetLayerColor(AtomoModifier, E.AtomoColor);
		SetLayerColor(HazeRingModifier, E.HazeRingColor);
	}
	else
		GLog->Log(TEXT("No Sky ColorModifier Present!! Debug This!!"));
	// The next blend starts from this copy.
	CurrentParam = E;
	unguard;
}

void AEnvironment::SetGameTime(INT InGameTime)
{
	guard(AEnvironment::SetGameTime);
	if (InGameTime < 0)
	{
		GLog->Logf(TEXT("%s ignores the negative game time %d"), GetName(), InGameTime);
		return;
	}
	GameTime = InGameTime;
	// The calendar must be split before the blend starts, because the blend picks its entry by
	// Hour.
	SplitGameTime();
	BlendEnvironment(BLEND_All);
	unguard;
}

void AEnvironment::BlendEnvironment(DWORD Mask)
{
	guard(AEnvironment::BlendEnvironment);
	if (GGameEngine && GGameEngine->GStaticLevel)
		return;
	const FEnvironmentBlendingParam* Entry = HourParam();
	// The hour's own entry can forbid the blend even when the target would be CustomParam. Past
	// this test Destination() cannot be null.
	if (!Entry || Entry->bNoBlending)
		return;
	const FEnvironmentBlendingParam* Target = Destination();
	BlendMask = (INT)Mask;
	BlendStart = (FLOAT)appSeconds();
	// The old CurrentParam must be saved before it takes the target; in the other order both ends
	// would be equal and nothing would move.
	SourceParam = CurrentParam;
	TargetParam = *Target;
	CurrentParam = TargetParam;
	GLog->Logf(TEXT("%s Starts Blending Environment"), GetName());
	bBlending = 1;
	unguard;
}

// A missing modifier or a colour out of range leaves the layer as it was.
void AEnvironment::BlendSky(UColorModifier* Modifier, const FColor& From, const FColor& To, FLOAT Alpha)
{
	FColor Color;
	if (Modifier && BlendColor(From, To, Alpha, Color))
		SetLayerColor(Modifier, Color);
}

// The argument is unused; progress comes from appSeconds() against BlendStart, so it does not
// depend on the frame rate.
void AEnvironment::TickEnvironment(FLOAT Time)
{
	guard(AEnvironment::TickEnvironment);
	(void)Time;
	// Written as a negation so that a NaN is turned away as well; it also keeps the division below
	// from a zero BlendTime.
	if (!bBlending || !(BlendTime > 0.f))
		return;
	const FLOAT Elapsed = (FLOAT)(appSeconds() - (DOUBLE)BlendStart);
	if (Elapsed >= BlendTime)
	{
		bBlending = 0;
		// Ambient light and night are not mixed but switched once, at the end. They come from
		// Destination() as it is now, not from TargetParam.
		if (const FEnvironmentBlendingParam* P = Destination())
		{
			SendCommand(
				TEXT("AmbientColor %d %d %d"), (INT)P->AmbientColor.R, (INT)P->AmbientColor.G, (INT)P->AmbientColor.B);
			SendCommand(TEXT("Night %d"), P->bNight ? 1 : 0);
		}
		return;
	}
	// After 5 of 20 seconds Alpha is 0.25, so a FogStart going from 1000 to 3000 is sent as 1500.
	const FLOAT Alpha = Elapsed / BlendTime;
	const FEnvironmentBlendingParam& S = SourceParam;
	const FEnvironmentBlendingParam& T = TargetParam;
	FColor Color;
	if (BlendColor(S.SunColor, T.SunColor, Alpha, Color))
		SendCommand(TEXT("SunColor %d %d %d"), (INT)Color.R, (INT)Color.G, (INT)Color.B);
	// Brightness and sun colour follow every blend; fog and sky only when their bit is in
	// BlendMask.
	const INT Brightness = appTruncSaturated(Lerp((FLOAT)S.BrightnessFactor, (FLOAT)T.BrightnessFactor, Alpha));
	if (Brightness >= 0 && Brightness <= 255)
		SendCommand(TEXT("BrightnessFactor %d"), Brightness);
	if (BlendMask & BLEND_FogDistance)
		SendCommand(TEXT("FOG %d %d"), appTruncSaturated(Lerp(S.FogStart, T.FogStart, Alpha)),
			appTruncSaturated(Lerp(S.FogEnd, T.FogEnd, Alpha)));
	if ((BlendMask & BLEND_FogColor) && BlendColor(S.FogColor, T.FogColor, Alpha, Color))
		SendCommand(TEXT("FOGCOLOR %d %d %d"), (INT)Color.R, (INT)Color.G, (INT)Color.B);
	if (BlendMask & BLEND_Sky)
	{
		BlendSky(CloudModifier, S.CloudColor, T.CloudColor, Alpha);
		BlendSky(AtomoModifier, S.AtomoColor, T.AtomoColor, Alpha);
		BlendSky(HazeRingModifier, S.HazeRingColor, T.HazeRingColor, Alpha);
	}
	unguard;
}

void AEnvironment::Serialize(FArchive& Ar)
{
	guard(AEnvironment::Serialize);
	Super::Serialize(Ar);
	for (FEnvironmentBlendingParam& P : Hours)
		Ar << P;
	// The switch passes through a local UBOOL that the archive can read into, then comes back as 0
	// or 1.
	UBOOL bCustom = bUseCustom;
	Ar << BlendTime << bCustom << CustomParam;
	bUseCustom = bCustom ? 1 : 0;
	unguard;
}

void AEnvironment::execBlendEnvironment(FFrame& Stack, RESULT_DECL)
{
	(void)Result;
	P_FINISH;
	BlendEnvironment(BLEND_All);
}
