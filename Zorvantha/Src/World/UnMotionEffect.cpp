#include "World/UMotionEffect.h"

IMPLEMENT_CLASS(UMotionTrace)
IMPLEMENT_CLASS(UMotionEffect)
IMPLEMENT_CLASS(UMotionEffect_AfterImage)
IMPLEMENT_CLASS(AAfterImageEffect)
IMPLEMENT_CLASS(UAnimNotify_AfterImage)
