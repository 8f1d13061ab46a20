// The input handler's changes: the console-typing alias only in the developer console mode,
// and the turn keys' axis command with the turn speed of the client options.
#include "Engine.h"

#include <cmath>

namespace
{
	const FLOAT DefaultTurnSpeed = 60.0f;

	// The client options of the engine of the viewport's player's level, or null.
	UClientOption* ViewerOptions(UViewport* Viewport)
	{
		if (!Viewport || !Viewport->Actor || !Viewport->Actor->GetLevel())
			return nullptr;
		UEngine* Engine = Viewport->Actor->GetLevel()->Engine;
		return Engine ? Engine->ClientOption : nullptr;
	}

	// CameraTurnSpeed of the options; 60 without options, or for a speed not finite or below 0.
	FLOAT TurnSpeed(UViewport* Viewport)
	{
		FLOAT Speed = DefaultTurnSpeed;
		if (UClientOption* Options = ViewerOptions(Viewport))
			Options->GetOption(TEXT("CameraTurnSpeed"), Speed);
		return std::isfinite(Speed) && Speed >= 0.f ? Speed : DefaultTurnSpeed;
	}
}

UBOOL ZOR_IsAliasLocked(FName Alias)
{
	return Alias == FName(TEXT("Type")) && !GIsHacked;
}

void ZOR_TurnKeyBinding(UViewport* Viewport, EInputKey Key, FString& Binding)
{
	guard(ZOR_TurnKeyBinding);
	if (Key == IK_Left || Key == IK_A)
		Binding = FString::Printf(TEXT("Axis aBaseX Speed=-%.01f"), TurnSpeed(Viewport));
	else if (Key == IK_Right || Key == IK_D)
		Binding = FString::Printf(TEXT("Axis aBaseX Speed=+%.01f"), TurnSpeed(Viewport));
	unguard;
}
