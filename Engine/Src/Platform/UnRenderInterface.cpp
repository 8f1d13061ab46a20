// The headless render interface: counts and records its calls.
#include "Engine.h"

namespace
{
	constexpr FMatrix MakeIdentity()
	{
		FMatrix Result;
		for (INT i = 0; i < 4; i++)
			Result.M[i][i] = 1.f;
		return Result;
	}
}

const FMatrix FMatrix::Identity = MakeIdentity();

// The call is counted even when recording is off; the returned pointer is null then, so callers
// fill in details only when they get one. It points into Calls, and a later Note may move that
// array, so the pointer must not be kept past the current call.
FRenderCall* FRenderInterface::Note(ERenderCallType Type)
{
	CallCounts[Type]++;
	if (!bRecordCalls)
		return nullptr;
	FRenderCall& Call = Calls(Calls.Add());
	Call.Type = Type;
	return &Call;
}

// StateDepth, DynamicBytesUsed and the recording switch stay as they are, so clearing in the
// middle of a frame does not disturb open states or the place in the dynamic buffer.
void FRenderInterface::ClearRecord()
{
	Calls.Empty();
	for (INT& Count : CallCounts)
		Count = 0;
	PrimitivesDrawn = 0;
}

void FRenderInterface::PushState()
{
	Note(RCT_PushState);
	StateDepth++;
}

void FRenderInterface::PopState()
{
	Note(RCT_PopState);
	// A pop without a matching push is still counted and recorded, but the depth stops at zero.
	if (StateDepth > 0)
		StateDepth--;
}

void FRenderInterface::SetTransform(ETransformType Type, const FMatrix& Matrix)
{
	if (FRenderCall* Call = Note(RCT_SetTransform))
	{
		Call->Transform = Type;
		Call->Matrix = Matrix;
	}
}

INT FRenderInterface::SetDynamicStream(EVertexShader Shader, FVertexStream* Stream)
{
	guard(FRenderInterface::SetDynamicStream);
	FRenderCall* Call = Note(RCT_SetDynamicStream);
	if (Call)
		Call->Shader = Shader;
	// Emptied before the null test, so that a null stream leaves no data of the previous stream
	// behind.
	DynamicStreamData.Empty(DynamicStreamData.Num());
	if (!Stream)
		return 0;
	const INT Stride = Stream->GetStride();
	const INT Size = Stream->GetSize();
	FVertexComponent Components[MAX_VERTEX_COMPONENTS];
	const INT NumComponents = Stream->GetComponents(Components);
	INT Base = 0;
	// A stream that is empty or larger than the whole buffer takes no room: the base stays 0 and
	// DynamicBytesUsed does not move.
	if (Stride > 0 && Size > 0 && Size <= DynamicBufferBytes)
	{
		// The stream goes behind what the buffer holds, on a whole vertex of its stride.
		SQWORD Offset = (DynamicBytesUsed + Stride - 1) / Stride * Stride;
		// With 100 bytes used and a stride of 32 the offset is 128, which makes the base vertex 4.
		// A stream that would run past the end starts again at the front of the buffer.
		if (Offset + Size > DynamicBufferBytes)
			Offset = 0;
		Base = (INT)(Offset / Stride);
		DynamicBytesUsed = Offset + Size;
		DynamicStreamData.Add(Size);
		Stream->GetStreamData(DynamicStreamData.GetData());
	}
	if (Call)
	{
		Call->StreamCacheId = Stream->GetCacheId();
		Call->StreamStride = Stride;
		Call->BaseVertexIndex = Base;
		// GetComponents may report more than the array holds, so the count is capped here too.
		for (INT i = 0; i < NumComponents && i < MAX_VERTEX_COMPONENTS; i++)
			Call->Components.AddItem(Components[i]);
		Call->StreamData = DynamicStreamData;
	}
	return Base;
	unguard;
}

void FRenderInterface::EnableLighting(UBOOL bDynamic, UBOOL bStatic, UBOOL bModulate2X,
	FTextureRenderInterface* LightMap, UBOOL bLightingOnly, FSphere LitSphere)
{
	if (FRenderCall* Call = Note(RCT_EnableLighting))
	{
		Call->bDynamicLighting = bDynamic;
		Call->bStaticLighting = bStatic;
		Call->bModulate2X = bModulate2X;
		Call->LightMap = LightMap;
		Call->bLightingOnly = bLightingOnly;
		Call->LitSphere = LitSphere;
	}
}

void FRenderInterface::SetMaterial(UMaterial* Material)
{
	if (FRenderCall* Call = Note(RCT_SetMaterial))
		Call->Material = Material;
}

void FRenderInterface::SetIndexBuffer(FRawIndexBuffer* IndexBuffer, INT BaseVertexIndex)
{
	if (FRenderCall* Call = Note(RCT_SetIndexBuffer))
	{
		Call->IndexBuffer = IndexBuffer;
		Call->BaseVertexIndex = BaseVertexIndex;
	}
}

void FRenderInterface::SetCullMode(ECullMode Mode)
{
	if (FRenderCall* Call = Note(RCT_SetCullMode))
		Call->CullMode = Mode;
}

void FRenderInterface::DrawPrimitive(EPrimitiveType Type, INT FirstIndex, INT NumPrimitives, INT MinIndex, INT MaxIndex)
{
	// Zero and negative counts add nothing to the total, yet the recorded call keeps the number as
	// given.
	if (NumPrimitives > 0)
		PrimitivesDrawn += NumPrimitives;
	if (FRenderCall* Call = Note(RCT_DrawPrimitive))
	{
		Call->PrimitiveType = Type;
		Call->FirstIndex = FirstIndex;
		Call->NumPrimitives = NumPrimitives;
		Call->MinIndex = MinIndex;
		Call->MaxIndex = MaxIndex;
	}
}
