#include "Engine.h"

IMPLEMENT_CLASS(UAnimNotify)

INT GDisableNotifyAnimStep = 0;
