// Item and enchantment effects on attachments and pawns.
#include "Zorvantha.h"

UBOOL AAttachment::AttachEffect(UZorvanthaItem* Item)
{
	(void)Item;
	return 0;
}

UBOOL AAttachment::AttachEffectByName(const FString& Name)
{
	(void)Name;
	return 0;
}

UBOOL AAttachment::DetachEffectByName()
{
	return 1;
}

void ACharacter::AddEnchantType(const TCHAR* Name, bool bOnAttachments)
{
	(void)Name;
	(void)bOnAttachments;
}

void ACharacter::RemoveEnchantType(const TCHAR* Name, bool bOnAttachments)
{
	(void)Name;
	(void)bOnAttachments;
}
