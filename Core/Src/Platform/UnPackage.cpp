// UPackage.
#include "UnPackage.h"

IMPLEMENT_CLASS(UPackage)
