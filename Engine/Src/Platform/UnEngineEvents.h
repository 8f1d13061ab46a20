// The names and parameter blocks of the script events the Engine stand-in raises.
#pragma once

#include "Engine.h"

namespace EngineEvents
{
	// Raises Name on Object when its class has a script function of that name; Parms is
	// the event's packed block (null for none). 1 when a function was there.
	UBOOL Raise(UObject* Object, const TCHAR* Name, void* Parms = nullptr);

	struct FIntParms
	{
		INT Value;
	};
	struct FObjectParms
	{
		UObject* Other;
	};
	struct FInitGameParms
	{
		FString Options;
		FString Error;
	};
	// The colour's four bytes read as one INT by the script (B in its low byte).
	struct FAddMessageParms
	{
		INT Type;
		FString Text;
		BYTE B, G, R, A;
	};
	struct FLoginParms
	{
		FString Portal;
		FString Options;
		FString Error;
		UObject* ReturnValue;
	};
}
