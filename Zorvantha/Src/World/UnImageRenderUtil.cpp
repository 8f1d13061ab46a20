/*
 * Batches textured quads into a triangle list and draws each run of quads that shares a material
 * with one call. DrawImage appends vertices after BeginPrimitive has flushed the pending run if
 * the type or material changed. Flush then passes the object itself to the render interface as a
 * dynamic vertex stream and empties the batch. The destructor flushes what is left, so the render
 * interface must still be alive when the object goes out of scope.
 */
#include "World/FImageRenderUtil.h"

namespace
{
	// Constructions so far; each stream's cache id is made from it.
	DWORD GImageRenderUtilCount = 0;
}

// The count is raised before use and sits above the low eight bits, so the first object combines 1
// << 8 = 256 with CID_VertexStream and the next one 512.
FImageRenderUtil::FImageRenderUtil(FRenderInterface* RI, INT InValue)
	: CacheId(((QWORD)++GImageRenderUtilCount << 8) | (QWORD)CID_VertexStream), Value(InValue), RenderInterface(RI)
{
}

FImageRenderUtil::~FImageRenderUtil()
{
	Flush(0);
}

INT FImageRenderUtil::GetComponents(FVertexComponent* Components)
{
	// Order and types must match the memory layout of FImageVertex, because GetStreamData copies
	// the array as raw bytes.
	Components[0] = FVertexComponent(CT_Float3, FVF_Position);
	Components[1] = FVertexComponent(CT_Color, FVF_Diffuse);
	Components[2] = FVertexComponent(CT_Float2, FVF_TexCoord0);
	return 3;
}

void FImageRenderUtil::GetStreamData(void* Dest)
{
	if (Vertices.Num())
		appMemcpy(Dest, Vertices.GetData(), GetSize());
}

void FImageRenderUtil::GetRawStreamData(void** Dest, INT FirstVertex)
{
	*Dest = Vertices.IsValidIndex(FirstVertex) ? &Vertices(FirstVertex) : nullptr;
}

void FImageRenderUtil::Flush(DWORD Flags)
{
	guard(FImageRenderUtil::Flush);
	(void)Flags;
	// An empty batch leaves before any render state is touched, so the destructor can flush again
	// after an earlier flush.
	if (PrimitiveCount <= 0)
		return;
	if (FRenderInterface* RI = RenderInterface)
	{
		RI->PushState();
		RI->SetTransform(TT_LocalToWorld, FMatrix::Identity);
		const INT Base = RI->SetDynamicStream(VS_FixedFunction, this);
		RI->EnableLighting(0, 1, 0, nullptr, 0, FSphere());
		RI->SetMaterial(Material);
		RI->SetIndexBuffer(nullptr, 0);
		RI->SetCullMode(CM_None);
		// The last two arguments are the lowest and highest vertex used: two quads give 4
		// triangles and vertices 0 to 11.
		RI->DrawPrimitive(PT_TriangleList, Base, PrimitiveCount, 0, Vertices.Num() - 1);
		RI->PopState();
	}
	// The array keeps its memory for the next run of quads.
	const INT Kept = Vertices.Num();
	Vertices.Empty(Kept);
	PrimitiveCount = 0;
	unguard;
}

void FImageRenderUtil::BeginPrimitive(EPrimitiveType Type, UMaterial* InMaterial)
{
	if (Type == PrimitiveType && InMaterial == Material)
		return;
	// The pending quads must go out before Material is overwritten, since Flush draws with the
	// member.
	Flush(0);
	PrimitiveType = Type;
	Material = InMaterial;
}

void FImageRenderUtil::DrawImage(
	const FVector& A, const FVector& B, const FVector& C, const FVector& D, FColor Color, UMaterial* InMaterial)
{
	DrawImage(A, B, C, D, 0.f, 0.f, 1.f, 1.f, Color, InMaterial);
}

void FImageRenderUtil::DrawImage(const FVector& A, const FVector& B, const FVector& C, const FVector& D, FLOAT U0,
	FLOAT V0, FLOAT U1, FLOAT V1, FColor Color, UMaterial* InMaterial)
{
	BeginPrimitive(PT_TriangleList, InMaterial);
	// The triangles are A-C-D and A-D-B, sharing the diagonal A-D. A to B runs along V and A to C
	// along U.
	Vertices.AddItem(FImageVertex(A, Color, U0, V0));
	Vertices.AddItem(FImageVertex(C, Color, U1, V0));
	Vertices.AddItem(FImageVertex(D, Color, U1, V1));
	Vertices.AddItem(FImageVertex(A, Color, U0, V0));
	Vertices.AddItem(FImageVertex(D, Color, U1, V1));
	Vertices.AddItem(FImageVertex(B, Color, U0, V1));
	PrimitiveCount += 2;
}
