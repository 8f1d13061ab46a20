// ALight: a light source placed in a level. Headless, its render data only remembers
// where it shone from.
#pragma once

#include "Platform/UnActor.h"

// Light effects (ALight::LightEffect).
enum ELightEffect
{
	LE_None = 0,
	LE_Sunlight = 20,
};

// What the render device keeps of a light between frames.
struct FLightRenderInfo
{
	FVector Location;
	FLOAT Brightness = 0.f;
};

class ENGINE_API ALight : public AActor
{
	DECLARE_CLASS(ALight, AActor, 0, Engine)

public:
	ALight();

	BYTE LightEffect = LE_None;
	FLOAT LightBrightness = 64.f;
	BYTE LightHue = 0;
	BYTE LightSaturation = 255;
	// Made by UpdateRenderData, freed by FreeRenderData (and with the light); owned.
	FLightRenderInfo* RenderData = nullptr;

	void UpdateRenderData() override;
	void FreeRenderData();
	void Serialize(FArchive& Ar) override;
	void Destroy() override;
};
