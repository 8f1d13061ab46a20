/*
 * Scans the actors for the first with the given name that is not pending kill.
 */
#include "World/ZorFindActor.h"

AActor* ZORVANTHA::FindActor(FName Name)
{
	guard(ZORVANTHA::FindActor);
	if (!TObjectIterator<UEngine>())
		return nullptr;
	for (TObjectIterator<AActor> It; It; ++It)
		if (!It->IsPendingKill() && It->GetFName() == Name)
			return *It;
	return nullptr;
	unguard;
}
