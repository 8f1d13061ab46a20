// Freeing the actors an operation spawned and dropped.
#include "DroppedActor.h"

void DroppedActor::Free(AActor* Actor)
{
	guard(DroppedActor::Free);
	if (!Actor || Actor->bDeleteMe || !Actor->XLevel)
		return;
	if (Actor->XLevel->DestroyActor(Actor) && Actor->bDeleteMe)
		UObject::ZOR_UnloadObject(Actor);
	unguard;
}
