// A line on the HUD: the HUD's script event AddMessage(Type, Text, Color).
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

// The colour is given as R, G, B, A; the event's block keeps it as the engine's
// colour does, in the order B, G, R, A.
ZORVANTHA_API void appAddHUDMessage(AHUD* HUD, INT Type, const FString& Text, BYTE R, BYTE G, BYTE B, BYTE A);

// The HUD of the network interface's player controller, or null when the
// interface, its controller or the HUD is missing.
ZORVANTHA_API AHUD* appPlayerHUD();
