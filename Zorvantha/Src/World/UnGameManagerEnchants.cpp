// Game time, music lists and enchantments on controllers.
#include "Zorvantha.h"

void AGameManager::SerializeFromTime(InPMsg* Msg)
{
	(void)Msg;
}

void AGameManager::SerializeFromBGMInfo(InPMsg* Msg)
{
	(void)Msg;
}

FName ZorMapEnchantName(const FName& Name)
{
	return Name;
}

UBOOL AGameManager::AddEnchantToController(AController* Controller, const FName& Name, FLOAT Value, UBOOL bFlag)
{
	(void)Controller;
	(void)Name;
	(void)Value;
	(void)bFlag;
	return 0;
}

void AGameManager::RemoveEnchantFromController(AController* Controller, const FName& Name)
{
	(void)Controller;
	(void)Name;
}
