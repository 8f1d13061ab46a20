// Loading the enchantment tables from the game's data files. The data-table reader is not
// built yet, so every file reads as unreadable: the load logs its path and its failure and
// leaves the table as it was.
#include "Tables/UEnchantTable.h"

namespace
{
	// Logs the load's start, the data file's path under the base directory and the failure.
	void LogFailedLoad(const TCHAR* LoadTitle, const TCHAR* FileName)
	{
		GLog->Log(LoadTitle);
		const FString Path = FString::Printf(TEXT("%s\\%s"), appBaseDir(), FileName);
		GLog->Logf(TEXT("filepath=%s"), *Path);
		GLog->Logf(TEXT("EnchantTable (%s) Load Failed"), *Path);
	}
}

void UEnchantIconTable::Load()
{
	guard(UEnchantIconTable::Load);
	LogFailedLoad(TEXT("UEnchantIconTable::Load()"), TEXT("EnchantIcon.dat"));
	unguard;
}

void UEnchantTable::Load()
{
	guard(UEnchantTable::Load);
	LogFailedLoad(TEXT("UEnchantTable::Load()"), TEXT("Enchant.dat"));
	unguard;
}
