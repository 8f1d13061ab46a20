// A five-shot after-image trail drawn through UMotionEffect_AfterImage::Render (the up axes, the
// Bezier steps, the batched quads and their flush through a counting render interface) against
// the same trail's Bezier points written to a vertex array by a plain loop: from the shots (their
// up axes too, as the trail gives them), and from the shots' top and bottom points made before.
#include "Zorvantha.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
	// Five shots of a swung weapon, newest first.
	void FillTrail(UMotionTrace* Trace)
	{
		Trace->Shots.Empty();
		for (INT i = 0; i < 5; i++)
			Trace->Shots.AddItem(FMotionShot{FVector(100.f * i, 30.f * (i % 2), 50.f), FRotator(0, 3000 * i, 1000 * i)});
	}

	// The steps of a five-shot curve: 0 .. 11 of the first segment, 8 .. 15 of the last.
	struct FStep
	{
		INT Segment;
		FLOAT t;
	};
	std::vector<FStep> FiveShotSteps()
	{
		std::vector<FStep> Steps;
		for (INT r = 0; r < 12; r++)
			Steps.push_back(FStep{0, r / 16.f});
		for (INT r = 8; r < 16; r++)
			Steps.push_back(FStep{1, r / 16.f});
		return Steps;
	}

	FVector Bezier(const FVector* P, FLOAT t)
	{
		const FLOAT s = 1.f - t;
		return P[0] * (s * s * s) + P[1] * (3.f * t * s * s) + P[2] * (3.f * t * t * s) + P[3] * (t * t * t);
	}
}

static void BM_AfterImageRender(benchmark::State& State)
{
	UMotionTrace* Trace = ConstructObject<UMotionTrace>();
	FillTrail(Trace);
	UMotionEffect_AfterImage* Effect = ConstructObject<UMotionEffect_AfterImage>();
	Effect->UpLength = 40;
	Effect->DownLength = 10;
	Effect->Material = ConstructObject<UMaterial>();
	Effect->SetTrack(Trace);
	FRenderInterface RI;
	for (auto _ : State)
	{
		Effect->Render(nullptr, &RI);
		benchmark::DoNotOptimize(RI.DynamicStreamData.GetData());
	}
	if (RI.PrimitivesDrawn != 40 * (SQWORD)State.iterations())
		State.SkipWithError("the trail did not draw its 20 quads");
	State.SetItemsProcessed(State.iterations());
	delete Effect;
	delete Trace;
}
BENCHMARK(BM_AfterImageRender);

namespace
{
	// The top and bottom points of the shots, as the effect computes them.
	void TopsAndBottoms(const UMotionTrace* Trace, FVector* Tops, FVector* Bottoms)
	{
		for (INT i = 0; i < 5; i++)
		{
			const FMotionShot& Shot = Trace->Shots(i);
			const FVector Axis = FVector(0.f, 0.f, 1.f).TransformVectorBy(GMath.UnitCoords * Shot.Rotation);
			Tops[i] = Shot.Location + Axis * 40.f;
			Bottoms[i] = Shot.Location - Axis * 10.f;
		}
	}

	// The curve's top and bottom point of every step, two vertices a step.
	void WriteSteps(const std::vector<FStep>& Steps, const FVector* Tops, const FVector* Bottoms, FImageVertex* Out)
	{
		const FColor White(255, 255, 255, 255);
		for (const FStep& Step : Steps)
		{
			*Out++ = FImageVertex(Bezier(Tops + Step.Segment, Step.t), White, Step.t, 0.f);
			*Out++ = FImageVertex(Bezier(Bottoms + Step.Segment, Step.t), White, Step.t, 1.f);
		}
	}

	void BezierLoop(benchmark::State& State, UBOOL bFromShots)
	{
		UMotionTrace* Trace = ConstructObject<UMotionTrace>();
		FillTrail(Trace);
		FVector Tops[5], Bottoms[5];
		TopsAndBottoms(Trace, Tops, Bottoms);
		const std::vector<FStep> Steps = FiveShotSteps();
		std::vector<FImageVertex> Vertices(Steps.size() * 2);
		for (auto _ : State)
		{
			if (bFromShots)
				TopsAndBottoms(Trace, Tops, Bottoms);
			WriteSteps(Steps, Tops, Bottoms, Vertices.data());
			benchmark::DoNotOptimize(Vertices.data());
			benchmark::ClobberMemory();
		}
		State.SetItemsProcessed(State.iterations());
		delete Trace;
	}
}

static void BM_AfterImageBezierLoop(benchmark::State& State)
{
	BezierLoop(State, 1);
}
BENCHMARK(BM_AfterImageBezierLoop);

static void BM_AfterImageBezierLoopOfPoints(benchmark::State& State)
{
	BezierLoop(State, 0);
}
BENCHMARK(BM_AfterImageBezierLoopOfPoints);
