#include "Zorvantha.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(AZorvanthaGameInfo)
IMPLEMENT_CLASS(AGameManager)

UEnchantIconTable* GEnchantIconTable = nullptr;
UClass* GItemGradeEffects[4] = {};
UBOOL GUseDevStuff = 0;

namespace
{
	template <class T>
	TArray<T*> LiveEntries(const TArray<FObjectHandle>& List)
	{
		TArray<T*> Live;
		for (const FObjectHandle& Handle : List)
			if (T* Actor = Handle.Get<T>())
				if (!Actor->bDeleteMe)
					Live.AddItem(Actor);
		return Live;
	}
}

TArray<AHero*> AGameManager::LiveHeroes() const
{
	return LiveEntries<AHero>(Heroes);
}

TArray<ACreature*> AGameManager::LiveCreatures() const
{
	return LiveEntries<ACreature>(Creatures);
}

TArray<AAttachment*> AGameManager::LiveItemActors() const
{
	return LiveEntries<AAttachment>(ItemActors);
}

void AGameManager::Destroy()
{
	Super::Destroy();
}

void AGameManager::Init() {}

void AGameManager::CBStartGame() {}

void AGameManager::PreRender(UViewport* Viewport, FRenderInterface* RI)
{
	(void)Viewport;
	(void)RI;
}

ZORVANTHA_PENDING_NATIVE(AGameManager, execRemoveEnchantFromController)
ZORVANTHA_PENDING_NATIVE(AGameManager, execAddEnchantToController)
