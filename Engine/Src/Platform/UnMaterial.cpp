#include "Engine.h"

IMPLEMENT_CLASS(UMaterial)

INT UMaterial::AppAddReference()
{
	return AddReference();
}

INT UMaterial::AppReleaseReference()
{
	return ReleaseReference();
}

void UMaterial::Serialize(FArchive& Ar)
{
	guard(UMaterial::Serialize);
	Super::Serialize(Ar);
	Ar << FlatColor;
	unguard;
}
