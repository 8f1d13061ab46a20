// A check of state that the servers or the content control: it fails by logging the
// check's text and refusing the step, never by ending the program.
#pragma once

#include "Zorvantha.h"

// Logs "Assertion failed: Expr" (refused, play goes on).
inline void ZorLogRefusedCheck(const TCHAR* Expr)
{
	GLog->Logf(TEXT("Assertion failed: %s (refused)"), Expr);
}
