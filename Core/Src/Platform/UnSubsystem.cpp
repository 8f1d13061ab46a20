// USubsystem.
#include "Platform/UnSubsystem.h"

// Defines the class's registration object, so exactly one source file holds it.
IMPLEMENT_CLASS(USubsystem)
