#include "World/UAnimAction.h"

IMPLEMENT_CLASS(UAnimAction)
