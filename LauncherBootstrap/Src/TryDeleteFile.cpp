/*
 * Returns 0 only when removal is denied; a missing file gives 1.
 */
#include "TryDeleteFile.h"

#include "Platform/FileSystem.h"

int TryDeleteFile(const std::string& Path)
{
	return RemoveFile(Path) == ERemoveResult::AccessDenied ? 0 : 1;
}
