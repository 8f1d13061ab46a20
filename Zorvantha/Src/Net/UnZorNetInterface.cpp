#include "Net/UZorNetInterface.h"

IMPLEMENT_CLASS(UZorNetInterface)

UZorNetInterface* GNetInterface = nullptr;

void UZorNetInterface::Destroy()
{
	guard(UZorNetInterface::Destroy);
	if (GNetInterface == this)
		GNetInterface = nullptr;
	Super::Destroy();
	unguard;
}
