/*
 * Defines the package name that the engine's localized message lookups pass.
 */
#include "Startup/ZorPackage.h"

extern "C"
{
	const TCHAR GPackage[] = TEXT("Zorvantha");
}
