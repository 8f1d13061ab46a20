// The first family's rows and natives (Requests/ZorCharacterRequests.h).
#include "Net/UZorNetInterface.h"

ZOR_CHARACTER_REQUESTS(ZOR_DEFINE_REQUEST)
