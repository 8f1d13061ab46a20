// Small operations of the network interface that the handlers and the world
// code share: the stamina rule, the disconnect-reason texts and a list search.
#pragma once

#include "ZorvanthaApi.h"

class APlayerServerInfo;

// Stamina of a player record under its stamina enchantments: 0 with "STMZERO" or
// "Guts"; for a "Human" or "Nephilim" record the bonus of the best "STMUPLv*" plus
// the race's rule over Stat3, Stat1 and PlayLevel; any other race keeps its value.
ZORVANTHA_API void ApplyStaminaEnchant(APlayerServerInfo* Record);
// ApplyStaminaEnchant when Name is one of the enchantments that change stamina.
ZORVANTHA_API void OnStaminaEnchantChanged(APlayerServerInfo* Record, const FString& Name);

// The localised text of a disconnect reason (section Modals of the game's package).
ZORVANTHA_API FString GetDisconnectReasonText(INT Reason);

// Index of the first element equal to Value without regard to case, or -1.
ZORVANTHA_API INT FindStringNoCase(const TArray<FString>& Array, const FString& Value);
