// The render device, headless: Lock hands out the render interface of a viewport's frame (its
// dynamic vertex buffer starting anew), Unlock ends the drawing, Present shows the frame (here:
// counts it). The interface stays on the viewport after Unlock, as an engine's viewport keeps
// its last render interface.
// FlushResource makes it forget a texture or stream it cached (here: counts it, and records its
// cache id while a test asks for the ids).
#pragma once

#include "Platform/EngineTypes.h"
#include "Platform/UnRenderInterface.h"

class ENGINE_API URenderDevice : public USubsystem
{
	DECLARE_CLASS(URenderDevice, USubsystem, CLASS_Transient, Engine)

public:
	URenderDevice() = default;

	// Frames presented, and locks and unlocks made.
	INT FramesPresented = 0;
	INT Locks = 0;
	INT Unlocks = 0;
	// A test switch: Lock gives no render interface.
	UBOOL bLockGivesNoInterface = 0;
	// The resources it was told to forget.
	INT FlushCount = 0;
	// A test switch: the cache ids of those resources are kept, in order, in FlushedResources.
	UBOOL bRecordFlushedIds = 0;
	TArray<QWORD> FlushedResources;
	// The display adapter (its PCI vendor and device ids, 0 when unknown) and what it cannot
	// do; a test sets them. Without render targets there are no projected shadows and no sky;
	// without cube maps no sky.
	INT VendorId = 0;
	INT DeviceId = 0;
	UBOOL bNoRenderTargets = 0; // limited-hardware flag A
	UBOOL bNoCubeMaps = 0; // limited-hardware flag B

	virtual UBOOL Init();
	// The viewport's render interface for drawing a frame (set as its RI), or null.
	virtual FRenderInterface* Lock(UViewport* Viewport, BYTE* HitData, INT* HitSize);
	virtual void Unlock(FRenderInterface* RI);
	virtual void Present(UViewport* Viewport);
	// Forgets what it cached for the resource of CacheId.
	virtual void FlushResource(QWORD CacheId);
};
