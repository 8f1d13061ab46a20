// Umbrella header of the game module.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"
#include "KelClient.h"

#include "Platform/UnStaticString.h"

#include "Text/ZorTextConvert.h"
#include "Text/ZorTextUtil.h"
#include "Text/ZorTextMeasure.h"

#include "Startup/ZorEventNames.h"

#include "Net/UnZorNetUtil.h"
#include "Net/ZorDeposit.h"
#include "Net/ZorOccupantMaps.h"
#include "Net/ZorLoginCipher.h"
#include "Net/ZorLoginReply.h"
#include "Net/ZorNetSession.h"
#include "Net/ZorNetUtilities.h"
#include "Net/ZorMoveManager.h"
#include "Net/UZorNetInterface.h"

#include "Player/ZorMoney.h"
#include "Player/ZorSerialize.h"
#include "Player/UnItem.h"
#include "Player/UnItemList.h"
#include "Player/UnInventory.h"
#include "Player/UnBank.h"
#include "Player/UnItemFxTable.h"
#include "Player/UnSkill.h"
#include "Player/ZorHUDMessage.h"
#include "Player/AClientController.h"

#include "World/AServerInfo.h"
#include "World/APlayerServerInfo.h"
#include "World/ZorFindActor.h"
