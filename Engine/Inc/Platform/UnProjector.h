// AProjector: an actor that projects a texture onto what lies in front of it. While it is
// attached it has render info, which holds the two textures the render device made for it.
#pragma once

#include "Platform/UnActor.h"

#include <memory>

class UMaterial;
class UBitmapMaterial;

struct FProjectorRenderInfo
{
	UBitmapMaterial* Texture = nullptr;
	UBitmapMaterial* GradientTexture = nullptr;
};

class ENGINE_API AProjector : public AActor
{
	DECLARE_CLASS(AProjector, AActor, 0, Engine)

public:
	AProjector();

	UMaterial* ProjTexture = nullptr;
	// Run-time; owned.
	std::unique_ptr<FProjectorRenderInfo> RenderInfo;

	void Serialize(FArchive& Ar) override;
};
