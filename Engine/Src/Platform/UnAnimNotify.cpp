#include "Engine.h"

IMPLEMENT_CLASS(UAnimNotify)
