// Render resources as data: the vertex, colour and index streams of meshes and terrain
// and the render interface of a texture. The render device knows each by its cache id,
// which no other resource ever has; a resource's revision rises when its data changes.
#pragma once

#include "Platform/EngineTypes.h"
#include "Platform/UnColor.h"

// What a cache id stands for (its low byte).
enum ECacheIdType : BYTE
{
	CID_RenderTexture = 0xE0,
	CID_VertexStream = 0xE1,
	CID_ColorStream = 0xE2,
	CID_IndexBuffer = 0xE3,
};

// A cache id no resource of this run has had: a serial above the type byte.
ENGINE_API QWORD MakeCacheId(ECacheIdType Type);

class ENGINE_API FRenderResource
{
public:
	explicit FRenderResource(ECacheIdType Type) : CacheId(MakeCacheId(Type)) {}

	QWORD GetCacheId() const { return CacheId; }
	INT GetRevision() const { return Revision; }

	QWORD CacheId;
	INT Revision = 1;
};

// A texture as the render device caches it.
class ENGINE_API FTextureRenderInterface : public FRenderResource
{
public:
	FTextureRenderInterface() : FRenderResource(CID_RenderTexture) {}
};

struct FStaticMeshVertex
{
	FVector Position;
	FVector Normal;

	friend FArchive& operator<<(FArchive& Ar, FStaticMeshVertex& V) { return Ar << V.Position << V.Normal; }
};

class ENGINE_API FStaticMeshVertexStream : public FRenderResource
{
public:
	FStaticMeshVertexStream() : FRenderResource(CID_VertexStream) {}
	TArray<FStaticMeshVertex> Vertices;

	friend FArchive& operator<<(FArchive& Ar, FStaticMeshVertexStream& S) { return Ar << S.Vertices; }
};

class ENGINE_API FRawColorStream : public FRenderResource
{
public:
	FRawColorStream() : FRenderResource(CID_ColorStream) {}
	TArray<FColor> Colors;

	friend FArchive& operator<<(FArchive& Ar, FRawColorStream& S) { return Ar << S.Colors; }
};

class ENGINE_API FRawIndexBuffer : public FRenderResource
{
public:
	FRawIndexBuffer() : FRenderResource(CID_IndexBuffer) {}
	TArray<_WORD> Indices;

	friend FArchive& operator<<(FArchive& Ar, FRawIndexBuffer& B) { return Ar << B.Indices; }
};

struct FMeshUV
{
	FLOAT U = 0.f;
	FLOAT V = 0.f;

	friend FArchive& operator<<(FArchive& Ar, FMeshUV& UV) { return Ar << UV.U << UV.V; }
};

class ENGINE_API FStaticMeshUVStream : public FRenderResource
{
public:
	FStaticMeshUVStream() : FRenderResource(CID_VertexStream) {}
	TArray<FMeshUV> UVs;
	INT CoordinateIndex = 0;

	friend FArchive& operator<<(FArchive& Ar, FStaticMeshUVStream& S) { return Ar << S.UVs << S.CoordinateIndex; }
};
