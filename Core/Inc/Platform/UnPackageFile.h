// Finding package files.
//
// Packages are searched on the "Paths=" lines of the engine ini's [Core.System]
// section, in order; each is a folder and a wildcard for the name, relative to the
// base folder unless absolute, e.g. "../Maps/*.zmp" or "../Packages/*.zpk".
#pragma once

#include "Platform/UnTemplate.h"

// A name that may pick a package or its file, or be one piece of an object path taken from
// outside text: letters, digits, '_' and '-', 1 to 62 of them.
CORE_API UBOOL appIsPlainPackageName(const TCHAR* Name);
// An object path taken from outside text: two or three plain names joined by single full
// stops ("Package.Object", "Package.Group.Object").
CORE_API UBOOL appIsPlainObjectPath(const TCHAR* Path);

// The file of a package. A plain name is looked up on the paths; anything else is taken
// as a path the program chose and must name an existing file. 0 when there is none.
CORE_API UBOOL appFindPackageFile(const TCHAR* Name, FString& OutFilename);
