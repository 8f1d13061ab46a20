/*
 * Looks a registry value up in Registry.ini beside the executable; a missing file, key or value
 * gives an empty string.
 */
#include "Platform/Registry.h"

#include "Platform/FilePaths.h"
#include "Platform/IniFile.h"

std::string ReadRegistryString(const std::string& FullKey, const std::string& ValueName)
{
	IniFile Registry;
	if (!Registry.Load(ExecutableFolder() + "Registry.ini"))
		return "";
	const std::string* Value = Registry.Find(FullKey, ValueName);
	// The extra 1 leaves room for a terminating null: a value exactly as long as the buffer is
	// refused.
	if (!Value || Value->size() + 1 > RegistryValueBufferSize)
		return "";
	return *Value;
}
