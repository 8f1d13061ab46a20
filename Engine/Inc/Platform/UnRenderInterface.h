// The render interface a frame is drawn through. Headless, it draws nothing: it counts every
// call by kind and, while a test switches recording on, keeps each call in order with its
// arguments (a bound vertex stream with a copy of its data). Counting alone keeps no memory
// per call, so long runs stay bounded.
#pragma once

#include "Platform/EngineTypes.h"
#include "Platform/UnVertexStream.h"

class UMaterial;
class FRawIndexBuffer;
class FTextureRenderInterface;

// A 4 by 4 matrix of floats, M[row][column].
class ENGINE_API FMatrix
{
public:
	FLOAT M[4][4] = {};

	constexpr FMatrix() = default;
	static const FMatrix Identity;

	constexpr bool operator==(const FMatrix& Other) const
	{
		for (INT Row = 0; Row < 4; Row++)
			for (INT Column = 0; Column < 4; Column++)
				if (M[Row][Column] != Other.M[Row][Column])
					return false;
		return true;
	}
	constexpr bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
};

enum ETransformType : BYTE
{
	TT_LocalToWorld = 0,
	TT_WorldToCamera = 1,
	TT_CameraToScreen = 2,
};

enum ECullMode : BYTE
{
	CM_CW = 0,
	CM_CCW = 1,
	CM_None = 2,
};

enum EPrimitiveType : BYTE
{
	PT_TriangleList = 0,
	PT_TriangleStrip = 1,
	PT_TriangleFan = 2,
	PT_PointList = 3,
	PT_LineList = 4,
};

// The pipeline a dynamic stream feeds.
enum EVertexShader : BYTE
{
	VS_FixedFunction = 0,
};

enum ERenderCallType : BYTE
{
	RCT_PushState = 0,
	RCT_PopState,
	RCT_SetTransform,
	RCT_SetDynamicStream,
	RCT_EnableLighting,
	RCT_SetMaterial,
	RCT_SetIndexBuffer,
	RCT_SetCullMode,
	RCT_DrawPrimitive,
	RCT_Count,
};

// One recorded call; only the members of its kind are set.
struct FRenderCall
{
	ERenderCallType Type = RCT_PushState;
	// SetTransform.
	ETransformType Transform = TT_LocalToWorld;
	FMatrix Matrix;
	// SetDynamicStream: the stream's identity, form and bytes, and the base vertex index given.
	EVertexShader Shader = VS_FixedFunction;
	QWORD StreamCacheId = 0;
	INT StreamStride = 0;
	INT BaseVertexIndex = 0;
	TArray<FVertexComponent> Components;
	TArray<BYTE> StreamData;
	// EnableLighting.
	UBOOL bDynamicLighting = 0;
	UBOOL bStaticLighting = 0;
	UBOOL bModulate2X = 0;
	FTextureRenderInterface* LightMap = nullptr;
	UBOOL bLightingOnly = 0;
	FSphere LitSphere;
	// SetMaterial.
	UMaterial* Material = nullptr;
	// SetIndexBuffer (and its base vertex index in BaseVertexIndex).
	FRawIndexBuffer* IndexBuffer = nullptr;
	// SetCullMode.
	ECullMode CullMode = CM_CW;
	// DrawPrimitive.
	EPrimitiveType PrimitiveType = PT_TriangleList;
	INT FirstIndex = 0;
	INT NumPrimitives = 0;
	INT MinIndex = 0;
	INT MaxIndex = 0;

	// Vertex i of a SetDynamicStream's copy, read as V (zeroed when it lies outside the copy).
	template <class V>
	V StreamVertex(INT i) const
	{
		V Vertex{};
		const SQWORD Offset = (SQWORD)i * StreamStride;
		if (i >= 0 && StreamStride >= (INT)sizeof(V) && Offset + (SQWORD)sizeof(V) <= StreamData.Num())
			appMemcpy(&Vertex, StreamData.GetData() + Offset, sizeof(V));
		return Vertex;
	}
};

// What a frame is drawn through; the render device hands it out with each lock.
class ENGINE_API FRenderInterface
{
public:
	FRenderInterface() = default;
	virtual ~FRenderInterface() = default;

	UViewport* Viewport = nullptr;
	UBOOL bLocked = 0;
	// Locks it has been handed out for.
	INT LockCount = 0;

	// Calls made, by kind, and primitives drawn; always counted.
	INT CallCounts[RCT_Count] = {};
	SQWORD PrimitivesDrawn = 0;
	// Pushes not yet popped.
	INT StateDepth = 0;
	// A test switch: every call is kept in Calls, in order.
	UBOOL bRecordCalls = 0;
	TArray<FRenderCall> Calls;
	// The bytes of the stream bound last, as the device copied them.
	TArray<BYTE> DynamicStreamData;

	// A new frame: the dynamic vertex buffer starts again from its beginning.
	void BeginFrame() { DynamicBytesUsed = 0; }
	// Forgets the recorded calls and counts.
	void ClearRecord();
	INT CountOf(ERenderCallType Type) const { return Type < RCT_Count ? CallCounts[Type] : 0; }

	virtual void PushState();
	virtual void PopState();
	virtual void SetTransform(ETransformType Type, const FMatrix& Matrix);
	// Copies the stream into the dynamic vertex buffer; the index of its first vertex there.
	virtual INT SetDynamicStream(EVertexShader Shader, FVertexStream* Stream);
	virtual void EnableLighting(UBOOL bDynamic, UBOOL bStatic = 1, UBOOL bModulate2X = 0,
		FTextureRenderInterface* LightMap = nullptr, UBOOL bLightingOnly = 0, FSphere LitSphere = FSphere());
	virtual void SetMaterial(UMaterial* Material);
	virtual void SetIndexBuffer(FRawIndexBuffer* IndexBuffer, INT BaseVertexIndex);
	virtual void SetCullMode(ECullMode Mode);
	virtual void DrawPrimitive(EPrimitiveType Type, INT FirstIndex, INT NumPrimitives, INT MinIndex, INT MaxIndex);

	// Bytes the dynamic vertex buffer holds; a stream that does not fit behind what it holds
	// starts it again from the beginning.
	static constexpr SQWORD DynamicBufferBytes = 1 << 20;

private:
	SQWORD DynamicBytesUsed = 0;

	// Counts a call of Type; the record to fill while recording, else null.
	FRenderCall* Note(ERenderCallType Type);
};
