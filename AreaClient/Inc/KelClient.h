// The area-server client library.
#pragma once

#include "KelAddr.h"
#include "KelAppData.h"
#include "KelClientHooks.h"
#include "KelClientInterface.h"
#include "KelClientMsg.h"
#include "KelConfig.h"
#include "KelDebug.h"
#include "KelHandshake.h"
#include "KelLock.h"
#include "KelNearOccupant.h"
#include "KelPos.h"
#include "KelRect.h"
#include "KelTheAvatar.h"
#include "KelThread.h"
#include "KelZSID.h"
