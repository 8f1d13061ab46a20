// The network log and the controller of an occupant.
#include "Net/UZorNetInterface.h"

#include "Player/AClientController.h"
#include "Player/ZorHUDMessage.h"
#include "World/APlayerServerInfo.h"

namespace
{
	enum
	{
		LOG_LINE_CHARS = 4096, // with the terminator
		HUD_LOG_TYPE = 3,
	};

	UBOOL IsHighSurrogate(TCHAR C)
	{
		return C >= 0xD800 && C <= 0xDBFF;
	}
}

void UZorNetInterface::WriteLogLine(const TCHAR* Format, ...)
{
	guard(UZorNetInterface::Log);
	TCHAR Line[LOG_LINE_CHARS];
	va_list Args;
	va_start(Args, Format);
	INT Len = appGetVarArgs(Line, LOG_LINE_CHARS, Format, Args);
	va_end(Args);
	// A cut that falls inside a surrogate pair leaves its first half out too.
	if (Len > 0 && IsHighSurrogate(Line[Len - 1]))
		Line[--Len] = 0;
	AClientController* Controller = GetController();
	if (Controller && Controller->myHUD)
		appAddHUDMessage(Controller->myHUD, HUD_LOG_TYPE, FString(Line), 0, 0, 0, 255);
	GLog->Log(Line);
	unguard;
}

AController* UZorNetInterface::FindController(INT OccupantId)
{
	guard(UZorNetInterface::FindController);
	AClientController* Controller = GetController();
	if (Controller && Controller->PSI && (OccupantId == 0 || OccupantId == Controller->PSI->ServerId))
		return Controller;
	AServerInfo* Record = GServerInfoMap.FindRef(OccupantId);
	return Record ? Cast<AController>(Record->Owner) : nullptr;
	unguard;
}
