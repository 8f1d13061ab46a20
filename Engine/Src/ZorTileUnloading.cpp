// Tile unloading: separate maps and tile levels torn down object by object.
#include "Engine.h"

void UGameEngine::ZOR_DynamicUnloadMap(FString& Error, APlayerController* PC, INT bRehome)
{
	(void)Error;
	(void)PC;
	(void)bRehome;
}

void UGameEngine::ZOR_DynamicUnloadMapAll(FString& Error, APlayerController* PC)
{
	(void)Error;
	(void)PC;
}
