// Worn items as models on a player's hero.
#include "Zorvantha.h"

void UZorvanthaItem::AttachToPlayer(AHero* Hero, APlayerServerInfo* Record, INT bSkipAnims)
{
	(void)Hero;
	(void)Record;
	(void)bSkipAnims;
}

void UZorvanthaItem::DetachFromPlayer(AHero* Hero, APlayerServerInfo* Record)
{
	(void)Hero;
	(void)Record;
}

void UZorvanthaItem::SetTransMonster2(AHero* Hero, APlayerServerInfo* Record)
{
	(void)Hero;
	(void)Record;
}

void UWornItems::AttachToPlayer(AHero* Hero, APlayerServerInfo* Record)
{
	(void)Hero;
	(void)Record;
}

void UWornItems::DetachFromPlayer(AHero* Hero, APlayerServerInfo* Record)
{
	(void)Hero;
	(void)Record;
}
