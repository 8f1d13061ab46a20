// The enchantment tables' lookups, natives and script event.
#include "Tables/UEnchantTable.h"

#include "Startup/ZorEventNames.h"
#include "Startup/ZorPendingNative.h"

// These lines register the classes with the object system and bind the script natives to their C++
// functions. The -1 gives a native no fixed number, so it is bound by name. A new native needs
// such a line as well as its exec function.
IMPLEMENT_CLASS(UEnchantInfo)
IMPLEMENT_CLASS(UEnchantIcon)
IMPLEMENT_CLASS(UEnchantIconTable)
IMPLEMENT_CLASS(UEnchantTable)
IMPLEMENT_CLASS(UCrypter)

ZORVANTHA_PENDING_NATIVE(UCrypter, execDecode)
IMPLEMENT_FUNCTION(UEnchantTable, -1, execFind)
IMPLEMENT_FUNCTION(UEnchantTable, -1, execLoad)
IMPLEMENT_FUNCTION(UEnchantIconTable, -1, execFind)
IMPLEMENT_FUNCTION(UEnchantIconTable, -1, execLoad)

namespace
{
	// The first entry named Name, or null; null entries are passed over.
	template <class T>
	T* FindNamed(const TArray<T*>& Entries, const FName& Name)
	{
		// Names compare by index rather than by text, so the walk stays cheap and letter case
		// makes no difference. Where two entries share a name, array order decides.
		for (T* Entry : Entries)
			if (Entry && Entry->Name == Name)
				return Entry;
		return nullptr;
	}
}

// Returns the array's own pointer, not a copy, so a change made through it is seen by everyone who
// uses the table. Null means no match, and execFind hands that on to the script.
UEnchantIcon* UEnchantIconTable::Find(const FName& Name)
{
	return FindNamed(Icons, Name);
}

UEnchantInfo* UEnchantTable::Find(const FName& Name)
{
	return FindNamed(Enchants, Name);
}

// Runs the script's Destroy event if the class has one. The null parameter block matches the empty
// layout that DeclareTableEventLayouts declares.
void UEnchantIconTable::eventDestroy()
{
	// At shutdown the purge may have taken the script's function before the manager.
	if (UFunction* Function = FindFunction(ZORVANTHA_Destroy))
		ProcessEvent(Function, nullptr);
}

void ZORVANTHA::DeclareTableEventLayouts()
{
	// The layout is empty because Destroy takes no parameters. If the event gained one, this
	// declaration and the null passed by eventDestroy would have to change together.
	appDeclareScriptEvent(ZORVANTHA_Destroy, FScriptLayout());
}

// Both tables' natives: Find(name Name) returns Find's entry, Load() loads.
#define ZOR_ENCHANT_TABLE_NATIVES(TClass, TEntry)                                                                      \
	void TClass::execFind(FFrame& Stack, RESULT_DECL)                                                                  \
	{                                                                                                                  \
		guard(TClass::execFind);                                                                                       \
		P_GET_NAME(Name);                                                                                              \
		P_FINISH;                                                                                                      \
		*(TEntry**)Result = Find(Name);                                                                                \
		unguard;                                                                                                       \
	}                                                                                                                  \
	void TClass::execLoad(FFrame& Stack, RESULT_DECL)                                                                  \
	{                                                                                                                  \
		guard(TClass::execLoad);                                                                                       \
		(void)Result;                                                                                                  \
		P_FINISH;                                                                                                      \
		Load();                                                                                                        \
		unguard;                                                                                                       \
	}

// Each use defines execFind and execLoad for one class. The second argument must be the type that
// the class's Find returns, because the result is stored through a pointer to it. P_FINISH has to
// come after the last argument and before the call: it steps over the end of the argument list,
// and without it the script would resume at the wrong place.
ZOR_ENCHANT_TABLE_NATIVES(UEnchantIconTable, UEnchantIcon)
ZOR_ENCHANT_TABLE_NATIVES(UEnchantTable, UEnchantInfo)
#undef ZOR_ENCHANT_TABLE_NATIVES
