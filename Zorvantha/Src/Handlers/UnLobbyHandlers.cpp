// The lobby's messages: the character list and the replies to create, delete
// and start play.
#include "HandlerForm.h"

#include "KelClient.h"
#include "Lobby/ZorLobby.h"
#include "Net/UnZorNetUtil.h"
#include "Player/AClientController.h"
#include "World/ACharacter.h"
#include "World/ZorFindActor.h"
#include "../Lobby/LobbyRequests.h"
#include "../World/SpawnedActors.h"

namespace
{
	const TCHAR* const SuccessText = TEXT("Success");

	FString ModalText(const TCHAR* Key)
	{
		return FString(Localize(TEXT("Modals"), Key, TEXT("Zorvantha")));
	}

	const TCHAR* NewCharacterFailureKey(BYTE Code)
	{
		switch (Code)
		{
		case 14:
			return TEXT("PlayerAliasExist");
		case 44:
			return TEXT("PlayerWrongName");
		default:
			return TEXT("UnknownNewAvaFailure");
		}
	}

	// A reply's fields: behind the lobby form's int, the result byte; 0 is success.
	UBOOL ReadReplySuccess(InPMsg& In)
	{
		In.SkipLobbyHeader();
		return In.ReadByte() == 0;
	}

	// The reply's text goes to the scripts through the controller's event.
	template <class TEvent>
	void RaiseResult(UZorNetInterface* Interface, TEvent Event, const FString& Result)
	{
		if (AClientController* Controller = Interface->LookUpController())
			(Controller->*Event)(Result);
	}

	// The deleted character's hero goes through the driver's level and is freed at once, so
	// its object name serves the next hero of that name; the name's table entry stays (other
	// names of that text may use it). The record goes whether or not a hero was found.
	void RemoveDeletedCharacter(ULevel* DriverLevel)
	{
		const FString& Name = GLobbyDeleteCharacter.Name;
		AHero* Hero = Name.IsEmpty() ? nullptr : Cast<AHero>(ZORVANTHA::FindActor(FName(*Name)));
		if (Hero && !Hero->bDeleteMe && DriverLevel)
		{
			ULevel* HeroLevel = Hero->XLevel;
			DriverLevel->DestroyActor(Hero);
			if (HeroLevel)
				HeroLevel->CleanupDestroyed(1);
			SpawnedActors::Drop(Hero);
		}
		GLobby.RemoveCharacter(*Name);
	}
}

void UZorNetInterface::CBSNotiInit(AppData* Data, INT OccupantId)
{
	(void)Data;
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiInit)
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSNotiAvas(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSNotiAvas)
	InPMsg In(Data);
	GLobby.SerializeFrom(In);
	if (AClientController* Viewer = TakeViewportController())
		GLobbyViewLocation = Viewer->Location;
	GLobby.SpawnHeroes(Driver ? Driver->Level : nullptr);
	GLobbyCharacterLoaded = 1;
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSRepNewAva(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSRepNewAva)
	InPMsg In(Data);
	FString Result = SuccessText;
	if (ReadReplySuccess(In))
	{
		GLobby.AddCharacter(Driver ? Driver->Level : nullptr, GLobbyNewCharacter);
		if (GLobbyQuickStart)
			LobbyRequests::SendStartPlay(Client, *GLobbyNewCharacter.Name, LobbyRequests::NoTail);
	}
	else
	{
		const BYTE Code = In.ReadByte();
		Log(ZOR_LOG_HANDLERS, TEXT("UZorNetInterface::CBSRepNewAva Failed %d"), (INT)Code);
		Result = ModalText(NewCharacterFailureKey(Code));
	}
	RaiseResult(this, &AClientController::eventNetRecv_NewCharacterResult, Result);
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSRepDelAva(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSRepDelAva)
	InPMsg In(Data);
	const UBOOL bDeleted = ReadReplySuccess(In);
	if (bDeleted)
		RemoveDeletedCharacter(Driver ? Driver->Level : nullptr);
	RaiseResult(this, &AClientController::eventNetRecv_DeleteCharacterResult,
		bDeleted ? FString(SuccessText) : ModalText(TEXT("DelAvaFailed")));
	ZOR_HANDLER_END
}

void UZorNetInterface::CBSRepStartPlay(AppData* Data, INT OccupantId)
{
	(void)OccupantId;
	ZOR_HANDLER_BEGIN(CBSRepStartPlay)
	InPMsg In(Data);
	const UBOOL bStarted = ReadReplySuccess(In);
	// The area server then binds and activates the own avatar.
	if (bStarted && Client)
		Client->SetMoveBound(5);
	RaiseResult(this, &AClientController::eventNetRecv_StartPlayResult,
		bStarted ? FString(SuccessText) : ModalText(TEXT("StartPlayFailed")));
	ZOR_HANDLER_END
}
