// What every header of the game module includes first.
#pragma once

#include "Core.h"

#ifndef ZORVANTHA_API
#define ZORVANTHA_API __attribute__((visibility("default")))
#endif
