// The enchantment definitions and their icons, read from the game's scrambled data
// tables, and the descrambler of those tables. So far the classes and their natives.
#pragma once

#include "ZorvanthaApi.h"

class ZORVANTHA_API UEnchantInfo : public UObject
{
	DECLARE_CLASS(UEnchantInfo, UObject, 0, Zorvantha)

public:
	UEnchantInfo() = default;
};

class ZORVANTHA_API UEnchantIcon : public UObject
{
	DECLARE_CLASS(UEnchantIcon, UObject, 0, Zorvantha)

public:
	UEnchantIcon() = default;
};

class ZORVANTHA_API UEnchantIconTable : public UObject
{
	DECLARE_CLASS(UEnchantIconTable, UObject, 0, Zorvantha)

public:
	UEnchantIconTable() = default;

	DECLARE_FUNCTION(execFind);
	DECLARE_FUNCTION(execLoad);
};

class ZORVANTHA_API UEnchantTable : public UObject
{
	DECLARE_CLASS(UEnchantTable, UObject, 0, Zorvantha)

public:
	UEnchantTable() = default;

	DECLARE_FUNCTION(execFind);
	DECLARE_FUNCTION(execLoad);
};

class ZORVANTHA_API UCrypter : public UObject
{
	DECLARE_CLASS(UCrypter, UObject, 0, Zorvantha)

public:
	UCrypter() = default;

	DECLARE_FUNCTION(execDecode);
};
