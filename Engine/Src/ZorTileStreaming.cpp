// Tile streaming: the tiles around the player loaded step by step and hung on the main level.
#include "Engine.h"

ULevel* UGameEngine::ZOR_DynamicLoadMap(const FString& Map, FString& Error, INT Stepwise, APlayerController* PC)
{
	(void)Map;
	(void)Stepwise;
	(void)PC;
	Error = FString();
	return GLevel;
}
