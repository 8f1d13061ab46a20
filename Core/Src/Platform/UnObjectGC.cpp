// The engine's garbage collection: mark from the roots through Serialize, then purge.
#include "Platform/UnObjectTable.h"

#include "Platform/UnArchive.h"
#include "ZorCoreSeam.h"

namespace
{
	// Follows object references: every unreachable object it meets becomes
	// reachable and is walked in turn.
	class FArchiveTagUsed : public FArchive
	{
	public:
		FArchive& operator<<(FName&) override { return *this; }
		FArchive& operator<<(UObject*& Object) override
		{
			if (Object && Object != (UObject*)ANY_PACKAGE && Object->IsValid() && (Object->GetFlags() & RF_Unreachable))
			{
				Object->ClearFlags(RF_Unreachable);
				Pending.AddItem(Object);
			}
			return *this;
		}
		void Walk()
		{
			while (Pending.Num())
				Pending.Pop()->Serialize(*this);
		}
		TArray<UObject*> Pending;
	};
}

void UObject::CollectGarbage(DWORD KeepFlags)
{
	guard(UObject::CollectGarbage);
	// The game keeps every object until it is unloaded explicitly (ZorReference.cpp).
	if (ZOR_IsGarbageCollectionOff())
		return;
	FArchiveTagUsed TagUsedAr;
	for (UObject* Object : GObjObjects)
		if (Object)
			Object->SetFlags(RF_Unreachable);
	// Roots: what KeepFlags keeps, the native classes and the two fixed packages.
	for (UObject* Object : GObjObjects)
		if (Object && ((Object->GetFlags() & (KeepFlags | RF_Native)) || Object->GetIndex() <= 1))
		{
			Object->ClearFlags(RF_Unreachable);
			TagUsedAr.Pending.AddItem(Object);
		}
	TagUsedAr.Walk();
	PurgeGarbage();
	unguard;
}

namespace
{
	// The engine's purge: destroys and deletes every unreachable object.
	void PurgeUnreachable()
	{
		guard(UObject::PurgeGarbage);
		TArray<UObject*>& Objects = UObject::GObjObjects;
		INT CountBefore = 0, CountPurged = 0;
		for (UObject* Object : Objects)
			if (Object)
				CountBefore++;
		// Destroy them all first, so that Destroy still sees the others; then delete.
		for (INT i = 0; i < Objects.Num(); i++)
		{
			UObject* Object = Objects(i);
			if (Object && (Object->GetFlags() & RF_Unreachable) && !(Object->GetFlags() & RF_Native))
				Object->ConditionalDestroy();
		}
		for (INT i = 0; i < Objects.Num(); i++)
		{
			UObject* Object = Objects(i);
			if (Object && (Object->GetFlags() & RF_Unreachable) && !(Object->GetFlags() & RF_Native))
			{
				delete Object;
				CountPurged++;
			}
		}
		for (UObject* Object : Objects)
			if (Object)
				Object->ClearFlags(RF_Unreachable);
		GLog->Logf(NAME_DevGarbage, TEXT("Garbage: objects: %i->%i"), CountBefore, CountBefore - CountPurged);
		unguard;
	}
}

void UObject::PurgeGarbage()
{
	// The game runs the purge inside its own handler (ZorReference.cpp).
	ZOR_GuardedPurge(&PurgeUnreachable);
}
