// The play context: the own record's three assigned skills and its 36 shortcut slots, sent
// to the server before the player leaves the world (the return to the lobby, Exit).
#include "Net/UZorNetInterface.h"

#include "KelClient.h"
#include "Net/UnZorNetUtil.h"
#include "Net/ZorNetSession.h"
#include "Player/AClientController.h"
#include "Text/ZorTextConvert.h"
#include "World/AGameManager.h"
#include "World/APlayerServerInfo.h"

namespace
{
	constexpr _WORD PLAY_CONTEXT_MESSAGE = 2;
	// A slot of this kind carries no text; so do the slots past the record's array.
	constexpr BYTE EMPTY_SLOT_KIND = 0;

	void PutText(OutPMsg& Msg, const FString& Text)
	{
		Msg.PutString(appWideCharToAnsi(*Text));
	}
}

void UZorNetInterface::SavePlayContext()
{
	guard(UZorNetInterface::SavePlayContext);
	AClientController* Controller = GetController();
	if (!Client || !Driver || !GSessionConnected || !Cast<AGameManager>(Driver->GameInfo) || !Controller
		|| !Controller->PSI)
		return;
	const APlayerServerInfo* Record = Controller->PSI;
	GLog->Log(TEXT("Saving Play Context"));
	OutPMsg Msg(PLAY_CONTEXT_MESSAGE);
	for (const FString& Name : Record->AssignedSkillNames)
		PutText(Msg, Name);
	for (INT Slot = 0; Slot < APlayerServerInfo::SHORTCUT_COUNT; Slot++)
	{
		if (!Record->Shortcuts.IsValidIndex(Slot))
		{
			Msg.PutByte(EMPTY_SLOT_KIND);
			continue;
		}
		const FShortcutEntry& Entry = Record->Shortcuts(Slot);
		Msg.PutByte(Entry.bUsed);
		if (Entry.bUsed != EMPTY_SLOT_KIND)
			PutText(Msg, Entry.ItemName);
	}
	if (AppData* Data = Msg.GetAppData())
		Client->Tell(Data);
	unguard;
}
