// Actors the world code spawns for a record and then cannot use.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

namespace SpawnedActors
{
	// Destroys Actor through its level and frees it at once, as a tile's teardown frees its
	// actors: no list of destroyed actors keeps it. Nothing for null or freed actors.
	void Drop(AActor* Actor);
	// Class Path loaded as a BaseClass: none unless the path is plain (it may come from the
	// servers or the ini) and the class is one.
	UClass* LoadPlainClass(UClass* BaseClass, const FString& Path);
	// The collision height of Class's default object, truncated.
	INT DefaultCollisionHeight(UClass* Class);
	// Actor becomes a user of its skeletal mesh (once; nothing without one).
	void CountSkeletalMesh(AActor* Actor);
}
