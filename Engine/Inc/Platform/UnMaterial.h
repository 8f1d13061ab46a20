// UMaterial: what surfaces and canvas tiles are drawn with. Headless, a material is one
// flat colour, which the canvas fills its tiles with.
#pragma once

#include "Platform/EngineTypes.h"
#include "Platform/UnColor.h"

class ENGINE_API UMaterial : public UObject
{
	DECLARE_CLASS(UMaterial, UObject, 0, Engine)

public:
	UMaterial() = default;

	FColor FlatColor = FColor(255, 255, 255, 255);

	// A user more (and less) of the material: the name-keyed count of its object; the new count.
	virtual INT AppAddReference();
	virtual INT AppReleaseReference();

	void Serialize(FArchive& Ar) override;
};
