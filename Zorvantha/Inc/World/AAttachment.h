// Actors that hang on other actors (worn items, hair, the models of ground items), pets'
// actors and magic splashes. So far the classes and their natives.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class ZORVANTHA_API AAttachment : public AActor
{
	DECLARE_CLASS(AAttachment, AActor, 0, Zorvantha)

public:
	AAttachment() = default;

	DECLARE_FUNCTION(execGetAttachmentSlotCount);
	DECLARE_FUNCTION(execSetSkin);
	DECLARE_FUNCTION(execAttachToSlot);
};

// Hair: an attachment tinted with its hero's hair colour.
class ZORVANTHA_API AHair : public AAttachment
{
	DECLARE_CLASS(AHair, AAttachment, 0, Zorvantha)

public:
	AHair() = default;
};

class ZORVANTHA_API APet : public AActor
{
	DECLARE_CLASS(APet, AActor, 0, Zorvantha)

public:
	APet() = default;

	DECLARE_FUNCTION(execLoadModel);
};

class ZORVANTHA_API AMagicSplash : public AActor
{
	DECLARE_CLASS(AMagicSplash, AActor, 0, Zorvantha)

public:
	AMagicSplash() = default;
};
