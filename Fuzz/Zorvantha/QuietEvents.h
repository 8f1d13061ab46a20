// The scripts' side of the world fuzz targets: every event of the client, server and pet
// controllers is a script function that does nothing, and a record enters GServerInfoMap as
// the presence callbacks enter it.
#pragma once

#include "Zorvantha.h"

namespace ZorFuzz
{
	inline void AttachQuietControllerEvents()
	{
		auto Nothing = [](UObject*, UFunction*, void*) {};
		UClass* Client = AClientController::StaticClass();
		UClass* Server = AServerController::StaticClass();
		UClass* Pet = APetController::StaticClass();
#define ZOR_FUZZ_QUIET_EVENT(Class, Name)                                                                              \
	Class->AddScriptFunction(ZORVANTHA_##Name, *ZORVANTHA::FindEventLayout(Class, ZORVANTHA_##Name), Nothing);
#define ZOR_FUZZ_CLIENT_EVENT(Name, ...) ZOR_FUZZ_QUIET_EVENT(Client, Name)
#define ZOR_FUZZ_SERVER_EVENT(Name, ...) ZOR_FUZZ_QUIET_EVENT(Server, Name)
#define ZOR_FUZZ_PET_EVENT(Name, ...) ZOR_FUZZ_QUIET_EVENT(Pet, Name)
		ZORVANTHA_CLIENT_CONTROLLER_EVENTS(ZOR_FUZZ_CLIENT_EVENT)
		ZORVANTHA_SERVER_CONTROLLER_EVENTS(ZOR_FUZZ_SERVER_EVENT)
		ZORVANTHA_PET_CONTROLLER_EVENTS(ZOR_FUZZ_PET_EVENT)
#undef ZOR_FUZZ_CLIENT_EVENT
#undef ZOR_FUZZ_SERVER_EVENT
#undef ZOR_FUZZ_PET_EVENT
#undef ZOR_FUZZ_QUIET_EVENT
	}

	inline void RegisterRecord(AServerInfo* Record, INT Id, AController* Owner)
	{
		Record->ServerId = Id;
		Record->Owner = Owner;
		GServerInfoMap.Set(Id, Record);
	}
}
