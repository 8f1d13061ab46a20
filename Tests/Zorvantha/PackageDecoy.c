/* A library that exports a GPackage of its own, loaded before the game module by the test
   program: the module must keep reading its own. */
#include <uchar.h>

__attribute__((visibility("default"))) const char16_t GPackage[] = u"Decoy";

__attribute__((visibility("default"))) const char16_t* ZorPackageDecoyName(void)
{
	return GPackage;
}
