// UNetDriver and UPendingLevel.
#include "Engine.h"

IMPLEMENT_CLASS(UNetDriver)
IMPLEMENT_CLASS(UPendingLevel)
