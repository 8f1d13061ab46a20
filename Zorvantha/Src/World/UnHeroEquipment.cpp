// A hero's equipment: attachments in equip places by model name, and the hair.
#include "Zorvantha.h"

#include "Startup/ZorPendingNative.h"

void AHero::EquipAttachmentName(const TCHAR* Name, INT Place)
{
	(void)Name;
	(void)Place;
}

void AHero::UnequipAttachment(INT Place)
{
	(void)Place;
}

void AHero::AttachHair(const TCHAR* Name)
{
	(void)Name;
}

ZORVANTHA_PENDING_NATIVE(AHero, execAttachHair)
ZORVANTHA_PENDING_NATIVE(AHero, execUnequipAttachment)
ZORVANTHA_PENDING_NATIVE(AHero, execEquipAttachmentName)
