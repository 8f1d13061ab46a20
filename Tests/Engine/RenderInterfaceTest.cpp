/*
 * Checks the render interface's record of calls, its counters and its placing of dynamic vertices,
 * then the line batcher that draws through it. With bRecordCalls set, calls are kept in Calls with
 * their arguments; without it the counters and the last stream's bytes remain. Streams share one
 * buffer within a frame, and SetDynamicStream returns where the data begins there, counted in
 * vertices of that stream's stride.
 */
#include "Engine.h"
#include "ObjectSystemFixture.h"

namespace
{
	// A stream of Count vertices of Stride bytes, each byte its vertex's index.
	class FTestStream : public FVertexStream
	{
	public:
		FTestStream(INT InStride, INT InCount) : Stride(InStride), Count(InCount) {}
		INT Stride, Count;
		// How often the data was fetched, which shows whether the interface took a copy or turned
		// the stream away.
		INT Copies = 0;

		QWORD GetCacheId() override { return 0x1234E1; }
		INT GetRevision() override { return 1; }
		INT GetStride() override { return Stride; }
		INT GetSize() override { return Stride * Count; }
		// Describes just a position, whatever the stride, and returns the number of components
		// filled in.
		INT GetComponents(FVertexComponent* Components) override
		{
			Components[0] = FVertexComponent(CT_Float3, FVF_Position);
			return 1;
		}
		void GetStreamData(void* Dest) override
		{
			Copies++;
			// Every byte of a vertex holds its index, so a single byte tells which vertex it came
			// from; the values repeat after 255.
			for (INT i = 0; i < Count; i++)
				appMemset((BYTE*)Dest + i * Stride, (BYTE)i, Stride);
		}
		void GetRawStreamData(void** Dest, INT FirstVertex) override
		{
			(void)FirstVertex;
			*Dest = nullptr;
		}
	};
}

TEST(RenderInterface, RecordsEachCallInOrderWithItsArguments)
{
	FRenderInterface RI;
	RI.bRecordCalls = 1;
	FTestStream Stream(24, 3);
	// A made-up address, good only for comparing: this works as long as the interface stores the
	// pointer without following it.
	UMaterial* Material = reinterpret_cast<UMaterial*>(0x40);
	// Moved by 5 along X so that the recorded matrix can be told from the identity.
	FMatrix Moved = FMatrix::Identity;
	Moved.M[3][0] = 5.f;

	RI.PushState();
	RI.SetTransform(TT_LocalToWorld, Moved);
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Stream), 0);
	RI.EnableLighting(0, 1, 0, nullptr, 0, FSphere());
	RI.SetMaterial(Material);
	RI.SetIndexBuffer(nullptr, 0);
	RI.SetCullMode(CM_None);
	RI.DrawPrimitive(PT_TriangleList, 0, 1, 0, 2);
	RI.PopState();

	ASSERT_EQ(RI.Calls.Num(), 9);
	const ERenderCallType Order[] = {RCT_PushState, RCT_SetTransform, RCT_SetDynamicStream, RCT_EnableLighting,
		RCT_SetMaterial, RCT_SetIndexBuffer, RCT_SetCullMode, RCT_DrawPrimitive, RCT_PopState};
	for (INT i = 0; i < 9; i++)
	{
		// Each type occurs once in the sequence, so its place and its count can be checked in the
		// same loop.
		EXPECT_EQ(RI.Calls(i).Type, Order[i]) << i;
		EXPECT_EQ(RI.CountOf(Order[i]), 1) << i;
	}
	EXPECT_EQ(RI.Calls(1).Matrix, Moved);
	EXPECT_NE(RI.Calls(1).Matrix, FMatrix::Identity);
	const FRenderCall& Bind = RI.Calls(2);
	EXPECT_EQ(Bind.StreamCacheId, 0x1234E1u);
	EXPECT_EQ(Bind.StreamStride, 24);
	EXPECT_EQ(Bind.Components, (TArray<FVertexComponent>{FVertexComponent(CT_Float3, FVF_Position)}));
	ASSERT_EQ(Bind.StreamData.Num(), 72);
	// Three vertices of 24 bytes make 72; offset 53 is byte 5 of vertex 2 and so holds 2.
	EXPECT_EQ(Bind.StreamData(24 * 2 + 5), 2);
	EXPECT_EQ(RI.Calls(3).bDynamicLighting, 0);
	EXPECT_EQ(RI.Calls(3).bStaticLighting, 1);
	EXPECT_EQ(RI.Calls(3).LitSphere.W, 0.f);
	EXPECT_EQ(RI.Calls(4).Material, Material);
	EXPECT_EQ(RI.Calls(5).IndexBuffer, nullptr);
	EXPECT_EQ(RI.Calls(6).CullMode, CM_None);
	const FRenderCall& Draw = RI.Calls(7);
	EXPECT_EQ(Draw.PrimitiveType, PT_TriangleList);
	EXPECT_EQ(Draw.NumPrimitives, 1);
	EXPECT_EQ(Draw.MaxIndex, 2);
	EXPECT_EQ(RI.StateDepth, 0);
	EXPECT_EQ(RI.PrimitivesDrawn, 1);

	// Clearing sets the counts back as well as emptying the list.
	RI.ClearRecord();
	EXPECT_EQ(RI.Calls.Num(), 0);
	EXPECT_EQ(RI.CountOf(RCT_DrawPrimitive), 0);
}

TEST(RenderInterface, CountingAloneKeepsNoCallsAndOnlyTheLastStream)
{
	FRenderInterface RI;
	FTestStream Stream(16, 4);
	for (INT i = 0; i < 10000; i++)
	{
		RI.SetDynamicStream(VS_FixedFunction, &Stream);
		RI.DrawPrimitive(PT_LineList, 0, 2, 0, 3);
	}
	EXPECT_EQ(RI.Calls.Num(), 0);
	EXPECT_EQ(RI.CountOf(RCT_SetDynamicStream), 10000);
	// Two lines for each of the 10000 draws.
	EXPECT_EQ(RI.PrimitivesDrawn, 20000);
	// The device still copies every stream it is given, into the one buffer.
	EXPECT_EQ(Stream.Copies, 10000);
	// Four vertices of 16 bytes: the last stream replaces the one before and is not appended to
	// it.
	EXPECT_EQ(RI.DynamicStreamData.Num(), 64);
}

TEST(RenderInterface, DynamicStreamsGoOneBehindTheOtherOnTheirStrideAndStartAgainWhenFull)
{
	FRenderInterface RI;
	FTestStream Lines(16, 3); // 48 bytes
	FTestStream Images(24, 2); // 48 bytes
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Lines), 0);
	// 48 bytes used: the next 24-byte stream starts at vertex 2, a 16-byte one after that at 96 / 16.
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Images), 2);
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Lines), 6);
	FTestStream Odd(20, 1); // 144 bytes used: rounded up to 160
	// The start must be a whole number of strides, because it is given in vertices: 160 / 20 is 8.
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Odd), 8);

	// A stream that does not fit behind what the buffer holds starts it again.
	const INT Count = (INT)(FRenderInterface::DynamicBufferBytes / 24) - 2;
	// Behind the 180 bytes in use this cannot fit, so it goes to the start. It leaves room for one
	// more pair of 24-byte vertices: the first Images lands at Count, and the second starts the
	// buffer again.
	FTestStream Big(24, Count);
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Big), 0);
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Images), Count);
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Images), 0);

	// A new frame starts at the beginning; no stream, or one larger than the buffer, gives 0
	// and copies nothing.
	RI.BeginFrame();
	// Without the new frame the lines would follow the 48 bytes of the images, at vertex 3.
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &Lines), 0);
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, nullptr), 0);
	EXPECT_EQ(RI.DynamicStreamData.Num(), 0);
	// One vertex more than the whole buffer holds, so starting again would not help and the data
	// must not be fetched.
	FTestStream TooBig(16, (INT)(FRenderInterface::DynamicBufferBytes / 16) + 1);
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &TooBig), 0);
	EXPECT_EQ(TooBig.Copies, 0);
	// The first vertex is an offset divided by the stride, so a stride of 0 has to be turned away
	// before the division.
	FTestStream NoStride(0, 5);
	EXPECT_EQ(RI.SetDynamicStream(VS_FixedFunction, &NoStride), 0);
}

TEST(RenderInterface, APopWithoutAPushLeavesTheDepthAtNought)
{
	FRenderInterface RI;
	// Had this pop taken the depth to -1, the two pushes and one pop below would end at 0 instead
	// of 1.
	RI.PopState();
	EXPECT_EQ(RI.StateDepth, 0);
	RI.PushState();
	RI.PushState();
	RI.PopState();
	EXPECT_EQ(RI.StateDepth, 1);
}

TEST(LineBatcher, DrawsItsLinesAsOneUnlitLineListWhenItCloses)
{
	FRenderInterface RI;
	RI.bRecordCalls = 1;
	{
		// The inner block ends the batcher's life, and its destructor sends the collected lines.
		FLineBatcher Batcher(&RI);
		Batcher.DrawLine(FVector(0, 0, 0), FVector(100, 0, 0), FColor(255, 0, 0));
		Batcher.DrawLine(FVector(0, 0, 0), FVector(0, 100, 0), FColor(0, 255, 0));
		EXPECT_EQ(RI.Calls.Num(), 0) << "nothing is drawn before it closes";
	}
	ASSERT_EQ(RI.Calls.Num(), 4);
	EXPECT_EQ(RI.Calls(0).Type, RCT_EnableLighting);
	EXPECT_EQ(RI.Calls(0).bDynamicLighting, 0);
	EXPECT_EQ(RI.Calls(0).bStaticLighting, 0);
	EXPECT_EQ(RI.Calls(1).Type, RCT_SetMaterial);
	const FRenderCall& Bind = RI.Calls(2);
	ASSERT_EQ(Bind.Type, RCT_SetDynamicStream);
	// Twelve bytes of position and four of colour.
	EXPECT_EQ(Bind.StreamStride, 16);
	EXPECT_EQ(Bind.Components,
		(TArray<FVertexComponent>{FVertexComponent(CT_Float3, FVF_Position), FVertexComponent(CT_Color, FVF_Diffuse)}));
	// Each line adds two vertices, so vertex 3 is the end of the second line.
	const FLineVertex End = Bind.StreamVertex<FLineVertex>(3);
	EXPECT_EQ(End.Position, FVector(0, 100, 0));
	EXPECT_EQ(End.Color, FColor(0, 255, 0));
	// The copy holds vertices 0 to 3; an index beyond them gives a zero vertex and does not read
	// past the data.
	EXPECT_EQ(Bind.StreamVertex<FLineVertex>(4).Position, FVector()) << "past the copy";
	const FRenderCall& Draw = RI.Calls(3);
	EXPECT_EQ(Draw.PrimitiveType, PT_LineList);
	// The draw has to begin where the stream was placed in the shared buffer, which need not be
	// its start.
	EXPECT_EQ(Draw.FirstIndex, Bind.BaseVertexIndex);
	EXPECT_EQ(Draw.NumPrimitives, 2);
	EXPECT_EQ(Draw.MinIndex, 0);
	EXPECT_EQ(Draw.MaxIndex, 3);

	// A batcher without lines draws nothing; a flush forgets what it drew.
	RI.ClearRecord();
	// Declared after RI and so destroyed before it, while the interface that its closing flush may
	// use still exists.
	FLineBatcher Batcher(&RI);
	Batcher.Flush();
	Batcher.DrawLine(FVector(), FVector(1, 1, 1), FColor(1, 2, 3));
	Batcher.Flush();
	Batcher.Flush();
	EXPECT_EQ(RI.CountOf(RCT_DrawPrimitive), 1);
	// Raw starts out non-null, so a null afterwards was written by the call.
	void* Raw = &Batcher;
	Batcher.GetRawStreamData(&Raw, 0);
	EXPECT_EQ(Raw, nullptr);
}
