#include "Startup/UZorvanthaOption.h"

IMPLEMENT_CLASS(UZorvanthaOption)
