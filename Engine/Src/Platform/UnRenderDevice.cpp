/*
 * Hands out a viewport's render interface for a frame and counts locks, unlocks, presents and
 * flushes. Lock counts even when it returns null, and Unlock accepts null, so the two counts can
 * be compared.
 */
#include "Engine.h"

IMPLEMENT_CLASS(URenderDevice)

UBOOL URenderDevice::Init()
{
	return 1;
}

FRenderInterface* URenderDevice::Lock(UViewport* Viewport, BYTE* HitData, INT* HitSize)
{
	guard(URenderDevice::Lock);
	(void)HitData;
	(void)HitSize;
	Locks++;
	if (!Viewport || bLockGivesNoInterface)
		return nullptr;
	// Created on the first lock, then owned by the viewport and reused.
	if (!Viewport->RI)
		Viewport->RI = std::make_unique<FRenderInterface>();
	FRenderInterface* RI = Viewport->RI.get();
	RI->Viewport = Viewport;
	RI->bLocked = 1;
	RI->LockCount++;
	RI->BeginFrame();
	return RI;
	unguard;
}

void URenderDevice::Unlock(FRenderInterface* RI)
{
	guard(URenderDevice::Unlock);
	Unlocks++;
	if (RI)
		RI->bLocked = 0;
	unguard;
}

void URenderDevice::Present(UViewport* Viewport)
{
	guard(URenderDevice::Present);
	FramesPresented++;
	if (Viewport)
		Viewport->FramesPresented++;
	unguard;
}

void URenderDevice::FlushResource(QWORD CacheId)
{
	FlushCount++;
	if (bRecordFlushedIds)
		FlushedResources.AddItem(CacheId);
}
