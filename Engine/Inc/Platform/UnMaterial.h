// Materials: what surfaces and canvas tiles are drawn with. Headless, a material is one
// flat colour, which the canvas fills its tiles with. The composite materials (shaders,
// combiners, modifiers) refer to further materials; textures are in UnTexture.h.
//
// Materials are shared by the actors and terrains of many tiles, so their users count
// them by name (AppAddReference, AppReleaseReference); a composite material passes its
// user's reference on to the materials it refers to.
#pragma once

#include "Platform/EngineTypes.h"
#include "Platform/UnColor.h"

class ENGINE_API UMaterial : public UObject
{
	DECLARE_CLASS(UMaterial, UObject, 0, Engine)

public:
	UMaterial() = default;

	FColor FlatColor = FColor(255, 255, 255, 255);

	// Whether a simpler material stands in where this one cannot be drawn; none here.
	virtual UBOOL HasFallback() { return 0; }
	// One user more of the material (and of what it refers to); the material's new count.
	virtual INT AppAddReference();
	// One user less; the material's new count (0: no user is left). Whatever it refers to
	// whose last user this was is unloaded and its reference cleared; the material itself
	// is left to the caller.
	virtual INT AppReleaseReference();

	void Serialize(FArchive& Ar) override;
};

class ENGINE_API URenderedMaterial : public UMaterial
{
	DECLARE_ABSTRACT_CLASS(URenderedMaterial, UMaterial, 0, Engine)

public:
	URenderedMaterial() = default;
};

// A material of lit layers: each slot is a material or unset.
class ENGINE_API UShader : public URenderedMaterial
{
	DECLARE_CLASS(UShader, URenderedMaterial, 0, Engine)

public:
	UShader() = default;

	UMaterial* Diffuse = nullptr;
	UMaterial* Opacity = nullptr;
	UMaterial* Specular = nullptr;
	UMaterial* SpecularityMask = nullptr;
	UMaterial* SelfIllumination = nullptr;
	UMaterial* SelfIlluminationMask = nullptr;
	UMaterial* Detail = nullptr;
	BYTE OutputBlending = 0;
	UBOOL TwoSided = 0;
	UBOOL Wireframe = 0;
	UBOOL ModulateStaticLighting2X = 0;

	// The seven material slots, in declaration order.
	static constexpr INT NumSubMaterials = 7;
	static constexpr UMaterial* UShader::*SubMaterials[NumSubMaterials] = {&UShader::Diffuse, &UShader::Opacity,
		&UShader::Specular, &UShader::SpecularityMask, &UShader::SelfIllumination, &UShader::SelfIlluminationMask,
		&UShader::Detail};

	INT AppAddReference() override;
	INT AppReleaseReference() override;
	void Serialize(FArchive& Ar) override;
};

// Two materials combined, through a mask.
class ENGINE_API UCombiner : public URenderedMaterial
{
	DECLARE_CLASS(UCombiner, URenderedMaterial, 0, Engine)

public:
	UCombiner() = default;

	BYTE CombineOperation = 0;
	BYTE AlphaOperation = 0;
	UMaterial* Material1 = nullptr;
	UMaterial* Material2 = nullptr;
	UMaterial* Mask = nullptr;
	UBOOL InvertMask = 0;
	UBOOL Modulate2X = 0;
	UBOOL Modulate4X = 0;

	// The three material slots, in declaration order.
	static constexpr INT NumSubMaterials = 3;
	static constexpr UMaterial* UCombiner::*SubMaterials[NumSubMaterials] = {
		&UCombiner::Material1, &UCombiner::Material2, &UCombiner::Mask};

	INT AppAddReference() override;
	INT AppReleaseReference() override;
	void Serialize(FArchive& Ar) override;
};

// A material drawn another way (its blending, its coordinates).
class ENGINE_API UModifier : public UMaterial
{
	DECLARE_CLASS(UModifier, UMaterial, 0, Engine)

public:
	UModifier() = default;

	UMaterial* Material = nullptr;

	// The one material slot.
	static constexpr INT NumSubMaterials = 1;
	static constexpr UMaterial* UModifier::*SubMaterials[NumSubMaterials] = {&UModifier::Material};

	INT AppAddReference() override;
	INT AppReleaseReference() override;
	void Serialize(FArchive& Ar) override;
};

// How a material meets the frame buffer.
class ENGINE_API UFinalBlend : public UModifier
{
	DECLARE_CLASS(UFinalBlend, UModifier, 0, Engine)

public:
	UFinalBlend() = default;

	BYTE FrameBufferBlending = 0;
	UBOOL ZWrite = 1;
	UBOOL ZTest = 1;
	UBOOL AlphaTest = 0;
	UBOOL TwoSided = 0;
	BYTE AlphaRef = 0;

	void Serialize(FArchive& Ar) override;
};

// A material drawn in one colour (its alpha too), one- or two-sided, blended or not.
class ENGINE_API UColorModifier : public UModifier
{
	DECLARE_CLASS(UColorModifier, UModifier, 0, Engine)

public:
	UColorModifier() = default;

	FColor Color = FColor(255, 255, 255, 255);
	UBOOL RenderTwoSided = 0;
	UBOOL AlphaBlend = 0;

	void Serialize(FArchive& Ar) override;
};
