/*
 * Stops the build unless TCHAR is two bytes and UBOOL four.
 */
#include "Core.h"

static_assert(sizeof(TCHAR) == 2, "TCHAR is UTF-16");
static_assert(sizeof(UBOOL) == 4, "UBOOL is 32-bit");
