#include "World/UAnimAction.h"
#include "World/ACharacter.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(UAnimAction)

ZORVANTHA_PENDING_NATIVE(ACharacter, execGetPlayAnimAction)
ZORVANTHA_PENDING_NATIVE(ACharacter, execPlayAnimAction)
ZORVANTHA_PENDING_NATIVE(ACharacter, execSetupAnimNotifies)
