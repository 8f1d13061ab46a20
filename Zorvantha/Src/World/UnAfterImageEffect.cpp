// The after-image actor and the after-image animation notify.
#include "World/UMotionEffect.h"

IMPLEMENT_CLASS(AAfterImageEffect)
IMPLEMENT_CLASS(UAnimNotify_AfterImage)

namespace
{
	// The process's one after-image effect of these actors, kept with the object it was made
	// as (the object system's end clears the global).
	UMotionEffect_AfterImage* GSharedAfterImage = nullptr;
	FObjectHandle GSharedAfterImageHandle;
}

UMotionEffect_AfterImage* AAfterImageEffect::SharedEffect()
{
	if (GSharedAfterImage && GSharedAfterImageHandle.Get() == GSharedAfterImage)
		return GSharedAfterImage;
	GSharedAfterImage = ConstructObject<UMotionEffect_AfterImage>(
		UMotionEffect_AfterImage::StaticClass(), UObject::GetTransientPackage());
	GSharedAfterImageHandle = GSharedAfterImage->GetHandle();
	UGlobalTempObjects::AddGlobalObject((UObject**)&GSharedAfterImage);
	return GSharedAfterImage;
}

AActor* AAfterImageEffect::GetTraceActor() const
{
	AActor* Actor = TraceActor.Get<AActor>();
	return Actor && !Actor->bDeleteMe && !(Actor->GetFlags() & RF_Destroyed) ? Actor : nullptr;
}

void AAfterImageEffect::PreRender(UViewport* Viewport, FRenderInterface* RI)
{
	guard(AAfterImageEffect::PreRender);
	(void)Viewport;
	(void)RI;
	if (Trace)
		Trace->CollectTraces(bTraceBone ? MOTION_Bone : MOTION_Actor, GetTraceActor(), TraceCount, TraceBone);
	unguard;
}

void AAfterImageEffect::PostRender(UViewport* Viewport, FRenderInterface* RI)
{
	guard(AAfterImageEffect::PostRender);
	if (!Trace)
		return;
	// Each actor draws with its own material and lengths.
	UMotionEffect_AfterImage* Effect = SharedEffect();
	Effect->Material = EffectMaterial;
	Effect->UpLength = UpLength;
	Effect->DownLength = DownLength;
	Trace->RenderTraces(Effect, Viewport, RI);
	unguard;
}

void AAfterImageEffect::Destroy()
{
	guard(AAfterImageEffect::Destroy);
	Super::Destroy();
	if (Trace)
	{
		UMotionTrace* Owned = Trace;
		Trace = nullptr;
		delete Owned;
	}
	unguard;
}

void UAnimNotify_AfterImage::Notify(UMeshInstance* Instance, AActor* Owner)
{
	(void)Instance;
	(void)Owner;
}
