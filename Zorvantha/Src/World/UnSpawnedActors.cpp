/*
 * Takes spawned actors out of their level and unloads them, loads actor classes from checked
 * paths, and reads a class's default collision height or counts an actor's skeletal mesh.
 */
#include "SpawnedActors.h"

void SpawnedActors::Drop(AActor* Actor)
{
	guard(SpawnedActors::Drop);
	if (!Actor || !Actor->IsValid())
		return;
	// Kept because XLevel is read again after DestroyActor and may differ by then; in that case
	// both levels forget the actor. Unloading comes last, as the steps before it still use the
	// actor.
	ULevel* Level = Actor->XLevel;
	if (Level && !Actor->bDeleteMe)
		Level->DestroyActor(Actor);
	if (Actor->XLevel)
		Actor->XLevel->ForgetDestroyed(Actor);
	if (Level && Level != Actor->XLevel)
		Level->ForgetDestroyed(Actor);
	Actor->ClearBaseLinks();
	UObject::ZOR_UnloadObject(Actor);
	unguard;
}

UClass* SpawnedActors::LoadPlainClass(UClass* BaseClass, const FString& Path)
{
	if (Path.IsEmpty() || !appIsPlainObjectPath(*Path))
		return nullptr;
	UClass* Class = UObject::StaticLoadClass(BaseClass, nullptr, *Path, nullptr, LOAD_NoWarn, nullptr);
	return Class && Class->IsChildOf(BaseClass) ? Class : nullptr;
}

INT SpawnedActors::DefaultCollisionHeight(UClass* Class)
{
	const AActor* Default = Class ? Cast<AActor>(Class->GetDefaultObject()) : nullptr;
	return Default ? appTruncSaturated(Default->CollisionHeight) : 0;
}

void SpawnedActors::CountSkeletalMesh(AActor* Actor)
{
	if (USkeletalMesh* Mesh = Actor ? Cast<USkeletalMesh>(Actor->Mesh) : nullptr)
		ZOR_CountActorMesh(Actor, Mesh);
}
