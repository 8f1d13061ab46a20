// UPackage.
#include "Platform/UnPackage.h"

#include <new>

IMPLEMENT_CLASS(UPackage)

UPackage* UObject::GetAnyPackage()
{
	// Made once and never destroyed: it outlives every search that names it.
	alignas(UPackage) static unsigned char Storage[sizeof(UPackage)];
	static UPackage* const AnyPackage = ::new (Storage) UPackage();
	return AnyPackage;
}
