// Every family of request natives, and their declarations in UZorNetInterface.
// A family is a list of rows (Requests/ZorCharacterRequests.h); a new family
// adds its list here and a source under Src/Requests that defines it.
#pragma once

#include "Requests/ZorCharacterRequests.h"

#define ZOR_REQUEST_FAMILIES(X) ZOR_CHARACTER_REQUESTS(X)

#define ZOR_DECLARE_REQUEST_NATIVE(Stem, ...) DECLARE_FUNCTION(execNoti##Stem);
// The request natives, as members of UZorNetInterface.
#define ZOR_DECLARE_REQUEST_NATIVES ZOR_REQUEST_FAMILIES(ZOR_DECLARE_REQUEST_NATIVE)
