// USubsystem.
#include "UnSubsystem.h"

IMPLEMENT_CLASS(USubsystem)
