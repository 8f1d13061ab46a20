#include "Player/AClientController.h"

#include "Startup/ZorEventNames.h"
#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(AClientController)

AActor* FTraceResult::GetActor() const
{
	AActor* Result = Actor.Get<AActor>();
	return Result && !Result->bDeleteMe ? Result : nullptr;
}

namespace
{
	template <class T>
	T* LiveActor(const FObjectHandle& Handle)
	{
		T* Actor = Handle.Get<T>();
		return Actor && !Actor->bDeleteMe ? Actor : nullptr;
	}
}

AActor* AClientController::GetSelectedActor() const
{
	return LiveActor<AActor>(SelectedActor);
}
APawn* AClientController::GetTracedPawn() const
{
	return LiveActor<APawn>(TracedPawn);
}
APawn* AClientController::GetLastHitActor() const
{
	return LiveActor<APawn>(LastHitActor);
}
APawn* AClientController::GetAttackTarget() const
{
	return LiveActor<APawn>(AttackTarget);
}
AActor* AClientController::GetLinkedActor() const
{
	return LiveActor<AActor>(LinkedActor);
}

void AClientController::Destroy()
{
	Super::Destroy();
}

void AClientController::InitZorvanthaPlayer() {}

void AClientController::SelectActor(AActor* Actor)
{
	SelectedActor = Actor && !Actor->bDeleteMe ? FObjectHandle(Actor) : FObjectHandle();
}

USkill* AClientController::GetSkill(const TCHAR* Name)
{
	(void)Name;
	return nullptr;
}

ZORVANTHA_PENDING_NATIVE(AClientController, execOnSerialize)
ZORVANTHA_PENDING_NATIVE(AClientController, execUnTransformation)
ZORVANTHA_PENDING_NATIVE(AClientController, execTransformation)
ZORVANTHA_PENDING_NATIVE(AClientController, execLostChild_Check)
ZORVANTHA_PENDING_NATIVE(AClientController, execSortPortals)
ZORVANTHA_PENDING_NATIVE(AClientController, execSelectActor)
ZORVANTHA_PENDING_NATIVE(AClientController, execTimeStamp)
ZORVANTHA_PENDING_NATIVE(AClientController, execIsFullscreen)
ZORVANTHA_PENDING_NATIVE(AClientController, execFindActor)
ZORVANTHA_PENDING_NATIVE(AClientController, execCloseBankMenu)
ZORVANTHA_PENDING_NATIVE(AClientController, execCloseShopMenu)
