// AProjector: serialisation.
#include "Engine.h"

// Stores a projector's texture, and shows the two textures of its render info to archives that
// neither load nor save.
IMPLEMENT_CLASS(AProjector)

AProjector::AProjector()
{
	bHidden = 1;
}

void AProjector::Serialize(FArchive& Ar)
{
	guard(AProjector::Serialize);
	Super::Serialize(Ar);
	Ar << ProjTexture;
	if (!Ar.IsLoading() && !Ar.IsSaving() && RenderInfo)
	{
		UObject* Textures[2] = {(UObject*)RenderInfo->Texture, (UObject*)RenderInfo->GradientTexture};
		Ar << Textures[0] << Textures[1];
	}
	unguard;
}
