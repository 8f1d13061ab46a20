// The vertex streams a render interface draws from: what a stream is made of (its
// components), and the abstract stream the device asks for its identity, size and data.
#pragma once

#include "Platform/EngineTypes.h"

// How one component of a vertex is stored.
enum EComponentType : BYTE
{
	CT_Float4 = 0,
	CT_Float3 = 1,
	CT_Float2 = 2,
	CT_Float1 = 3,
	CT_Color = 4,
};

// What the fixed-function pipeline takes a component for.
enum EFixedVertexFunction : BYTE
{
	FVF_Position = 0,
	FVF_Normal = 1,
	FVF_Diffuse = 2,
	FVF_Specular = 3,
	FVF_TexCoord0 = 4,
	FVF_TexCoord1 = 5,
};

struct FVertexComponent
{
	EComponentType Type = CT_Float3;
	EFixedVertexFunction Function = FVF_Position;

	FVertexComponent() = default;
	constexpr FVertexComponent(EComponentType InType, EFixedVertexFunction InFunction)
		: Type(InType), Function(InFunction)
	{
	}
	constexpr bool operator==(const FVertexComponent& Other) const
	{
		return Type == Other.Type && Function == Other.Function;
	}
};

enum
{
	// Most components a stream may report.
	MAX_VERTEX_COMPONENTS = 16,
};

// A stream of vertices the device copies when it is bound.
class ENGINE_API FVertexStream
{
public:
	virtual ~FVertexStream() = default;

	// The id the device caches the stream by, and the revision of its data.
	virtual QWORD GetCacheId() = 0;
	virtual INT GetRevision() = 0;
	// Bytes per vertex, and in all.
	virtual INT GetStride() = 0;
	virtual INT GetSize() = 0;
	// Writes the components (at most MAX_VERTEX_COMPONENTS) and returns how many.
	virtual INT GetComponents(FVertexComponent* Components) = 0;
	// Copies all GetSize() bytes to Dest.
	virtual void GetStreamData(void* Dest) = 0;
	// Points Dest at the vertex FirstVertex of the stream's own data (null when there is none).
	virtual void GetRawStreamData(void** Dest, INT FirstVertex) = 0;
};
