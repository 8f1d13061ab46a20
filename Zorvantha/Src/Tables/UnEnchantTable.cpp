#include "Tables/UEnchantTable.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(UEnchantInfo)
IMPLEMENT_CLASS(UEnchantIcon)
IMPLEMENT_CLASS(UEnchantIconTable)
IMPLEMENT_CLASS(UEnchantTable)
IMPLEMENT_CLASS(UCrypter)

ZORVANTHA_PENDING_NATIVE(UCrypter, execDecode)
ZORVANTHA_PENDING_NATIVE(UEnchantTable, execFind)
ZORVANTHA_PENDING_NATIVE(UEnchantTable, execLoad)
ZORVANTHA_PENDING_NATIVE(UEnchantIconTable, execFind)
ZORVANTHA_PENDING_NATIVE(UEnchantIconTable, execLoad)
