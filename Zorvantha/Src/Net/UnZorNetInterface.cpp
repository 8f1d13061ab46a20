// The interface's life: construction, the end of a session, the controller
// lookup and the movement manager.
#include "Net/UZorNetInterface.h"

#include "KelClientInterface.h"
#include "Net/ZorMoveManager.h"
#include "Net/ZorNetSession.h"
#include "Player/AClientController.h"
#include "World/AGameManager.h"

IMPLEMENT_CLASS(UZorNetInterface)

UZorNetInterface* GNetInterface = nullptr;

namespace
{
	void ReadDeveloperAnimFlag()
	{
		GDeveloperAnimFlag = 0;
		if (!GConfig)
			return;
		FString Computer;
		GConfig->GetString(ZOR_DEVELOPER_SECTION, ZOR_DEVELOPER_ANIM_COMPUTER_KEY, Computer);
		if (!Computer.IsEmpty() && appStricmp(appComputerName(), *Computer) == 0)
			GDeveloperAnimFlag = 1;
	}
}

// Builds one session's state. The class default object leaves before any global is touched, so
// GNetInterface never points at it from here.
UZorNetInterface::UZorNetInterface()
{
	guard(UZorNetInterface::UZorNetInterface);
	// The class's default object is no interface of a session.
	if (GetIndex() == INDEX_NONE)
		return;
	// The word class is needed because the member Client hides the type of the same name inside
	// this class.
	Client = new class Client(false);
	GNetInterface = this;
	appResetSession();
	// Cleared first, so that without GConfig the channel is empty and not the one an earlier
	// interface read.
	GListenChannel = FString();
	if (GConfig)
		GConfig->GetString(TEXT("GameCode"), TEXT("ListenChannel"), GListenChannel);
	bReturnToLobby = 0;
	ReadDeveloperAnimFlag();
	unguard;
}

void UZorNetInterface::Destroy()
{
	guard(UZorNetInterface::Destroy);
	// An interface destroyed without Exit (outside the driver) still frees what it owns.
	delete Client;
	Client = nullptr;
	FreeMoveManager();
	// The global is cleared only while it still names this object; an interface constructed later
	// may have taken it over already.
	if (GNetInterface == this)
		GNetInterface = nullptr;
	Super::Destroy();
	unguard;
}

void UZorNetInterface::Exit()
{
	guard(UZorNetInterface::Exit);
	// Runs first, while Client and the move manager still exist.
	SavePlayContext();
	if (Client)
	{
		Client->Disconnect();
		delete Client;
		Client = nullptr;
	}
	FreeMoveManager();
	appResetSession();
	if (GNetInterface == this)
		GNetInterface = nullptr;
	// Undoes AttachController. The controller may have gone or been given another interface
	// meanwhile, so its pointer is cleared only if it still leads here.
	AClientController* Attached = BackPointerOwner.Get<AClientController>();
	if (Attached && Attached->NetInterface == this)
		Attached->NetInterface = nullptr;
	BackPointerOwner = FObjectHandle();
	unguard;
}

void UZorNetInterface::Disconnect()
{
	// Ends the connection but keeps the Client object, whereas Exit also deletes it.
	guard(UZorNetInterface::Disconnect);
	if (Client)
		Client->Disconnect();
	appClearSessionFlags();
	GConnectParams.WipeSecrets(1);
	unguard;
}

FVector UZorNetInterface::GetStartVector()
{
	return StartVector;
}

AClientController* UZorNetInterface::GetController() const
{
	AClientController* Kept = ControllerHandle.Get<AClientController>();
	// A controller marked for deletion counts as none, though its handle still resolves.
	return Kept && !Kept->bDeleteMe ? Kept : nullptr;
}

void UZorNetInterface::SetController(AClientController* InController)
{
	ControllerHandle = InController ? FObjectHandle(InController) : FObjectHandle();
}

// Takes the controller from the first viewport's actor and keeps it for later lookups. When none
// is usable, the handle stored earlier stays as it was.
AClientController* UZorNetInterface::TakeViewportController()
{
	guard(UZorNetInterface::TakeViewportController);
	AClientController* Found = nullptr;
	if (Engine && Engine->Client && Engine->Client->Viewports.Num() > 0 && Engine->Client->Viewports(0))
		Found = Cast<AClientController>(Engine->Client->Viewports(0)->Actor);
	if (Found && !Found->bDeleteMe)
		SetController(Found);
	return Found && !Found->bDeleteMe ? Found : nullptr;
	unguard;
}

AClientController* UZorNetInterface::LookUpController()
{
	guard(UZorNetInterface::LookUpController);
	// The kept controller wins; the viewports are searched only when it is missing or being
	// deleted.
	if (AClientController* Kept = GetController())
		return Kept;
	return TakeViewportController();
	unguard;
}

void UZorNetInterface::AttachController()
{
	if (AClientController* Found = LookUpController())
	{
		Found->NetInterface = this;
		// Remembered apart from ControllerHandle, so that Exit finds the controller whose pointer
		// was set here even if SetController changes the other handle.
		BackPointerOwner = FObjectHandle(Found);
	}
}

void UZorNetInterface::ReplaceMoveManager()
{
	FreeMoveManager();
	MoveManager = new class MoveManager(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, Client);
}

void UZorNetInterface::FreeMoveManager()
{
	delete MoveManager;
	MoveManager = nullptr;
}

void UZorNetInterface::SendConnectResult(const FString& Result)
{
	// Looks only at the kept controller and does not search the viewports; without one the result
	// is dropped.
	if (AClientController* Controller = GetController())
		Controller->eventNetRecv_ConnectResult(Result);
}

void UZorNetInterface::SendLoginResult(const FString& Result, INT Code)
{
	if (AClientController* Controller = GetController())
		Controller->eventNetRecv_LoginResult(Result, Code);
}
