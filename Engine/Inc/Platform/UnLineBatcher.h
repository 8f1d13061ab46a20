// FLineBatcher: lines gathered on a render interface and drawn in one line list when it
// closes (Flush, or its end).
#pragma once

#include "Platform/UnRenderInterface.h"
#include "Platform/UnColor.h"

// One end of a line in the batcher's stream.
struct FLineVertex
{
	FVector Position;
	FColor Color;
};
static_assert(sizeof(FLineVertex) == 16, "the stream's stride");

class ENGINE_API FLineBatcher : public FVertexStream
{
public:
	explicit FLineBatcher(FRenderInterface* InRI);
	~FLineBatcher() override;
	FLineBatcher(const FLineBatcher&) = delete;
	FLineBatcher& operator=(const FLineBatcher&) = delete;

	void DrawLine(const FVector& Start, const FVector& End, FColor Color);
	// Draws the pending lines (unlit, no material) and forgets them.
	void Flush();

	QWORD GetCacheId() override { return CacheId; }
	INT GetRevision() override { return 1; }
	INT GetStride() override { return sizeof(FLineVertex); }
	INT GetSize() override { return Vertices.Num() * (INT)sizeof(FLineVertex); }
	INT GetComponents(FVertexComponent* Components) override;
	void GetStreamData(void* Dest) override;
	void GetRawStreamData(void** Dest, INT FirstVertex) override;

	FRenderInterface* RI;
	// Two vertices a line, pending until the flush.
	TArray<FLineVertex> Vertices;
	QWORD CacheId;
};
