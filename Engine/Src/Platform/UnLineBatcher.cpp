/*
 * Gathers coloured lines and draws them in one call. DrawLine adds two vertices per line, and
 * Flush hands the batcher itself to the render interface as the vertex stream, then empties it.
 * The destructor flushes too, so the interface must outlive the batcher.
 */
#include "Engine.h"

FLineBatcher::FLineBatcher(FRenderInterface* InRI) : RI(InRI), CacheId(MakeCacheId(CID_VertexStream))
{
}

FLineBatcher::~FLineBatcher()
{
	Flush();
}

void FLineBatcher::DrawLine(const FVector& Start, const FVector& End, FColor Color)
{
	Vertices.AddItem(FLineVertex{Start, Color});
	Vertices.AddItem(FLineVertex{End, Color});
}

void FLineBatcher::Flush()
{
	guard(FLineBatcher::Flush);
	if (Vertices.Num() && RI)
	{
		RI->EnableLighting(0, 0);
		RI->SetMaterial(nullptr);
		const INT Base = RI->SetDynamicStream(VS_FixedFunction, this);
		// Three lines make six vertices: three primitives over the indices 0 to 5.
		RI->DrawPrimitive(PT_LineList, Base, Vertices.Num() / 2, 0, Vertices.Num() - 1);
	}
	Vertices.Empty();
	unguard;
}

INT FLineBatcher::GetComponents(FVertexComponent* Components)
{
	// The order must match the fields of FLineVertex, position and then colour.
	Components[0] = FVertexComponent(CT_Float3, FVF_Position);
	Components[1] = FVertexComponent(CT_Color, FVF_Diffuse);
	return 2;
}

void FLineBatcher::GetStreamData(void* Dest)
{
	if (Vertices.Num())
		appMemcpy(Dest, Vertices.GetData(), GetSize());
}

void FLineBatcher::GetRawStreamData(void** Dest, INT FirstVertex)
{
	*Dest = Vertices.IsValidIndex(FirstVertex) ? &Vertices(FirstVertex) : nullptr;
}
