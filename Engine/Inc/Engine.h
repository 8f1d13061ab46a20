// Umbrella header of the Engine module.
#pragma once

#include "Core.h"

#include "Platform/EngineTypes.h"
#include "Platform/UnURL.h"
#include "Platform/UnActor.h"
#include "Platform/UnPawn.h"
#include "Platform/UnLevelInfo.h"
#include "Platform/UnHUD.h"
#include "Platform/UnBrush.h"
#include "Platform/UnTerrain.h"
#include "Platform/UnModel.h"
#include "Platform/UnLevel.h"
#include "Platform/UnNetDriver.h"
#include "Platform/UnClient.h"
#include "Platform/UnInput.h"
#include "Platform/UnAudio.h"
#include "Platform/UnFont.h"
#include "Platform/UnCanvas.h"
#include "Platform/UnEngine.h"

// The game's additions, and the seam the stand-in calls them through.
#include "ZorEngineSeam.h"
#include "ZorLocalizedText.h"
#include "ZorTileGrid.h"
#include "ZorClientNet.h"
#include "ZorLoadMap.h"
