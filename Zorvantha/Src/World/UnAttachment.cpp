#include "World/AAttachment.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(AAttachment)
IMPLEMENT_CLASS(AHair)
IMPLEMENT_CLASS(APet)
IMPLEMENT_CLASS(AMagicSplash)

ZORVANTHA_PENDING_NATIVE(AAttachment, execGetAttachmentSlotCount)
ZORVANTHA_PENDING_NATIVE(AAttachment, execSetSkin)
ZORVANTHA_PENDING_NATIVE(AAttachment, execAttachToSlot)
ZORVANTHA_PENDING_NATIVE(APet, execLoadModel)
