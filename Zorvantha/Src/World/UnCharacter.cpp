#include "World/ACharacter.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(ACharacter)
IMPLEMENT_CLASS(AHero)
IMPLEMENT_CLASS(ACreature)
IMPLEMENT_CLASS(AGuardian)
IMPLEMENT_CLASS(AGuardStone)
IMPLEMENT_CLASS(AMatchStone)
IMPLEMENT_CLASS(AFadePawn)

ZORVANTHA_PENDING_NATIVE(ACreature, execCopySkinMaterialsToSkins)
ZORVANTHA_PENDING_NATIVE(ACharacter, execAnimationInfo)
ZORVANTHA_PENDING_NATIVE(ACharacter, execHideAfterImage)
ZORVANTHA_PENDING_NATIVE(ACharacter, execShowAfterImage)
ZORVANTHA_PENDING_NATIVE(ACharacter, execCheckHitFromAttachment)
ZORVANTHA_PENDING_NATIVE(ACharacter, execCheckHitFromBone)
ZORVANTHA_PENDING_NATIVE(ACharacter, execChangeMesh)
ZORVANTHA_PENDING_NATIVE(AGuardStone, execLoadModel)
ZORVANTHA_PENDING_NATIVE(AGuardStone, execSetSkin)
ZORVANTHA_PENDING_NATIVE(AGuardian, execLoadModel)
ZORVANTHA_PENDING_NATIVE(AHero, execAttachHair)
ZORVANTHA_PENDING_NATIVE(AHero, execUnequipAttachment)
ZORVANTHA_PENDING_NATIVE(AHero, execEquipAttachmentName)
