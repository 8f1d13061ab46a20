// UPackage.
#include "Platform/UnPackage.h"

IMPLEMENT_CLASS(UPackage)
