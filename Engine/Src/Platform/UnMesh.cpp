#include "Engine.h"

IMPLEMENT_CLASS(UMesh)
IMPLEMENT_CLASS(ULodMesh)
IMPLEMENT_CLASS(USkeletalMesh)
IMPLEMENT_CLASS(UMeshInstance)

void ULodMesh::Serialize(FArchive& Ar)
{
	guard(ULodMesh::Serialize);
	Super::Serialize(Ar);
	Ar << Materials;
	unguard;
}
