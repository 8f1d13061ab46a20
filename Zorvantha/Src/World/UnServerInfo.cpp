#include "World/AServerInfo.h"

IMPLEMENT_CLASS(AServerInfo)
IMPLEMENT_CLASS(AModelServerInfo)
IMPLEMENT_CLASS(AZoneServerInfo)

TMap<INT, AServerInfo*> GServerInfoMap;

void AServerInfo::Destroy()
{
	guard(AServerInfo::Destroy);
	// A newer record that took the id over keeps its pair.
	if (AServerInfo** Entry = GServerInfoMap.Find(ServerId); Entry && *Entry == this)
		GServerInfoMap.Remove(ServerId);
	Super::Destroy();
	unguard;
}
