#include "Player/ZorHUDMessage.h"

#include "Net/UZorNetInterface.h"
#include "Player/AClientController.h"

namespace
{
	const FName NAME_AddMessage(TEXT("AddMessage"));

	struct FAddMessageParms
	{
		INT Type;
		FString Text;
		BYTE B, G, R, A;
	};
	static_assert(sizeof(FAddMessageParms) == 8 + sizeof(FString) + 8, "the block the layout below describes");

	struct FDeclareAddMessage
	{
		FDeclareAddMessage()
		{
			// The colour's four bytes read as one INT (B in its low byte).
			appDeclareScriptEvent(NAME_AddMessage,
				FScriptLayout().Int(FName(TEXT("Type"))).Str(FName(TEXT("Text"))).Int(FName(TEXT("Color"))));
		}
	} GDeclareAddMessage;
}

void appAddHUDMessage(AHUD* HUD, INT Type, const FString& Text, BYTE R, BYTE G, BYTE B, BYTE A)
{
	guard(appAddHUDMessage);
	FAddMessageParms Parms{Type, Text, B, G, R, A};
	HUD->ProcessEvent(HUD->FindFunctionChecked(NAME_AddMessage), &Parms);
	unguard;
}

AHUD* appPlayerHUD()
{
	if (!GNetInterface || !GNetInterface->GetController())
		return nullptr;
	return GNetInterface->GetController()->myHUD;
}
