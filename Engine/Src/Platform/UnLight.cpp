// ALight: its render data and serialisation.
#include "Engine.h"

// Keeps a separate copy of a light's location and brightness for rendering. The copy is made on
// the first UpdateRenderData, goes stale until the next one, and is freed when the light is
// destroyed.
IMPLEMENT_CLASS(ALight)

ALight::ALight()
{
	bStatic = 1;
	bHidden = 1;
}

void ALight::UpdateRenderData()
{
	if (!RenderData)
		RenderData = new FLightRenderInfo;
	RenderData->Location = Location;
	RenderData->Brightness = LightBrightness;
}

void ALight::FreeRenderData()
{
	delete RenderData;
	RenderData = nullptr;
}

void ALight::Serialize(FArchive& Ar)
{
	guard(ALight::Serialize);
	Super::Serialize(Ar);
	Ar << LightEffect << LightBrightness << LightHue << LightSaturation;
	unguard;
}

void ALight::Destroy()
{
	guard(ALight::Destroy);
	FreeRenderData();
	Super::Destroy();
	unguard;
}
