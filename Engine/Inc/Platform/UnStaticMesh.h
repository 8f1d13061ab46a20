// Static meshes: geometry shared by every actor that shows it (its material list, its
// vertex, colour, index and UV streams), and the static mesh instance that holds one
// actor's lighting of it (a colour stream and the lights that reach it).
#pragma once

#include "Platform/UnModel.h"
#include "Platform/UnRenderResource.h"

class UMaterial;
class ALight;

enum
{
	STATICMESH_MAX_UV_STREAMS = 8,
};

struct FStaticMeshMaterial
{
	UMaterial* Material = nullptr;
	UBOOL EnableCollision = 1;

	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FStaticMeshMaterial& M);
};

class ENGINE_API UStaticMesh : public UPrimitive
{
	DECLARE_CLASS(UStaticMesh, UPrimitive, 0, Engine)

public:
	UStaticMesh() = default;

	// One entry per section; an entry's material may be unset.
	TArray<FStaticMeshMaterial> Materials;
	FStaticMeshVertexStream VertexStream;
	FRawColorStream ColorStream;
	FRawColorStream AlphaStream;
	FRawIndexBuffer IndexBuffer;
	FRawIndexBuffer WireframeIndexBuffer;
	TArray<FStaticMeshUVStream> UVStreams;

	// The cache ids of its five streams (vertex, colour, alpha, index, wireframe index)
	// and then of each UV stream.
	TArray<QWORD> GetStreamCacheIds() const;

	void Serialize(FArchive& Ar) override;
};

// A light that reaches a static mesh instance, with the vertices it lights.
struct FStaticMeshLightInfo
{
	ALight* LightActor = nullptr;
	TArray<BYTE> VisibilityBits;
	UBOOL Applied = 0;

	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FStaticMeshLightInfo& L);
};

class ENGINE_API UStaticMeshInstance : public UObject
{
	DECLARE_CLASS(UStaticMeshInstance, UObject, 0, Engine)

public:
	UStaticMeshInstance() = default;

	// The lit vertex colours; its revision rises whenever the lights change.
	FRawColorStream ColorStream;
	TArray<FStaticMeshLightInfo> Lights;

	void Serialize(FArchive& Ar) override;
};
