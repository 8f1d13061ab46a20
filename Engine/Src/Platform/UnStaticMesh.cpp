// Static meshes, their instances and static mesh actors: serialisation.
#include "Engine.h"

IMPLEMENT_CLASS(UStaticMesh)
IMPLEMENT_CLASS(UStaticMeshInstance)
IMPLEMENT_CLASS(AStaticMeshActor)

FArchive& operator<<(FArchive& Ar, FStaticMeshMaterial& M)
{
	return Ar << M.Material << M.EnableCollision;
}

FArchive& operator<<(FArchive& Ar, FStaticMeshLightInfo& L)
{
	return Ar << L.LightActor << L.VisibilityBits << L.Applied;
}

TArray<QWORD> UStaticMesh::GetStreamCacheIds() const
{
	// The order is fixed: five ids for the streams and index buffers, then one per UV stream, so
	// UV stream n is at index 5 + n and a mesh with two of them returns seven ids.
	TArray<QWORD> Ids = {VertexStream.GetCacheId(), ColorStream.GetCacheId(), AlphaStream.GetCacheId(),
		IndexBuffer.GetCacheId(), WireframeIndexBuffer.GetCacheId()};
	for (const FStaticMeshUVStream& UVStream : UVStreams)
		Ids.AddItem(UVStream.GetCacheId());
	return Ids;
}

void UStaticMesh::Serialize(FArchive& Ar)
{
	guard(UStaticMesh::Serialize);
	Super::Serialize(Ar);
	// Loading and saving share this line, so its order is the stored layout; changing it makes
	// existing packages unreadable.
	Ar << Materials << VertexStream << ColorStream << AlphaStream << IndexBuffer << WireframeIndexBuffer << UVStreams;
	// The limit is tested on loading only, once the array has been read.
	if (Ar.IsLoading() && UVStreams.Num() > STATICMESH_MAX_UV_STREAMS)
		appThrowf(TEXT("Static mesh %s: %i UV streams"), GetPathName(), UVStreams.Num());
	unguard;
}

void UStaticMeshInstance::Serialize(FArchive& Ar)
{
	guard(UStaticMeshInstance::Serialize);
	Super::Serialize(Ar);
	Ar << ColorStream << Lights;
	unguard;
}

AStaticMeshActor::AStaticMeshActor()
{
	DrawType = DT_StaticMesh;
	bStatic = 1;
	bCollideActors = 1;
	bBlockActors = 1;
}
