// The environment: the calendar, an hour applied at once, blends over the fake clock, and
// what stops or bends them.
#include "World/EnvironmentFixture.h"
#include "PackageFixture.h"

#include <limits>

// The class is declared in the fixture header; this defines its registration and may stand in a
// single source file.
IMPLEMENT_CLASS(UCommandRecordingEngine)

namespace
{
	// Gives an environment 24 entries whose numbers reveal their hour, then drives it through
	// InitEnvironment, SetGameTime or BlendEnvironment, and TickEnvironment. Results are read as
	// console commands from the recording engine and as colours on the sky modifiers. A blend
	// takes 20 seconds of the fake clock.
	class Environment : public FEnvironmentTest
	{
	protected:
		AEnvironment* Env = nullptr;

		void SetUp() override
		{
			FEnvironmentTest::SetUp();
			Env = Spawn<AEnvironment>();
			// The red parts grow with the hour, so hour 3 has sun red 53, and its brightness is
			// 63. Alpha is 9, which would show up if it were copied to the sky.
			for (INT H = 0; H < AEnvironment::HOURS_PER_DAY; H++)
			{
				FEnvironmentBlendingParam& P = Env->Hours[H];
				P.FogStart = 100.f * (FLOAT)H;
				P.FogEnd = 1000.f * (FLOAT)(H + 1);
				P.FogColor = FColor((BYTE)H, 1, 2, 9);
				P.CloudColor = FColor((BYTE)(H + 10), 11, 12, 9);
				P.AtomoColor = FColor((BYTE)(H + 20), 21, 22, 9);
				P.HazeRingColor = FColor((BYTE)(H + 30), 31, 32, 9);
				P.AmbientColor = FColor((BYTE)(H + 40), 41, 42, 9);
				P.SunColor = FColor((BYTE)(H + 50), 51, 52, 9);
				P.BrightnessFactor = (BYTE)(H + 60);
				P.bNight = H < 6 || H > 20;
			}
		}
		TArray<FString> TakeCommands()
		{
			// Taking also clears, so the next call holds just what was sent in between.
			TArray<FString> Sent = Engine->Commands;
			Engine->Commands.Empty();
			return Sent;
		}
		// A blend from an all-zero look into hour 1's entry.
		void StartBlendFromZero()
		{
			// The -1 binds the sky without sending an hour. The zeroed look must be in place
			// before SetGameTime, which starts the blend from it.
			Env->InitEnvironment(-1);
			Env->CurrentParam = FEnvironmentBlendingParam();
			Env->SetGameTime(1);
			TakeCommands();
		}
		static void ExpectRGB(const FColor& C, INT R, INT G, INT B, INT A, const char* What)
		{
			EXPECT_EQ(C, FColor((BYTE)R, (BYTE)G, (BYTE)B, (BYTE)A)) << What;
		}
	};
}

TEST_F(Environment, TheCalendarHas24HoursA30DayMonthAnd12Months)
{
	struct FCase
	{
		// A month has 720 hours and a year 8640. 745 is one month and 25 hours: month 2, day 2,
		// hour 1. The largest INT leaves 3007 hours after 248551 years: 4 months, 5 days and 7
		// hours, counted from 1 as month 5, day 6.
		INT GameTime, Year, Month, Day, Hour;
	} Cases[] = {
		{0, 1, 1, 1, 0},
		{23, 1, 1, 1, 23},
		{24, 1, 1, 2, 0},
		{745, 1, 2, 2, 1},
		{8639, 1, 12, 30, 23},
		{8640, 2, 1, 1, 0},
		{2147483647, 248552, 5, 6, 7},
	};
	for (const FCase& Case : Cases)
	{
		Env->SetGameTime(Case.GameTime);
		EXPECT_EQ(Env->GameTime, Case.GameTime);
		EXPECT_EQ(Env->Year, Case.Year) << Case.GameTime;
		EXPECT_EQ(Env->Month, Case.Month) << Case.GameTime;
		EXPECT_EQ(Env->Day, Case.Day) << Case.GameTime;
		EXPECT_EQ(Env->Hour, Case.Hour) << Case.GameTime;
	}
}

TEST_F(Environment, InitAppliesTheHourAtOnceInOrderAndColoursTheSkyKeepingItsAlpha)
{
	Cloud->Color = FColor(0, 0, 0, 77);
	// 123 hours: five full days give day 6, and 3 is left as the hour.
	Env->InitEnvironment(24 * 5 + 3);
	EXPECT_EQ(Env->Hour, 3);
	EXPECT_EQ(Env->Day, 6);
	EXPECT_EQ(Env->BlendTime, 20.f);
	EXPECT_EQ(TakeCommands(),
		(TArray<FString>{TEXT("BrightnessFactor 63"), TEXT("SunColor 53 51 52"), TEXT("AmbientColor 43 41 42"),
			TEXT("Night 1"), TEXT("FOG 300 4000"), TEXT("FOGCOLOR 3 1 2")}));
	EXPECT_EQ(Env->CloudModifier, Cloud);
	ExpectRGB(Cloud->Color, 13, 11, 12, 77, "cloud");
	ExpectRGB(Atomo->Color, 23, 21, 22, 255, "atmosphere");
	ExpectRGB(HazeRing->Color, 33, 31, 32, 255, "haze ring");
	EXPECT_EQ(Env->CurrentParam.SunColor, Env->Hours[3].SunColor);
	EXPECT_FALSE(Env->bBlending) << "applied, not blended";
	EXPECT_FALSE(Log.Contains(TEXT("No Sky ColorModifier Present!! Debug This!!")));

	// The commands reached the world: the level's zone fog, the engine's brightness and night.
	EXPECT_EQ(GBrightnessFactor, 63);
	EXPECT_EQ(Engine->Night, 1);
	// A global, set back so that later tests do not start with 63.
	GBrightnessFactor = 0;
}

TEST_F(Environment, InitWithANegativeTimeBindsTheSkyAndSendsNothing)
{
	Env->GameTime = 50;
	Env->InitEnvironment(-1);
	EXPECT_EQ(Env->AtomoModifier, Atomo);
	EXPECT_EQ(Env->HazeRingModifier, HazeRing);
	EXPECT_EQ(Env->BlendTime, 20.f);
	EXPECT_EQ(Env->GameTime, 50);
	EXPECT_EQ(TakeCommands().Num(), 0);
}

TEST_F(Environment, ASkyModifierMissingOrOfAnotherClassLeavesTheSkyAlone)
{
	// Taken before Atomo is destroyed; the replacement needs the same group and name so that just
	// the class is wrong.
	UObject* Group = Atomo->GetOuter();
	DestroyObject(Atomo);
	new (Group, FName(TEXT("Atomo_Final"))) UFinalBlend;
	Env->InitEnvironment(0);
	EXPECT_EQ(Env->AtomoModifier, nullptr);
	EXPECT_TRUE(Log.Contains(TEXT("No Sky ColorModifier Present!! Debug This!!")));
	// Cloud itself is valid, but it is not coloured while another of the three is missing.
	ExpectRGB(Cloud->Color, 255, 255, 255, 255, "untouched");
	EXPECT_EQ(TakeCommands().Num(), 6) << "the rest is applied";
}

TEST_F(Environment, HalfWayABlendSendsTheMidpointOfSunBrightnessFogAndSky)
{
	StartBlendFromZero();
	EXPECT_TRUE(Env->bBlending);
	EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("%s Starts Blending Environment"), Env->GetName())));
	Env->Hours[1].SunColor = FColor(200, 100, 50, 0);
	// Changes the target as well, since the blend has already taken it from the hour's entry.
	Env->TargetParam.SunColor = FColor(200, 100, 50, 0);

	Clock.Advance(10.0);
	// Progress comes from the clock: 10 of 20 seconds is one half, and the argument 123 plays no
	// part. Brightness 61 becomes 30 and fog colour 1 1 2 becomes 0 0 1, as fractions are cut off.
	Env->TickEnvironment(123.f);
	EXPECT_EQ(TakeCommands(),
		(TArray<FString>{
			TEXT("SunColor 100 50 25"), TEXT("BrightnessFactor 30"), TEXT("FOG 50 1000"), TEXT("FOGCOLOR 0 0 1")}));
	ExpectRGB(Cloud->Color, 5, 5, 6, 255, "cloud half way from black");
	ExpectRGB(HazeRing->Color, 15, 15, 16, 255, "haze ring");
	EXPECT_TRUE(Env->bBlending);
}

TEST_F(Environment, AtTheEndOnlyAmbientAndNightAreSentAndLaterFramesSendNothing)
{
	StartBlendFromZero();
	Clock.Advance(20.0);
	Env->TickEnvironment(0.f);
	EXPECT_EQ(TakeCommands(), (TArray<FString>{TEXT("AmbientColor 41 41 42"), TEXT("Night 1")}));
	EXPECT_FALSE(Env->bBlending);
	for (INT Frame = 0; Frame < 3; Frame++)
	{
		Clock.Advance(1.0);
		Env->TickEnvironment(0.f);
	}
	EXPECT_EQ(TakeCommands().Num(), 0);
}

TEST_F(Environment, TheMaskChoosesFogDistanceFogColourAndSky)
{
	Env->InitEnvironment(0);
	TakeCommands();
	// Goes around SetGameTime, which would blend everything; SplitGameTime derives Hour, which the
	// blend then uses.
	Env->GameTime = 1;
	Env->SplitGameTime();
	Env->BlendEnvironment(AEnvironment::BLEND_FogColor);
	Clock.Advance(5.0);
	Env->TickEnvironment(0.f);
	const TArray<FString> Sent = TakeCommands();
	// Sun, brightness and fog colour; the fog distances are masked out. After a quarter of the
	// time the fog's red is 0.25, cut to 0.
	ASSERT_EQ(Sent.Num(), 3);
	EXPECT_EQ(Sent(2), TEXT("FOGCOLOR 0 1 2"));
	ExpectRGB(Cloud->Color, 10, 11, 12, 255, "the sky keeps hour 0's colour");
}

TEST_F(Environment, NoBlendIntoAnEntryThatRefusesItNorWhileAStaticMapIsShown)
{
	Env->InitEnvironment(0);
	TakeCommands();
	Env->Hours[2].bNoBlending = 1;
	Env->SetGameTime(2);
	EXPECT_FALSE(Env->bBlending);
	EXPECT_EQ(Env->CurrentParam.SunColor, Env->Hours[0].SunColor) << "the previous look stays";

	// Set just during the call: the calendar moves on to hour 3, but no blend starts.
	Engine->GStaticLevel = Level;
	Env->SetGameTime(3);
	Engine->GStaticLevel = nullptr;
	EXPECT_EQ(Env->Hour, 3);
	EXPECT_FALSE(Env->bBlending);
	Clock.Advance(30.0);
	Env->TickEnvironment(0.f);
	EXPECT_EQ(TakeCommands().Num(), 0);
	EXPECT_FALSE(Log.Contains(TEXT("Starts Blending Environment")));
}

TEST_F(Environment, ACustomEntryIsBlendedToInsteadOfTheHours)
{
	Env->InitEnvironment(0);
	Env->bUseCustom = 1;
	Env->CustomParam.AmbientColor = FColor(1, 2, 3, 4);
	Env->SetGameTime(5);
	EXPECT_EQ(Env->TargetParam.AmbientColor, FColor(1, 2, 3, 4));
	TakeCommands();
	Clock.Advance(21.0);
	Env->TickEnvironment(0.f);
	// CustomParam leaves bNight unset, hence Night 0 although hour 5 is a night hour.
	EXPECT_EQ(TakeCommands(), (TArray<FString>{TEXT("AmbientColor 1 2 3"), TEXT("Night 0")}));
}

TEST_F(Environment, ANegativeGameTimeChangesNothingAndIsLogged)
{
	Env->InitEnvironment(30);
	TakeCommands();
	Env->SetGameTime(-5);
	EXPECT_EQ(Env->GameTime, 30);
	EXPECT_EQ(Env->Hour, 6);
	EXPECT_FALSE(Env->bBlending);
	EXPECT_EQ(TakeCommands().Num(), 0);
	EXPECT_TRUE(Log.Contains(*FString::Printf(TEXT("%s ignores the negative game time -5"), Env->GetName())));
}

TEST_F(Environment, FogDistancesOutsideTheIntegersSaturateAndNaNGivesZero)
{
	Env->Hours[0].FogStart = -1e20f;
	Env->Hours[0].FogEnd = 1e20f;
	Env->InitEnvironment(0);
	EXPECT_TRUE(TakeCommands().ContainsItem(TEXT("FOG -2147483648 2147483647")));

	Env->Hours[1].FogStart = std::numeric_limits<FLOAT>::quiet_NaN();
	// Half way from 1e20 to 3e9 is about 5e19, still above the largest INT.
	Env->Hours[1].FogEnd = 3e9f;
	Env->SetGameTime(1);
	Clock.Advance(10.0);
	Env->TickEnvironment(0.f);
	EXPECT_TRUE(TakeCommands().ContainsItem(TEXT("FOG 0 2147483647")));
}

TEST_F(Environment, ABlendWithTheClockSetBackSendsNoColourOutsideTheBytes)
{
	StartBlendFromZero();
	// The blend factor becomes -40 / 20 = -2: fog 100 and 2000 turn into -200 and -4000, while the
	// negative colours and brightness are held back.
	Clock.Advance(-40.0);
	Env->TickEnvironment(0.f);
	const TArray<FString> Sent = TakeCommands();
	ASSERT_EQ(Sent.Num(), 1) << "only the unchecked fog distances";
	EXPECT_EQ(Sent(0), TEXT("FOG -200 -4000"));
}

TEST_F(Environment, TheScriptNativeBlendsEverything)
{
	Env->InitEnvironment(0);
	Env->GameTime = 1;
	Env->SplitGameTime();
	// Called without arguments, so no mask is passed; the low 16 bits all end up set.
	appCallNative(Env, TEXT("BlendEnvironment"), {});
	EXPECT_TRUE(Env->bBlending);
	EXPECT_EQ(Env->BlendMask, 0xFFFF);
}

TEST_F(Environment, TheHoursComeBackFromAPackage)
{
	FPackageFolder Folder;
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("EnvWorld"));
	ULevel* World = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
	AEnvironment* Saved = Cast<AEnvironment>(World->SpawnActor(AEnvironment::StaticClass()));
	ASSERT_NE(Saved, nullptr);
	Saved->Hours[23] = Env->Hours[23];
	Saved->Hours[23].bNoBlending = 1;
	Saved->CustomParam.FogEnd = 5.f;
	FPackageBuilder Builder{FName(TEXT("EnvWorld"))};
	Builder.AddPackageObjects(Package);
	// Saved under another name than the package in memory, so loading EnvCopy has to read the
	// written copy.
	Folder.SavePackage(Builder, "EnvCopy");
	ULevel* Loaded = (ULevel*)UObject::StaticLoadObject(
		ULevel::StaticClass(), nullptr, TEXT("EnvCopy.MyLevel"), nullptr, LOAD_Throw, nullptr);
	ASSERT_NE(Loaded, nullptr);
	AEnvironment* Back = nullptr;
	for (AActor* Actor : Loaded->Actors)
		if (AEnvironment* Found = Cast<AEnvironment>(Actor))
			Back = Found;
	ASSERT_NE(Back, nullptr);
	const FEnvironmentBlendingParam& P = Back->Hours[23];
	// Hour 23's numbers: 100 * 23, then red 23 + 30, red 23 + 50 and brightness 23 + 60.
	EXPECT_EQ(P.FogStart, 2300.f);
	EXPECT_EQ(P.HazeRingColor, FColor(53, 31, 32, 9));
	EXPECT_EQ(P.SunColor, FColor(73, 51, 52, 9));
	EXPECT_EQ(P.BrightnessFactor, 83);
	EXPECT_TRUE(P.bNoBlending);
	EXPECT_TRUE(P.bNight);
	EXPECT_EQ(Back->CustomParam.FogEnd, 5.f);
}
