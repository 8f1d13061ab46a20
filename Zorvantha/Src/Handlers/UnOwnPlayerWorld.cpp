/*
 * Finds the own player's controller, record, level and game manager from a net interface, and adds
 * helpers for a pawn, a HUD notice and a percentage. The lookups return null at the first missing
 * link, so callers test just the result. Record goes through Controller; the level and the game
 * manager hang on the driver and need no controller.
 */
#include "OwnPlayerWorld.h"

#include "Player/AClientController.h"
#include "Player/ZorHUDMessage.h"
#include "Text/ZorTextUtil.h"
#include "World/AGameManager.h"
#include "World/APlayerServerInfo.h"
#include "ZorClientNet.h"

namespace
{
	constexpr INT NOTICE_TYPE = 254;
}

AClientController* OwnPlayerWorld::Controller(UZorNetInterface* Interface)
{
	return Interface ? Interface->LookUpController() : nullptr;
}

APlayerServerInfo* OwnPlayerWorld::Record(UZorNetInterface* Interface)
{
	AClientController* Own = Controller(Interface);
	return Own ? Own->PSI : nullptr;
}

ULevel* OwnPlayerWorld::DriverLevel(UZorNetInterface* Interface)
{
	return Interface && Interface->Driver ? Interface->Driver->Level : nullptr;
}

AGameManager* OwnPlayerWorld::GameManager(UZorNetInterface* Interface)
{
	return Interface && Interface->Driver ? Cast<AGameManager>(Interface->Driver->GameInfo) : nullptr;
}

APawn* OwnPlayerWorld::LivePawn(AController* Controller)
{
	if (!Controller || Controller->IsPendingKill() || !Controller->Pawn || Controller->Pawn->IsPendingKill())
		return nullptr;
	return Controller->Pawn;
}

void OwnPlayerWorld::ShowNotice(const TCHAR* Key, const FString& Text)
{
	AHUD* HUD = appPlayerHUD();
	if (!HUD)
		return;
	const TCHAR* Format = Localize(TEXT("Information"), Key, TEXT("Zorvantha"));
	appAddHUDMessage(HUD, NOTICE_TYPE, appFormatWithText(Format, *Text), 255, 255, 255, 255);
}

// Divides in double and narrows last: 25 of 200 gives 12.5. A zero B gives 0 instead of a division
// by zero.
FLOAT OwnPlayerWorld::ExperienceRatio(SQWORD A, QWORD B)
{
	return B ? (FLOAT)((DOUBLE)A / (DOUBLE)B * 100.0) : 0.f;
}
