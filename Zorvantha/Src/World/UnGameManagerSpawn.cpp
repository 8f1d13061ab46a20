// The pawns of the records the servers announce.
#include "Zorvantha.h"

void AGameManager::NewPlayer(APlayerServerInfo* PSI)
{
	(void)PSI;
}

void AGameManager::NewCreature(AModelServerInfo* Info)
{
	(void)Info;
}

void AGameManager::NewItem(UZorvanthaItem* Item)
{
	(void)Item;
}

USkill* AGameManager::GetStaticSkill(const FString& Name)
{
	(void)Name;
	return nullptr;
}
