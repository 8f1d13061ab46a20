/*
 * Keeps the addresses of global object pointers and sets those globals to null when the holder
 * object is destroyed, so they don't dangle. The first registration makes the holder; asking for
 * the count does not.
 */
#include "Engine.h"

IMPLEMENT_CLASS(UGlobalTempObjects)

namespace
{
	// The one holder of the running object system.
	FObjectHandle GHolder;

	UGlobalTempObjects* Holder(UBOOL bCreate)
	{
		UGlobalTempObjects* Found = GHolder.Get<UGlobalTempObjects>();
		if (!Found && bCreate)
		{
			Found = new (UObject::GetTransientPackage(), NAME_None, RF_Standalone) UGlobalTempObjects;
			GHolder = Found->GetHandle();
		}
		return Found;
	}
}

void UGlobalTempObjects::AddGlobalObject(UObject** GlobalObject)
{
	guard(UGlobalTempObjects::AddGlobalObject);
	check(GlobalObject);
	UGlobalTempObjects* Objects = Holder(1);
	// Registering the same address twice keeps one entry.
	if (!Objects->GlobalObjectPtrs.ContainsItem(GlobalObject))
		Objects->GlobalObjectPtrs.AddItem(GlobalObject);
	unguard;
}

INT UGlobalTempObjects::NumGlobalObjects()
{
	UGlobalTempObjects* Objects = Holder(0);
	return Objects ? Objects->GlobalObjectPtrs.Num() : 0;
}

void UGlobalTempObjects::Destroy()
{
	guard(UGlobalTempObjects::Destroy);
	for (UObject** GlobalObject : GlobalObjectPtrs)
		*GlobalObject = nullptr;
	GlobalObjectPtrs.Empty();
	Super::Destroy();
	unguard;
}
