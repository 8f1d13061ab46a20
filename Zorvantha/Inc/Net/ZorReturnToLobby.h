// The state of the return to the lobby: the lobby address GOTOLOBBYEX sets for the
// next reconnect (used once, then cleared), and the failed reconnects since the last
// one that succeeded.
#pragma once

#include "ZorvanthaApi.h"

ZORVANTHA_API extern FString GLobbyHost;
ZORVANTHA_API extern INT GLobbyPort;
ZORVANTHA_API extern INT GReconnectFailures;
