// The enchantment definitions and their icons, read from the game's scrambled data
// tables, and the descrambler of those tables. Until the data-table reader is built, a
// load logs its path and fails as for an unreadable file.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

// How one icon is drawn.
struct FICONTEXTURESTRUCT
{
	UTexture* Texture = nullptr; // null when none
	FLOAT U = 0.f; // top-left corner in the texture
	FLOAT V = 0.f;
	FLOAT UL = 0.f; // size in texels: the texture's own
	FLOAT VL = 0.f;
	FLOAT ScaleX = 1.f;
	FLOAT ScaleY = 1.f;
};

class ZORVANTHA_API UEnchantIcon : public UObject
{
	DECLARE_CLASS(UEnchantIcon, UObject, 0, Zorvantha)

public:
	UEnchantIcon() = default;

	FName Name;
	FICONTEXTURESTRUCT Icon;
};

class ZORVANTHA_API UEnchantIconTable : public UObject
{
	DECLARE_CLASS(UEnchantIconTable, UObject, 0, Zorvantha)

public:
	UEnchantIconTable() = default;

	TArray<UEnchantIcon*> Icons; // in file order

	void Load();
	// The first icon named Name, or null.
	UEnchantIcon* Find(const FName& Name);
	// The script event Destroy; the game manager raises it when it goes.
	void eventDestroy();

	DECLARE_FUNCTION(execFind);
	DECLARE_FUNCTION(execLoad);
};

class ZORVANTHA_API UEnchantInfo : public UObject
{
	DECLARE_CLASS(UEnchantInfo, UObject, 0, Zorvantha)

public:
	UEnchantInfo() = default;

	FName Name; // looked up by it
	FName IconName;
	// One 32-bit word, in this order from bit 0.
	BITFIELD bShowEffect : 1 = 0;
	BITFIELD bShowInfo : 1 = 0;
	BITFIELD bShowIcon : 1 = 0;
	BITFIELD bHPGauge : 1 = 0;
	BITFIELD bMPGauge : 1 = 0;
	INT GaugeType = 0; // 0 normal, 1 poison, 2 rotting
	INT GaugeType2 = 0; // read by the scripts only
	FLOAT Duration = 0.f;
	FString Tooltip;
	UEnchantIcon* Icon = nullptr; // found for IconName at load, else null
};

class ZORVANTHA_API UEnchantTable : public UObject
{
	DECLARE_CLASS(UEnchantTable, UObject, 0, Zorvantha)

public:
	UEnchantTable() = default;

	TArray<UEnchantInfo*> Enchants; // in file order

	// Resolves icons through the icon table in use, so that one is loaded first.
	void Load();
	// The first enchantment named Name, or null.
	UEnchantInfo* Find(const FName& Name);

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
