/*
 * Tests how an actor's movement is sampled into a trace and drawn as a ribbon of quads, and the
 * level actor that does both around a frame. CollectTraces puts the newest sample at the front of
 * Shots, and drawing gives each shot a top and a bottom edge and sends the quads between them as
 * one vertex stream. The render interface records its calls, and the tests decode the recorded
 * streams back into vertices. Records pile up until ClearRecord, so a test that draws more than
 * once clears between draws. The after-image actors share one effect and the effects share one
 * blend, so what is drawn depends on the settings written last.
 */
#include "ObjectSystemFixture.h"
#include "Zorvantha.h"

#include <climits>
#include <cmath>
#include <vector>

namespace
{
	// A level with an actor to trace, a trace, an after-image effect ten units up and five down,
	// and a render interface that records.
	class MotionEffect : public FObjectSystemTest
	{
	protected:
		ULevel* Level = nullptr;
		AActor* Mover = nullptr;
		UMotionTrace* Trace = nullptr;
		UMotionEffect_AfterImage* Effect = nullptr;
		UMaterial* Glow = nullptr;
		FRenderInterface RI;

		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			Level = new (UObject::CreatePackage(nullptr, TEXT("TestWorld")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Mover = Level->SpawnActor(AActor::StaticClass());
			ASSERT_NE(Mover, nullptr);
			Trace = ConstructObject<UMotionTrace>();
			Effect = ConstructObject<UMotionEffect_AfterImage>();
			Effect->UpLength = 10;
			Effect->DownLength = 5;
			Glow = ConstructObject<UMaterial>();
			Effect->Material = Glow;
			// Ties the effect to the trace, so that Effect->Render draws whatever Trace->Shots
			// holds at that time.
			Effect->SetTrack(Trace);
			RI.bRecordCalls = 1;
		}

		// Shots at Locations (newest first), unturned.
		void SetShots(const std::vector<FVector>& Locations)
		{
			// Writes the shots directly and not through CollectTraces, so neither its limit of 100
			// nor ShotCount applies.
			Trace->Shots.Empty();
			for (const FVector& Location : Locations)
				Trace->Shots.AddItem(FMotionShot{Location, FRotator()});
		}
		// The vertices of every stream bound, in order.
		TArray<FImageVertex> DrawnVertices() const
		{
			// Gathers everything since the last ClearRecord. The vertex count comes from the
			// stream's size in bytes: 12 vertices of 24 bytes are 288.
			TArray<FImageVertex> Vertices;
			for (const FRenderCall& Call : RI.Calls)
				if (Call.Type == RCT_SetDynamicStream)
					for (INT i = 0; i < Call.StreamData.Num() / (INT)sizeof(FImageVertex); i++)
						Vertices.AddItem(Call.StreamVertex<FImageVertex>(i));
			return Vertices;
		}
		// Length is signed: 10 gives the top edge of a shot and -5 its bottom edge.
		static FVector Up(const FVector& Location, FLOAT Length) { return Location + FVector(0, 0, Length); }
	};

	// The cubic Bezier curve of four points, in double.
	FVector BezierOf(const FVector* P, double t)
	{
		// The four weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, and at t = 0
		// and t = 1 the curve meets its first and last point.
		const double s = 1.0 - t;
		const double W[4] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
		double X = 0, Y = 0, Z = 0;
		for (INT i = 0; i < 4; i++)
		{
			X += W[i] * P[i].X;
			Y += W[i] * P[i].Y;
			Z += W[i] * P[i].Z;
		}
		return FVector((FLOAT)X, (FLOAT)Y, (FLOAT)Z);
	}
	double Distance(const FVector& A, const FVector& B)
	{
		const double X = A.X - B.X, Y = A.Y - B.Y, Z = A.Z - B.Z;
		return std::sqrt(X * X + Y * Y + Z * Z);
	}
	void ExpectNear(const FVector& A, const FVector& B, const char* What)
	{
		EXPECT_NEAR(A.X, B.X, 1e-3) << What;
		EXPECT_NEAR(A.Y, B.Y, 1e-3) << What;
		EXPECT_NEAR(A.Z, B.Z, 1e-3) << What;
	}
}

TEST_F(MotionEffect, CollectTracesKeepsTheLastCountSamplesNewestFirst)
{
	const FVector A(1, 2, 3), B(4, 5, 6), C(7, 8, 9);
	Mover->Location = A;
	Mover->Rotation = FRotator(10, 20, 30);
	// The first sample fills all three places, so the trace has its full length from the first
	// frame on.
	Trace->CollectTraces(MOTION_Actor, Mover, 3, NAME_None);
	ASSERT_EQ(Trace->Shots.Num(), 3);
	EXPECT_EQ(Trace->ShotCount, 3);
	for (const FMotionShot& Shot : Trace->Shots)
		EXPECT_EQ(Shot, (FMotionShot{A, FRotator(10, 20, 30)}));

	// The same count shifts: the newest goes first, the oldest drops.
	Mover->Location = B;
	Trace->CollectTraces(MOTION_Actor, Mover, 3, NAME_None);
	Mover->Location = C;
	Trace->CollectTraces(MOTION_Actor, Mover, 3, NAME_None);
	ASSERT_EQ(Trace->Shots.Num(), 3);
	EXPECT_EQ(Trace->Shots(0).Location, C);
	EXPECT_EQ(Trace->Shots(1).Location, B);
	EXPECT_EQ(Trace->Shots(2).Location, A);

	// Another count starts again with that many copies of the sample.
	Trace->CollectTraces(MOTION_Actor, Mover, 5, NAME_None);
	ASSERT_EQ(Trace->Shots.Num(), 5);
	EXPECT_EQ(Trace->ShotCount, 5);
	for (const FMotionShot& Shot : Trace->Shots)
		EXPECT_EQ(Shot.Location, C);

	// 0 and 100 are counts; what lies outside, or no actor, empties the trace.
	struct FCase
	{
		AActor* Actor;
		INT Count;
		INT Shots;
	};
	// The trace carries over from case to case, so the order matters. 100 fills it before -1
	// empties it, and the good count of 3 fills it again before the null actor does. The last two
	// start from an empty trace and show that nothing is added.
	const FCase Cases[] = {{Mover, 101, 0}, {Mover, 100, 100}, {Mover, -1, 0}, {Mover, 0, 0}, {Mover, 3, 3},
		{nullptr, 3, 0}, {Mover, INT_MIN, 0}, {Mover, INT_MAX, 0}};
	for (const FCase& Case : Cases)
	{
		Trace->CollectTraces(MOTION_Actor, Case.Actor, Case.Count, NAME_None);
		EXPECT_EQ(Trace->Shots.Num(), Case.Shots) << Case.Count;
	}
}

TEST_F(MotionEffect, ASampleThatCannotBeTakenLeavesTheTraceAsItIs)
{
	Mover->Location = FVector(1, 1, 1);
	Trace->CollectTraces(MOTION_Actor, Mover, 2, NAME_None);
	Mover->Location = FVector(2, 2, 2);
	// A bone of no name, of an actor not drawn as a mesh; another mode.
	Trace->CollectTraces(MOTION_Bone, Mover, 2, NAME_None);
	Trace->CollectTraces(MOTION_Bone, Mover, 2, FName(TEXT("Bip01 R Hand")));
	// The count changes to 4 along with the invalid mode. A count taken over before the mode was
	// checked would start the trace again with four shots.
	Trace->CollectTraces((EMotionTracing)2, Mover, 4, NAME_None);
	Trace->CollectTraces((EMotionTracing)-1, Mover, 4, NAME_None);
	ASSERT_EQ(Trace->Shots.Num(), 2);
	EXPECT_EQ(Trace->ShotCount, 2);
	EXPECT_EQ(Trace->Shots(0).Location, FVector(1, 1, 1));
}

TEST_F(MotionEffect, ThreeShotsDrawTwoStraightQuadsInOneBatchWithTheExactCalls)
{
	const FVector P0(0, 0, 0), P1(100, 0, 0), P2(200, 0, 0);
	// Three shots are one short of the four points a curve takes, so they are joined by straight
	// quads.
	SetShots({P0, P1, P2});
	Trace->RenderTraces(Effect, nullptr, &RI);

	// The state is pushed before anything is set and popped after the draw, so the ribbon's
	// transform, lighting and cull mode do not leak into what is drawn next.
	const ERenderCallType Order[] = {RCT_PushState, RCT_SetTransform, RCT_SetDynamicStream, RCT_EnableLighting,
		RCT_SetMaterial, RCT_SetIndexBuffer, RCT_SetCullMode, RCT_DrawPrimitive, RCT_PopState};
	ASSERT_EQ(RI.Calls.Num(), 9);
	for (INT i = 0; i < 9; i++)
		EXPECT_EQ(RI.Calls(i).Type, Order[i]) << i;
	EXPECT_EQ(RI.Calls(1).Transform, TT_LocalToWorld);
	// The shots are already in world space, so the transform has to be the identity.
	EXPECT_EQ(RI.Calls(1).Matrix, FMatrix::Identity);
	const FRenderCall& Bind = RI.Calls(2);
	EXPECT_EQ(Bind.Shader, VS_FixedFunction);
	// Three floats of position, four bytes of color and two floats of texture coordinate: 12 + 4 +
	// 8 = 24.
	EXPECT_EQ(Bind.StreamStride, 24);
	EXPECT_EQ(Bind.StreamCacheId & 0xFF, 0xE1u);
	EXPECT_EQ(Bind.Components, (TArray<FVertexComponent>{FVertexComponent(CT_Float3, FVF_Position),
								   FVertexComponent(CT_Color, FVF_Diffuse), FVertexComponent(CT_Float2, FVF_TexCoord0)}));
	const FRenderCall& Light = RI.Calls(3);
	EXPECT_EQ(Light.bDynamicLighting, 0);
	EXPECT_EQ(Light.bStaticLighting, 1);
	EXPECT_EQ(Light.bModulate2X, 0);
	EXPECT_EQ(Light.LightMap, nullptr);
	EXPECT_EQ(Light.bLightingOnly, 0);
	EXPECT_EQ(Light.LitSphere.W, 0.f);
	EXPECT_EQ(Light.LitSphere.Center, FVector());
	UFinalBlend* Blend = Cast<UFinalBlend>(RI.Calls(4).Material);
	ASSERT_NE(Blend, nullptr);
	EXPECT_EQ(Blend->Material, Glow);
	// Without an index buffer the draw runs over the vertices in order, which is why its
	// FirstIndex has to equal the base the stream was bound at.
	EXPECT_EQ(RI.Calls(5).IndexBuffer, nullptr);
	EXPECT_EQ(RI.Calls(5).BaseVertexIndex, 0);
	EXPECT_EQ(RI.Calls(6).CullMode, CM_None);
	const FRenderCall& Draw = RI.Calls(7);
	EXPECT_EQ(Draw.PrimitiveType, PT_TriangleList);
	EXPECT_EQ(Draw.FirstIndex, Bind.BaseVertexIndex);
	// Two quads of two triangles each, and six vertices to a quad, which makes 12 vertices,
	// numbered 0 to 11.
	EXPECT_EQ(Draw.NumPrimitives, 4);
	EXPECT_EQ(Draw.MinIndex, 0);
	EXPECT_EQ(Draw.MaxIndex, 11);
	EXPECT_EQ(RI.StateDepth, 0);

	// Quad i: A, C, D and A, D, B, with U from i / 3 to (i + 1) / 3; white.
	const TArray<FImageVertex> V = DrawnVertices();
	ASSERT_EQ(V.Num(), 12);
	const FVector Shots[] = {P0, P1, P2};
	for (INT Quad = 0; Quad < 2; Quad++)
	{
		const FVector A = Up(Shots[Quad], 10), B = Up(Shots[Quad], -5);
		const FVector C = Up(Shots[Quad + 1], 10), D = Up(Shots[Quad + 1], -5);
		// U is divided by the number of shots and not of quads, so the straight ribbon ends at 2/3
		// and not at 1.
		const FLOAT U0 = (FLOAT)Quad / 3.f, U1 = (FLOAT)(Quad + 1) / 3.f;
		// A and B are the top and bottom at the newer shot, C and D those at the older one. A and
		// D are sent twice, as the two triangles share that diagonal.
		const FImageVertex Expected[6] = {FImageVertex(A, FColor(255, 255, 255), U0, 0.f),
			FImageVertex(C, FColor(255, 255, 255), U1, 0.f), FImageVertex(D, FColor(255, 255, 255), U1, 1.f),
			FImageVertex(A, FColor(255, 255, 255), U0, 0.f), FImageVertex(D, FColor(255, 255, 255), U1, 1.f),
			FImageVertex(B, FColor(255, 255, 255), U0, 1.f)};
		for (INT i = 0; i < 6; i++)
		{
			const FImageVertex& Got = V(Quad * 6 + i);
			ExpectNear(Got.Position, Expected[i].Position, "position");
			EXPECT_EQ(Got.Color, Expected[i].Color);
			EXPECT_FLOAT_EQ(Got.U, Expected[i].U) << Quad << " " << i;
			EXPECT_FLOAT_EQ(Got.V, Expected[i].V) << Quad << " " << i;
		}
	}
	EXPECT_EQ(Effect->Track, Trace);
}

TEST_F(MotionEffect, FourShotsDrawTheSecondHalfOfOneBezierSegmentAndACloseToTheLastShot)
{
	const FVector Tops[4] = {FVector(0, 0, 10), FVector(100, 50, 10), FVector(200, -50, 10), FVector(300, 0, 10)};
	FVector Bottoms[4];
	std::vector<FVector> Locations;
	for (INT i = 0; i < 4; i++)
	{
		// With UpLength 10 and DownLength 5 a shot lies 10 below its top, and its bottom 15 below
		// the top.
		Locations.push_back(Tops[i] - FVector(0, 0, 10));
		Bottoms[i] = Tops[i] - FVector(0, 0, 15);
	}
	SetShots(Locations);
	Effect->Render(nullptr, &RI);

	// Steps 8 .. 15 of 16: the first only starts the curve, then seven quads and the close.
	ASSERT_EQ(RI.CountOf(RCT_DrawPrimitive), 1);
	const TArray<FImageVertex> V = DrawnVertices();
	ASSERT_EQ(V.Num(), 8 * 6);
	// U is measured against the straight distances between the tops and not the length of the
	// curve: about 111.8 + 141.4 + 111.8 = 365.
	double Whole = 0;
	for (INT i = 0; i < 3; i++)
		Whole += Distance(Tops[i + 1], Tops[i]);
	double Done = 0;
	// Step 8 of 16 is t = 0.5, where the drawn part of the curve begins. Top and bottom edges are
	// separate curves through their own four points.
	FVector LastTop = BezierOf(Tops, 0.5), LastBottom = BezierOf(Bottoms, 0.5);
	for (INT Quad = 0; Quad < 8; Quad++)
	{
		const UBOOL bClose = Quad == 7;
		// Quad 0 ends at t = 9/16 and quad 6 at 15/16. Quad 7 has no step of its own and runs
		// straight to the last shot.
		const double t = (Quad + 9) / 16.0;
		const FVector Top = bClose ? Tops[3] : BezierOf(Tops, t);
		const FVector Bottom = bClose ? Bottoms[3] : BezierOf(Bottoms, t);
		const double Before = Done;
		// Adds up the lengths of the drawn pieces along the top edge. Half a curve does not reach
		// Whole, so the far end of the last quad is set to 1 outright, while its near end keeps
		// the measured value.
		Done += Distance(Top, LastTop);
		const FImageVertex* Q = &V(Quad * 6);
		ExpectNear(Q[0].Position, LastTop, "A");
		ExpectNear(Q[5].Position, LastBottom, "B");
		ExpectNear(Q[1].Position, Top, "C");
		ExpectNear(Q[2].Position, Bottom, "D");
		EXPECT_NEAR(Q[0].U, Before / Whole, 1e-4) << Quad;
		EXPECT_NEAR(Q[1].U, bClose ? 1.0 : Done / Whole, 1e-4) << Quad;
		LastTop = Top;
		LastBottom = Bottom;
	}
	EXPECT_EQ(V(0).U, 0.f);
	EXPECT_EQ(V(7 * 6 + 1).U, 1.f) << "the last U is 1";
}

TEST_F(MotionEffect, CurvesOfMoreShotsTakeTheirSegmentsSteps)
{
	// Quads drawn: the first segment's 12 steps start the curve and draw 11, each middle one 4,
	// the last 8, and the close.
	struct FCase
	{
		INT Shots;
		INT Quads;
	};
	// From five shots on there are Shots - 5 middle segments: five give 11 + 8 + 1 = 20 quads, six
	// give 11 + 4 + 8 + 1 = 24, and a hundred give 400. Four shots have one segment, 7 quads and
	// the close.
	const FCase Cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 8}, {5, 20}, {6, 24}, {100, 11 + 4 * 95 + 8 + 1}};
	for (const FCase& Case : Cases)
	{
		std::vector<FVector> Locations;
		for (INT i = 0; i < Case.Shots; i++)
			Locations.push_back(FVector((FLOAT)(i * 10), (FLOAT)(i % 2), 0));
		SetShots(Locations);
		RI.ClearRecord();
		Effect->Render(nullptr, &RI);
		// Each quad is two triangles, and however many there are, they go out in a single draw.
		// With fewer than two shots there is none.
		EXPECT_EQ(RI.PrimitivesDrawn, 2 * Case.Quads) << Case.Shots;
		EXPECT_EQ(RI.CountOf(RCT_DrawPrimitive), Case.Quads ? 1 : 0) << Case.Shots;
	}
	// More shots than a trace keeps are drawn all the same.
	std::vector<FVector> Many;
	for (INT i = 0; i < 150; i++)
		Many.push_back(FVector((FLOAT)i, 0, 0));
	SetShots(Many);
	RI.ClearRecord();
	Effect->Render(nullptr, &RI);
	// 150 shots have 145 middle segments, which makes 600 quads.
	EXPECT_EQ(RI.PrimitivesDrawn, 2 * (11 + 4 * 145 + 8 + 1));
}

TEST_F(MotionEffect, ATraceOfOneSpotHasNoLengthAndTakesUNought)
{
	// The first frame of a trace: every shot at the actor.
	Mover->Location = FVector(5, 5, 5);
	Trace->CollectTraces(MOTION_Actor, Mover, 5, NAME_None);
	Effect->Render(nullptr, &RI);
	const TArray<FImageVertex> V = DrawnVertices();
	ASSERT_EQ(V.Num(), 20 * 6);
	for (INT i = 0; i < V.Num(); i++)
	{
		ASSERT_FALSE(std::isnan(V(i).U)) << i;
		// Vertices 1, 2 and 4 of a quad are its far edge, at C, D and D. In the last quad they
		// take U 1 even here. Elsewhere the length of nought must give 0, where a plain division
		// of 0 by 0 would give no number.
		const UBOOL bCloseEnd = i >= 19 * 6 && (i % 6 == 1 || i % 6 == 2 || i % 6 == 4);
		EXPECT_EQ(V(i).U, bCloseEnd ? 1.f : 0.f) << i;
	}
}

TEST_F(MotionEffect, LengthsThatCancelOrNoTrackDrawNothing)
{
	SetShots({FVector(), FVector(10, 0, 0), FVector(20, 0, 0)});
	struct FCase
	{
		INT Up, Down;
		UBOOL bDraws;
	};
	// Nothing is drawn where the top and bottom edges coincide, that is where the two lengths add
	// up to 0. The extreme pairs show that the sum must not wrap: INT_MIN twice would come to 0 in
	// 32 bits, yet it has to draw.
	const FCase Cases[] = {
		{5, -5, 0}, {0, 0, 0}, {-5, 5, 0}, {0, 1, 1}, {INT_MAX, 1, 1}, {INT_MIN, INT_MIN, 1}, {INT_MAX, INT_MIN, 1}};
	for (const FCase& Case : Cases)
	{
		RI.ClearRecord();
		Effect->UpLength = Case.Up;
		Effect->DownLength = Case.Down;
		Effect->Render(nullptr, &RI);
		// The nine calls of one batch or none at all: an empty ribbon does not even push the
		// state.
		EXPECT_EQ(RI.Calls.Num(), Case.bDraws ? 9 : 0) << Case.Up << " " << Case.Down;
	}
	Effect->Track = nullptr;
	RI.ClearRecord();
	Effect->Render(nullptr, &RI);
	EXPECT_EQ(RI.Calls.Num(), 0);
	// No effect draws nothing and leaves the effect's track.
	Trace->RenderTraces(nullptr, nullptr, &RI);
	EXPECT_EQ(RI.Calls.Num(), 0);
}

TEST_F(MotionEffect, TheUpAxisTurnsWithTheShot)
{
	// Rolled a quarter turn, the shot's up axis lies level.
	const FRotator Rolled(0, 0, 16384);
	Trace->Shots.Empty();
	Trace->Shots.AddItem(FMotionShot{FVector(), Rolled});
	Trace->Shots.AddItem(FMotionShot{FVector(100, 0, 0), Rolled});
	Effect->Render(nullptr, &RI);
	// The expected axis comes from the engine's own rotation, so the test does not settle to which
	// side a roll leans. The check below makes sure that the axis really lies level.
	const FVector Axis = FVector(0, 0, 1).TransformVectorBy(GMath.UnitCoords * Rolled);
	EXPECT_NEAR(Axis.Z, 0.f, 1e-5);
	const TArray<FImageVertex> V = DrawnVertices();
	ASSERT_EQ(V.Num(), 6);
	ExpectNear(V(0).Position, Axis * 10.f, "top");
	// Vertex 5 is B, the bottom at the first shot, so it lies 5 along the axis the other way.
	ExpectNear(V(5).Position, Axis * -5.f, "bottom");
}

TEST_F(MotionEffect, TheMaterialIsTheOneSharedBrighteningBlend)
{
	UMotionEffect_AfterImage* Other = ConstructObject<UMotionEffect_AfterImage>();
	// Counted before the first GetMaterial, since that call makes the blend and registers it among
	// the global objects.
	const INT GlobalsBefore = UGlobalTempObjects::NumGlobalObjects();
	UFinalBlend* Blend = Cast<UFinalBlend>(Effect->GetMaterial(0, nullptr));
	ASSERT_NE(Blend, nullptr);
	EXPECT_EQ(Blend->FrameBufferBlending, 6);
	EXPECT_EQ(Blend->TwoSided, 1);
	EXPECT_EQ(Blend->GetOuter(), UObject::GetTransientPackage());
	EXPECT_EQ(Blend->Material, Glow);
	EXPECT_GT(UGlobalTempObjects::NumGlobalObjects(), GlobalsBefore);
	// Shared: another effect sets its material on the same blend.
	EXPECT_EQ(Other->GetMaterial(3, Mover), Blend);
	// The call on Other has replaced Glow on the shared blend, so an effect has to ask for its
	// material right before it draws and may not keep the blend from earlier.
	EXPECT_EQ(Blend->Material, nullptr) << "no default material loads";

	// The default loads once it is there, and is looked for again once it is gone.
	UMaterial* Zansang = new (UObject::CreatePackage(nullptr, TEXT("HitEffect")), FName(TEXT("zansang"))) UMaterial;
	EXPECT_EQ(Other->GetMaterial(0, nullptr), Blend);
	EXPECT_EQ(Blend->Material, Zansang);
	// A blend that went on using the material it had found would point to freed memory after this,
	// so the next call has to look it up again and come back with none.
	Zansang->ConditionalDestroy();
	delete Zansang;
	Other->GetMaterial(0, nullptr);
	EXPECT_EQ(Blend->Material, nullptr);

	// A new object system makes a new blend.
	UObject::StaticExit();
	UObject::StaticInit();
	UMotionEffect_AfterImage* Later = ConstructObject<UMotionEffect_AfterImage>();
	UFinalBlend* Again = Cast<UFinalBlend>(Later->GetMaterial(0, nullptr));
	ASSERT_NE(Again, nullptr);
	EXPECT_TRUE(Again->IsValid());
	EXPECT_EQ(Again->FrameBufferBlending, 6);
}

TEST_F(MotionEffect, ImageStreamsBatchQuadsOfOneMaterialAndFlushOnAChange)
{
	UMaterial* Other = ConstructObject<UMaterial>();
	QWORD FirstId = 0;
	{
		FImageRenderUtil Util(&RI, 1);
		FImageRenderUtil Next(&RI, 1);
		FirstId = Util.GetCacheId();
		EXPECT_EQ(FirstId & 0xFF, 0xE1u);
		EXPECT_EQ(Next.GetCacheId(), FirstId + 0x100) << "one count a construction";
		EXPECT_EQ(Util.GetStride(), 24);
		EXPECT_EQ(Util.GetRevision(), 1);

		const FVector A(0, 0, 1), B(0, 0, 0), C(1, 0, 1), D(1, 0, 0);
		Util.DrawImage(A, B, C, D, FColor(1, 2, 3), Glow);
		Util.DrawImage(A, B, C, D, FColor(1, 2, 3), Glow);
		EXPECT_EQ(Util.GetSize(), 12 * 24);
		EXPECT_EQ(Util.PrimitiveCount, 4);
		void* Raw = nullptr;
		// Gives the address of the vertex at that index. 6 is the first of the second quad; 12 is
		// one past the last, for which there is no data.
		Util.GetRawStreamData(&Raw, 6);
		EXPECT_EQ(Raw, &Util.Vertices(6));
		Util.GetRawStreamData(&Raw, 12);
		EXPECT_EQ(Raw, nullptr);
		EXPECT_EQ(RI.Calls.Num(), 0);
		// Another material draws what is pending first.
		Util.DrawImage(A, B, C, D, 0.25f, 0.5f, 0.75f, 1.f, FColor(1, 2, 3), Other);
		EXPECT_EQ(RI.CountOf(RCT_DrawPrimitive), 1);
		// The two earlier quads have left the list with the draw, so just the quad of the new
		// material is pending.
		EXPECT_EQ(Util.Vertices.Num(), 6);
	}
	// The end draws the rest.
	ASSERT_EQ(RI.CountOf(RCT_DrawPrimitive), 2);
	// These point into RI.Calls and stay good as long as no further call is recorded.
	TArray<const FRenderCall*> Materials, Draws;
	for (const FRenderCall& Call : RI.Calls)
	{
		if (Call.Type == RCT_SetMaterial)
			Materials.AddItem(&Call);
		if (Call.Type == RCT_DrawPrimitive)
			Draws.AddItem(&Call);
	}
	EXPECT_EQ(Materials(0)->Material, Glow);
	EXPECT_EQ(Materials(1)->Material, Other);
	EXPECT_EQ(Draws(0)->NumPrimitives, 4);
	EXPECT_EQ(Draws(1)->NumPrimitives, 2);
	const TArray<FImageVertex> V = DrawnVertices();
	// Two quads of the first material and one of the second: 18 vertices, with the third quad
	// starting at index 12.
	ASSERT_EQ(V.Num(), 18);
	// The whole-texture form spans 0 .. 1; the other its own coordinates.
	EXPECT_EQ(V(0).U, 0.f);
	EXPECT_EQ(V(2).U, 1.f);
	EXPECT_EQ(V(2).V, 1.f);
	EXPECT_EQ(V(12).U, 0.25f);
	EXPECT_EQ(V(12).V, 0.5f);
	EXPECT_EQ(V(17).V, 1.f);
	EXPECT_EQ(V(14).U, 0.75f);
	EXPECT_EQ(V(0).Color, FColor(1, 2, 3));

	// Without a render interface pending quads are dropped.
	FImageRenderUtil Loose(nullptr, 1);
	Loose.DrawImage(FVector(), FVector(), FVector(), FVector(), FColor(), Glow);
	Loose.Flush(0);
	EXPECT_EQ(Loose.Vertices.Num(), 0);
	EXPECT_EQ(Loose.PrimitiveCount, 0);
}

TEST_F(MotionEffect, TheAfterImageActorTracesItsActorAndDrawsWithItsOwnSettings)
{
	AAfterImageEffect* First = Cast<AAfterImageEffect>(Level->SpawnActor(AAfterImageEffect::StaticClass()));
	AAfterImageEffect* Second = Cast<AAfterImageEffect>(Level->SpawnActor(AAfterImageEffect::StaticClass()));
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	UMaterial* Other = ConstructObject<UMaterial>();
	First->Trace = ConstructObject<UMotionTrace>();
	// The actor is held by handle and not by pointer, which is how its destruction can be noticed
	// further down.
	First->TraceActor = Mover->GetHandle();
	First->TraceCount = 3;
	First->UpLength = 10;
	First->DownLength = 0;
	First->EffectMaterial = Glow;
	Second->Trace = ConstructObject<UMotionTrace>();
	Second->TraceActor = Mover->GetHandle();
	Second->TraceCount = 2;
	Second->UpLength = 40;
	Second->DownLength = 0;
	Second->EffectMaterial = Other;

	// PreRender takes the sample. The first round fills each trace with copies of the origin, and
	// the second puts (100, 0, 0) in front, so First holds it and two origins, and Second holds it
	// and one.
	Mover->Location = FVector(0, 0, 0);
	First->PreRender(nullptr, &RI);
	Second->PreRender(nullptr, &RI);
	Mover->Location = FVector(100, 0, 0);
	First->PreRender(nullptr, &RI);
	Second->PreRender(nullptr, &RI);
	ASSERT_EQ(First->Trace->Shots.Num(), 3);
	EXPECT_EQ(First->Trace->Shots(0).Location, FVector(100, 0, 0));
	EXPECT_EQ(Second->Trace->Shots.Num(), 2);

	// Each draws with its own material and lengths on the one shared effect.
	First->PostRender(nullptr, &RI);
	// Three shots make two quads, or 12 vertices, and two shots make one quad, or 6.
	const TArray<FImageVertex> FirstDrawn = DrawnVertices();
	RI.ClearRecord();
	Second->PostRender(nullptr, &RI);
	const TArray<FImageVertex> SecondDrawn = DrawnVertices();
	ASSERT_EQ(FirstDrawn.Num(), 12);
	ASSERT_EQ(SecondDrawn.Num(), 6);
	EXPECT_EQ(FirstDrawn(0).Position, FVector(100, 0, 10));
	EXPECT_EQ(SecondDrawn(0).Position, FVector(100, 0, 40));
	UMotionEffect_AfterImage* Shared = AAfterImageEffect::SharedEffect();
	// The shared effect is left with what Second wrote. Each PostRender must therefore set track,
	// lengths and material before it draws, or it would use those of the actor drawn before it.
	EXPECT_EQ(Shared->Track, Second->Trace);
	EXPECT_EQ(Shared->Material, Other);
	EXPECT_EQ(Cast<UFinalBlend>(RI.Calls(4).Material)->Material, Other);

	// A bone trace of an actor without bones samples nothing.
	First->bTraceBone = 1;
	First->TraceBone = FName(TEXT("Bip01"));
	Mover->Location = FVector(200, 0, 0);
	// A sample that cannot be taken leaves the trace as it is, so the front shot stays at 100. A
	// missing actor, as further down, empties it.
	First->PreRender(nullptr, &RI);
	EXPECT_EQ(First->Trace->Shots(0).Location, FVector(100, 0, 0));
	First->bTraceBone = 0;

	// The traced actor destroyed: none is traced, the trace empties.
	Level->DestroyActor(Mover);
	EXPECT_EQ(First->GetTraceActor(), nullptr);
	First->PreRender(nullptr, &RI);
	EXPECT_EQ(First->Trace->Shots.Num(), 0);

	// Without a trace the hooks do nothing; the actor's end takes its trace with it.
	RI.ClearRecord();
	AAfterImageEffect* Bare = Cast<AAfterImageEffect>(Level->SpawnActor(AAfterImageEffect::StaticClass()));
	Bare->PreRender(nullptr, &RI);
	Bare->PostRender(nullptr, &RI);
	EXPECT_EQ(RI.Calls.Num(), 0);
	const FObjectHandle TraceHandle = First->Trace->GetHandle();
	Level->DestroyActor(First);
	EXPECT_TRUE(TraceHandle.IsValid()) << "a destroyed actor keeps its trace until it is freed";
	// The trace ends with this step and not with DestroyActor. First itself is not deleted here,
	// so its Trace field can still be read.
	First->ConditionalDestroy();
	EXPECT_EQ(First->Trace, nullptr);
	EXPECT_FALSE(TraceHandle.IsValid());
}
