// Motion effects: the base that draws nothing and the after-image ribbon.
#include "World/UMotionEffect.h"
#include "World/FImageRenderUtil.h"

#include <vector>

IMPLEMENT_CLASS(UMotionEffect)
IMPLEMENT_CLASS(UMotionEffect_AfterImage)

UMaterial* UMotionEffect::GetMaterial(INT Index, AActor* Actor)
{
	(void)Index;
	(void)Actor;
	return nullptr;
}

UMaterial* UMotionEffect::SetMaterial(UMaterial* InMaterial)
{
	Material = InMaterial;
	return InMaterial;
}

void UMotionEffect::Render(UViewport* Viewport, FRenderInterface* RI)
{
	(void)Viewport;
	(void)RI;
}

namespace
{
	enum
	{
		// The frame-buffer blending that brightens (adds to) what is drawn.
		FB_Brighten = 6,
	};
	// Bezier steps to a segment: t = step / 16.
	constexpr INT BezierSteps = 16;
	const TCHAR* const DefaultAfterImageMaterial = TEXT("HitEffect.zansang");

	// The shared final blend and the default material, kept with the objects they were made
	// as: a global the object system's end cleared, or an object unloaded meanwhile, is made
	// or loaded again.
	UFinalBlend* GAfterImageBlend = nullptr;
	FObjectHandle GAfterImageBlendHandle;
	UMaterial* GAfterImageDefault = nullptr;
	FObjectHandle GAfterImageDefaultHandle;

	UFinalBlend* SharedBlend()
	{
		if (GAfterImageBlend && GAfterImageBlendHandle.Get() == GAfterImageBlend)
			return GAfterImageBlend;
		GAfterImageBlend = ConstructObject<UFinalBlend>(UFinalBlend::StaticClass(), UObject::GetTransientPackage());
		GAfterImageBlend->FrameBufferBlending = FB_Brighten;
		GAfterImageBlend->TwoSided = 1;
		GAfterImageBlendHandle = GAfterImageBlend->GetHandle();
		UGlobalTempObjects::AddGlobalObject((UObject**)&GAfterImageBlend);
		return GAfterImageBlend;
	}

	UMaterial* DefaultMaterial()
	{
		if (GAfterImageDefault && GAfterImageDefaultHandle.Get() == GAfterImageDefault)
			return GAfterImageDefault;
		GAfterImageDefault = Cast<UMaterial>(UObject::StaticLoadObject(
			UMaterial::StaticClass(), nullptr, DefaultAfterImageMaterial, nullptr, LOAD_NoWarn, nullptr));
		GAfterImageDefaultHandle = FObjectHandle(GAfterImageDefault);
		if (GAfterImageDefault)
			UGlobalTempObjects::AddGlobalObject((UObject**)&GAfterImageDefault);
		return GAfterImageDefault;
	}

	// A running length as a share of the whole; a whole of length 0 gives 0.
	FLOAT ShareOf(FLOAT Length, FLOAT Whole)
	{
		return Whole > 0.f ? Length / Whole : 0.f;
	}

	// The cubic Bezier curve through P[0] .. P[3] at t.
	FVector Bezier(const FVector* P, FLOAT t)
	{
		const FLOAT s = 1.f - t;
		return P[0] * (s * s * s) + P[1] * (3.f * t * s * s) + P[2] * (3.f * t * t * s) + P[3] * (t * t * t);
	}
}

UMaterial* UMotionEffect_AfterImage::GetMaterial(INT Index, AActor* Actor)
{
	guard(UMotionEffect_AfterImage::GetMaterial);
	(void)Index;
	(void)Actor;
	UFinalBlend* Blend = SharedBlend();
	Blend->Material = Material ? Material : DefaultMaterial();
	return Blend;
	unguard;
}

void UMotionEffect_AfterImage::Render(UViewport* Viewport, FRenderInterface* RI)
{
	guard(UMotionEffect_AfterImage::Render);
	(void)Viewport;
	if (!Track || (SQWORD)UpLength + DownLength == 0)
		return;
	FImageRenderUtil Util(RI, 1);
	const TArray<FMotionShot>& Shots = Track->Shots;
	const INT N = Shots.Num();
	const FColor White(255, 255, 255, 255);

	// The top and bottom point of every shot, on its up axis.
	enum
	{
		KEPT_ON_STACK = 100
	};
	FVector TopsOnStack[KEPT_ON_STACK], BottomsOnStack[KEPT_ON_STACK];
	std::vector<FVector> TopsOnHeap, BottomsOnHeap;
	FVector* Tops = TopsOnStack;
	FVector* Bottoms = BottomsOnStack;
	if (N > KEPT_ON_STACK)
	{
		TopsOnHeap.resize((size_t)N);
		BottomsOnHeap.resize((size_t)N);
		Tops = TopsOnHeap.data();
		Bottoms = BottomsOnHeap.data();
	}
	for (INT i = 0; i < N; i++)
	{
		const FVector Axis = FVector(0.f, 0.f, 1.f).TransformVectorBy(GMath.UnitCoords * Shots(i).Rotation);
		Tops[i] = Shots(i).Location + Axis * (FLOAT)UpLength;
		Bottoms[i] = Shots(i).Location - Axis * (FLOAT)DownLength;
	}

	if (N < 4)
	{
		for (INT i = 0; i + 1 < N; i++)
			Util.DrawImage(Tops[i], Bottoms[i], Tops[i + 1], Bottoms[i + 1], (FLOAT)i / (FLOAT)N, 0.f,
				(FLOAT)(i + 1) / (FLOAT)N, 1.f, White, GetMaterial(i, EffectActor));
		return;
	}

	FLOAT Length = 0.f;
	for (INT i = 0; i + 1 < N; i++)
		Length += (Tops[i + 1] - Tops[i]).Size();
	// The curve: steps 0 .. 11 of the first segment, 8 .. 11 of the middle ones, 8 .. 15 of
	// the last; the first step only gives the start.
	FLOAT Done = 0.f;
	FVector LastTop, LastBottom;
	UBOOL bStarted = 0;
	const INT LastSegment = N - 4;
	for (INT Segment = 0; Segment <= LastSegment; Segment++)
	{
		const INT FirstStep = Segment == 0 && Segment != LastSegment ? 0 : 8;
		const INT EndStep = Segment == LastSegment ? BezierSteps : 12;
		for (INT Step = FirstStep; Step < EndStep; Step++)
		{
			const FLOAT t = (FLOAT)Step * (1.f / (FLOAT)BezierSteps);
			const FVector Top = Bezier(Tops + Segment, t);
			const FVector Bottom = Bezier(Bottoms + Segment, t);
			if (bStarted)
			{
				const FLOAT Before = Done;
				Done += (Top - LastTop).Size();
				Util.DrawImage(LastTop, LastBottom, Top, Bottom, ShareOf(Before, Length), 0.f, ShareOf(Done, Length),
					1.f, White, GetMaterial(Segment, EffectActor));
			}
			bStarted = 1;
			LastTop = Top;
			LastBottom = Bottom;
		}
	}
	Util.DrawImage(LastTop, LastBottom, Tops[N - 1], Bottoms[N - 1], ShareOf(Done, Length), 0.f, 1.f, 1.f, White,
		GetMaterial(LastSegment + 1, EffectActor));
	unguard;
}
