// A native whose code is not built yet: registered under its exported name like every
// native of the module (number -1), a call raises the ordinary error that names it.
#pragma once

#include "ZorvanthaApi.h"

#define ZORVANTHA_PENDING_NATIVE(TClass, TNative)                                                                      \
	IMPLEMENT_FUNCTION(TClass, -1, TNative)                                                                            \
	void TClass::TNative(FFrame& Stack, RESULT_DECL)                                                                   \
	{                                                                                                                  \
		(void)Stack;                                                                                                   \
		(void)Result;                                                                                                  \
		appThrowf(TEXT("The native %s is not built yet"), TEXT(#TClass "::" #TNative));                                \
	}
