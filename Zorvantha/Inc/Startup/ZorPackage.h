// The module's package name: every class of the module registers in it, and its
// localised texts are read from it. Other libraries may export a GPackage of their
// own; this module's code always reads its own (the symbol binds within the module).
#pragma once

#include "ZorvanthaApi.h"

extern "C"
{
	__attribute__((visibility("protected"))) extern const TCHAR GPackage[];
}
