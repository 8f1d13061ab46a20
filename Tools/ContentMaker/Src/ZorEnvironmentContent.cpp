// The sky package, the sun and fog of the tiled world's levels and the main level's
// environments.
#include "ZorEnvironmentContent.h"

#include "World/AEnvironment.h"

#include <cmath>

namespace
{
	// How far into daylight an hour is: 0 at night, 1 at noon.
	FLOAT Daylight(INT Hour)
	{
		// The half sine runs from hour 5 to hour 21, so hour 13 gets the full 1, hour 12 about
		// 0.98 and hour 6 about 0.2.
		if (Hour < 6 || Hour > 20)
			return 0.f;
		return std::sin(3.14159265f * (FLOAT)(Hour - 5) / 16.f);
	}

	// Blends from Night at Light 0 to Day at Light 1; Light must stay in that range for the result
	// to fit a byte. Day may be the smaller value: Mix(160, 40, 0.5) gives 100. The added 0.5
	// rounds, as the cast alone would cut off.
	BYTE Mix(INT Night, INT Day, FLOAT Light)
	{
		return (BYTE)((FLOAT)Night + (FLOAT)(Day - Night) * Light + 0.5f);
	}

	FColor MixColor(const FColor& Night, const FColor& Day, FLOAT Light)
	{
		return FColor(Mix(Night.R, Day.R, Light), Mix(Night.G, Day.G, Light), Mix(Night.B, Day.B, Light), 255);
	}

	// One hour of a day; Haze thins the daylight and pulls the fog in.
	FEnvironmentBlendingParam HourOf(INT Hour, FLOAT Haze)
	{
		// A haze of 1.5 still leaves 40 percent of the daylight. From 2.5 upwards the factor would
		// reach zero and then turn negative, which Mix can't take.
		const FLOAT Light = Daylight(Hour) * (1.f - 0.4f * Haze);
		FEnvironmentBlendingParam P;
		// The inner cast drops the fraction, so the distances are whole numbers. At night with
		// haze 1.5 the fog runs from 500 to 3000, without haze from 2000 to 12000.
		P.FogStart = (FLOAT)(INT)(2000.f + 6000.f * Light - 1000.f * Haze);
		P.FogEnd = (FLOAT)(INT)(12000.f + 30000.f * Light - 6000.f * Haze);
		P.FogColor = MixColor(FColor(20, 24, 48), FColor(180, 196, 220), Light);
		P.CloudColor = MixColor(FColor(40, 40, 70), FColor(255, 255, 255), Light);
		P.AtomoColor = MixColor(FColor(10, 12, 40), FColor(110, 160, 240), Light);
		P.HazeRingColor = MixColor(FColor(30, 30, 60), FColor(250, 220, 180), Light);
		// These are the same limits as in Daylight, so the night flag is set for just the hours
		// whose light is 0; change both together.
		P.bNight = Hour < 6 || Hour > 20;
		P.AmbientColor = MixColor(FColor(24, 160, 64), FColor(96, 40, 16), Light);
		P.SunColor = MixColor(FColor(16, 170, 80), FColor(220, 30, 20), Light);
		P.BrightnessFactor = Mix(4, 32, Light);
		return P;
	}
}

TArray<BYTE> ZorEnvironmentContent::BuildSkyPackage()
{
	guard(ZorEnvironmentContent::BuildSkyPackage);
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("Bervold-Sky"));
	UPackage* Group = UObject::CreatePackage(Package, TEXT("Sky-Blue"));
	// The modifiers are created inside the group, not directly in the package, which makes the
	// group part of their path.
	for (const TCHAR* Name : {TEXT("Cloud_Final"), TEXT("IHazeRing_Final"), TEXT("Atomo_Final")})
	{
		UColorModifier* Modifier = new (Group, FName(Name), RF_Public | RF_Standalone) UColorModifier;
		Modifier->AlphaBlend = 1;
		Modifier->RenderTwoSided = 1;
	}
	FPackageBuilder Builder{FName(TEXT("Bervold-Sky"))};
	Builder.AddPackageObjects(Package);
	return Builder.Build();
	unguard;
}

void ZorEnvironmentContent::AddSunAndFog(ULevel* Level)
{
	guard(ZorEnvironmentContent::AddSunAndFog);
	// The box must already be set on the model; BuildMap does so before it calls this. Its maps
	// reach from -20000 to 20000 in height, so the sun at centre plus 30000 hangs above the area.
	const FBox& Area = Level->Model->BoundingBox;
	const FVector Centre = (Area.Min + Area.Max) * 0.5f;
	ALight* Sun = (ALight*)Level->SpawnActor(ALight::StaticClass(), NAME_None, Centre + FVector(0.f, 0.f, 30000.f));
	Sun->Tag = FName(TEXT("Sun"));
	Sun->LightEffect = LE_Sunlight;
	Sun->LightBrightness = 128.f;
	Sun->LightHue = 30;
	Sun->LightSaturation = 200;
	// The fog belongs to the zone's actor, so the zone must be placed before this call; a level
	// without one gets only the sun.
	if (AZoneInfo* Zone = ZOR_TiledZone(Level))
	{
		Zone->bDistanceFog = 1;
		Zone->DistanceFogStart = 4000.f;
		Zone->DistanceFogEnd = 30000.f;
		Zone->DistanceFogColor = FColor(150, 170, 200, 255);
	}
	unguard;
}

void ZorEnvironmentContent::PlaceEnvironments(ULevel* Level)
{
	guard(ZorEnvironmentContent::PlaceEnvironments);
	const FBox& Area = Level->Model->BoundingBox;
	const FVector Centre = (Area.Min + Area.Max) * 0.5f;
	// The loop below indexes the names and the haze values by the same number, so a name added
	// without raising Environments stops the build here.
	static_assert(ARRAY_COUNT(EnvironmentNames) == Environments);
	// Clear, overcast, a thinner haze and a storm's.
	const FLOAT Haze[Environments] = {0.f, 1.f, 0.5f, 1.5f};
	// The index ties each name to its haze and also spaces the actors 500 apart along X, from 0 to
	// 1500 off the centre.
	for (INT i = 0; i < Environments; i++)
	{
		AEnvironment* Environment = (AEnvironment*)Level->SpawnActor(AEnvironment::StaticClass(),
			FName(EnvironmentNames[i]), Centre + FVector(500.f * (FLOAT)i, 0.f, 2000.f));
		Environment->Tag = FName(EnvironmentNames[i]);
		// Each hour of the day gets its own entry, night hours included, so none is left at its
		// default.
		for (INT Hour = 0; Hour < AEnvironment::HOURS_PER_DAY; Hour++)
			Environment->Hours[Hour] = HourOf(Hour, Haze[i]);
		Environment->BlendTime = 20.f;
	}
	AMusicPlayer* Music = (AMusicPlayer*)Level->SpawnActor(
		AMusicPlayer::StaticClass(), FName(MusicPlayerName), Centre + FVector(0.f, 500.f, 2000.f));
	Music->Tag = FName(MusicPlayerName);
	unguard;
}
