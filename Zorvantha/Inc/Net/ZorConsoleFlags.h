// The module flags the interface's console commands switch and other code reads. All
// start at 0 when the module loads; the developer animation rate (GDeveloperAnimRate,
// Net/ZorNetSession.h), the animation-test switch (GTestAction, Startup/ZorEventNames.h),
// the attachment axes (GShowAttachmentAxes, World/AAttachment.h) and the lobby address
// of the return (GLobbyHost, GLobbyPort, Net/ZorReturnToLobby.h) live with their readers.
#pragma once

#include "ZorvanthaApi.h"

// Tips are shown (GETLISTENTIP, LISTENTIP).
ZORVANTHA_API extern INT GListenTip;
// The name plates show the war state (WarState).
ZORVANTHA_API extern INT GWarState;
// The monster whose movement plans the monster-movement handler traces (PROBEMOB).
ZORVANTHA_API extern INT GProbeMob;
// What the name plates add for developers (DEBUG ID | POS | LEVEL | ANIM | ON | OFF).
ZORVANTHA_API extern INT GNamePlateShowId;
ZORVANTHA_API extern INT GNamePlateShowPos;
ZORVANTHA_API extern INT GNamePlateShowLevel;
ZORVANTHA_API extern INT GNamePlateShowAnim;
// A counter the console raises and lowers (Increase/Decrease/GetEffectProjector).
ZORVANTHA_API extern INT GEffectProjectorCount;
// The name of the last whisperer (GETLASTWHISPER): empty until the chat handlers fill it.
ZORVANTHA_API extern FString GLastWhisperer;
