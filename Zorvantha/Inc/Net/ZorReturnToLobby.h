// The state of the return to the lobby: the lobby address GOTOLOBBYEX sets for the
// next reconnect (used once, then cleared), the failed reconnects since the last
// one that succeeded, and the returns begun (the dispatch ends its tick when one
// begins inside it).
#pragma once

#include "ZorvanthaApi.h"

ZORVANTHA_API extern FString GLobbyHost;
ZORVANTHA_API extern INT GLobbyPort;
ZORVANTHA_API extern INT GReconnectFailures;
ZORVANTHA_API extern INT GLobbyReturns;
