// Materials: serialisation. Their reference counting is in ZorMaterialReferences.cpp.
#include "Engine.h"

// Reads and writes the properties of the material classes. Each class lets its parent go first and
// then adds its own fields, and that order is the stored layout: moving a field would make
// existing data load wrongly.
IMPLEMENT_CLASS(UMaterial)
IMPLEMENT_CLASS(URenderedMaterial)
IMPLEMENT_CLASS(UShader)
IMPLEMENT_CLASS(UCombiner)
IMPLEMENT_CLASS(UModifier)
IMPLEMENT_CLASS(UFinalBlend)
IMPLEMENT_CLASS(UColorModifier)

void UMaterial::Serialize(FArchive& Ar)
{
	guard(UMaterial::Serialize);
	Super::Serialize(Ar);
	Ar << FlatColor;
	unguard;
}

void UShader::Serialize(FArchive& Ar)
{
	guard(UShader::Serialize);
	Super::Serialize(Ar);
	// SubMaterials is a table of member pointers, so its order is also the order in which the
	// slots are stored.
	for (UMaterial* UShader::*Slot : SubMaterials)
		Ar << this->*Slot;
	Ar << OutputBlending << TwoSided << Wireframe << ModulateStaticLighting2X;
	unguard;
}

void UCombiner::Serialize(FArchive& Ar)
{
	guard(UCombiner::Serialize);
	Super::Serialize(Ar);
	Ar << CombineOperation << AlphaOperation;
	// Here the slots come after the two operations, while UShader puts them before its other
	// fields.
	for (UMaterial* UCombiner::*Slot : SubMaterials)
		Ar << this->*Slot;
	Ar << InvertMask << Modulate2X << Modulate4X;
	unguard;
}

void UModifier::Serialize(FArchive& Ar)
{
	guard(UModifier::Serialize);
	Super::Serialize(Ar);
	Ar << Material;
	unguard;
}

void UFinalBlend::Serialize(FArchive& Ar)
{
	guard(UFinalBlend::Serialize);
	Super::Serialize(Ar);
	Ar << FrameBufferBlending << ZWrite << ZTest << AlphaTest << TwoSided << AlphaRef;
	unguard;
}

void UColorModifier::Serialize(FArchive& Ar)
{
	guard(UColorModifier::Serialize);
	Super::Serialize(Ar);
	Ar << Color << RenderTwoSided << AlphaBlend;
	unguard;
}
