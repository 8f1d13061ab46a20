// Level-up (3503) and the server time (3507) of the own record.
#include "OwnPlayerWorld.h"

#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"
#include "World/APlayerServerInfo.h"

void UZorNetInterface::CBSNotiLevelup(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiLevelup)
	AClientController* Own = OwnPlayerWorld::Controller(this);
	APlayerServerInfo* Record = Own ? Own->PSI : nullptr;
	if (!Record)
		return;
	InPMsg Msg(Data);
	// This body is read at fixed offsets instead of in sequence; bytes 8 to 15 are not read.
	Record->PlayLevel = Msg.ReadInt(0);
	Record->InfoValue1 = Msg.ReadInt(4);
	const SQWORD Have = Msg.ReadInt64(16);
	Record->ExpRatio = OwnPlayerWorld::ExperienceRatio(Have, (QWORD)Msg.ReadInt64(24));
	// Raised last, so the event's code sees the new level and experience already in the record.
	Own->eventNetRecv_LevelUp();
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSNotiServerTime(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiServerTime)
	InPMsg Msg(Data);
	const INT ServerTime = Msg.ReadInt(0);
	APlayerServerInfo* Record = OwnPlayerWorld::Record(this);
	if (!Record)
	{
		GLog->Logf(TEXT("Server time %d not stored: no own player record"), ServerTime);
		return;
	}
	// The offset below is server time minus the local clock: a server at 1000 and a clock at 990
	// give 10, and adding the offset to the local clock gives the server's time again.
	Record->ServerTime = ServerTime;
	// Both 32-bit values and the clock's 64 bits: saturated, never wrapped.
	Record->ServerTimeOffset = appSaturateTo<INT>((long double)ServerTime - (long double)appEpochTime());
	GLog->Logf(TEXT("Server time %d"), ServerTime);
	ZOR_HANDLER_END
}
