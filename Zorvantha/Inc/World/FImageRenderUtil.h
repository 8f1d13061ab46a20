// FImageRenderUtil: textured, coloured quads gathered into one dynamic vertex stream and drawn
// through a render interface, one draw call for each run of quads with the same material.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

// A vertex of the stream: 24 bytes.
struct FImageVertex
{
	FVector Position;
	FColor Color;
	FLOAT U = 0.f;
	FLOAT V = 0.f;

	FImageVertex() = default;
	FImageVertex(const FVector& InPosition, FColor InColor, FLOAT InU, FLOAT InV)
		: Position(InPosition), Color(InColor), U(InU), V(InV)
	{
	}
};
static_assert(sizeof(FImageVertex) == 24, "the stream's stride");

class ZORVANTHA_API FImageRenderUtil : public FVertexStream
{
public:
	// Value is kept and not used.
	FImageRenderUtil(FRenderInterface* RI, INT Value);
	// Draws what is pending.
	~FImageRenderUtil() override;
	FImageRenderUtil(const FImageRenderUtil&) = delete;
	FImageRenderUtil& operator=(const FImageRenderUtil&) = delete;

	QWORD GetCacheId() override { return CacheId; }
	INT GetRevision() override { return 1; }
	INT GetStride() override { return sizeof(FImageVertex); }
	INT GetSize() override { return Vertices.Num() * (INT)sizeof(FImageVertex); }
	INT GetComponents(FVertexComponent* Components) override;
	void GetStreamData(void* Dest) override;
	void GetRawStreamData(void** Dest, INT FirstVertex) override;

	// Draws the pending triangles (Flags is not used) and forgets them.
	void Flush(DWORD Flags);
	// Quads of another type or material first draw what is pending.
	void BeginPrimitive(EPrimitiveType Type, UMaterial* InMaterial);
	// The quad A B D C (A, B at U0 and C, D at U1; A, C at V0 and B, D at V1) as two triangles;
	// the first form spans the whole texture.
	void DrawImage(const FVector& A, const FVector& B, const FVector& C, const FVector& D, FColor Color,
		UMaterial* InMaterial);
	void DrawImage(const FVector& A, const FVector& B, const FVector& C, const FVector& D, FLOAT U0, FLOAT V0,
		FLOAT U1, FLOAT V1, FColor Color, UMaterial* InMaterial);

	TArray<FImageVertex> Vertices;
	QWORD CacheId;
	INT Value;
	FRenderInterface* RenderInterface;
	INT PrimitiveType = PT_TriangleList;
	UMaterial* Material = nullptr;
	// Triangles pending.
	INT PrimitiveCount = 0;
};
