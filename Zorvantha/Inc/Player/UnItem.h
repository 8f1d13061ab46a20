// Items and their message forms.
//
// Every item the client knows of is one UZorvanthaItem, created in the
// transient package and destroyed by its container (or, for ground items, by
// the network interface). Four forms read an item record from a message: the
// player form (bags, worn, stash, exchange, booth), the merchant form (shops),
// the worn form and the extended form (ground items, other players' worn sets).
// The message position moves past the record; fields a form does not read keep
// their values.
#pragma once

#include "ZorvanthaApi.h"

struct InPMsg;
class AActor;
class AHero;
class APlayerServerInfo;

struct ZORVANTHA_API FItemOption
{
	BYTE Code = 0; // 255 for an option sent by name (10 for a skill's)
	FString Name; // empty for an option sent by code
	INT Value = 0;
};

struct ZORVANTHA_API FItemNamedValue
{
	FString Name;
	INT Value = 0;
	FString Text;
};

struct ZORVANTHA_API FItemDetailRange
{
	FLOAT Min = 0.f;
	FLOAT Max = 0.f;
};

class ZORVANTHA_API UZorvanthaItem : public UObject
{
	DECLARE_CLASS(UZorvanthaItem, UObject, 0, Zorvantha)

public:
	UZorvanthaItem() = default;

	INT ItemID = 0;
	FVector Location;
	FString ItemName;
	INT ItemValue1 = 0;
	FString ModelName;
	FString ItemText1;
	FString ItemText2;
	FString ItemDisplayName;
	FString ItemText3;
	BYTE DetailKind = 0;
	BYTE Grade = 0;
	INT ItemValue2 = 0;
	INT GridX = 0;
	INT GridY = 0;
	INT ItemValue3 = 0;
	INT ItemValue4 = 0;
	INT ItemType = 0;
	INT ItemValue5 = 0;
	FLOAT ItemFloat1 = 0.f;
	FLOAT ItemFloat2 = 0.f;
	INT Amount = 0; // -1: no stack
	INT MoneyValue = 0;
	FString MoneyValueText;
	INT RepairPrice = 0;
	INT DateTime = 0; // YYMMDDhhmm of local time, as the bits of an unsigned sum
	FString RepairPriceText;
	INT ShopPrice = 0;
	FString ShopPriceText;
	INT Place = 0; // worn slot 0..24; 17 for bag items
	BITFIELD bBoothItem : 1 = 0;
	INT BoothPrice = 0;
	FString BoothPriceText;
	TArray<FName> PickupNames; // empty: anybody may pick it up
	INT OptionHeader1 = 0;
	INT ModelVariant = 0;
	INT OptionHeader2 = 0;
	TArray<FItemOption> Options;
	TArray<FItemNamedValue> NamedValues;
	TArray<FString> ExtraTexts;
	FLOAT DetailF1 = 0.f;
	INT DetailI1 = 0;
	FLOAT DetailF2 = 0.f;
	FLOAT DetailF3 = 0.f;
	FLOAT DetailF4 = 0.f;
	FLOAT DetailF5 = 0.f;
	FLOAT DetailF6 = 0.f;
	TArray<FItemDetailRange> DetailRanges;
	FLOAT DetailF7 = 0.f;
	TArray<FLOAT> DetailList;
	FString DetailText1;
	FLOAT DetailF8 = 0.f;
	FLOAT DetailF9 = 0.f;
	FLOAT DetailF10 = 0.f;
	INT DetailI2 = 0;
	FString DetailText2;
	FString DetailText3;
	FString DetailText4;
	INT DetailI3 = 0;
	INT DetailI4 = 0;
	INT DetailI5 = 0;
	INT DetailI6 = 0;
	INT DetailI7 = 0;
	INT DetailI8 = 0;
	FString DetailText5;
	BITFIELD bOffered : 1 = 0;
	AActor* GroundActor = nullptr; // not owned

	virtual void SerializeFromPlayer(InPMsg* Msg);
	virtual void SerializeFromMerchant(InPMsg* Msg);
	virtual void SerializeWorn(InPMsg* Msg);
	virtual void SerializeExt(InPMsg* Msg);

	// 1 when PlayerName is null or anybody may pick the item up, else whether
	// the name is among PickupNames.
	INT CanPickup(const TCHAR* PlayerName);
	// Takes the item out of the ground-item map, then the engine's Destroy.
	void Destroy() override;

	// The item's model on a player's hero: an attachment, or the body mesh.
	void AttachToPlayer(AHero* Hero, APlayerServerInfo* Record, INT bSkipAnims);
	void DetachFromPlayer(AHero* Hero, APlayerServerInfo* Record);
	// The mesh of the player's monster form.
	void SetTransMonster2(AHero* Hero, APlayerServerInfo* Record);
};

// YYMMDDhhmm of the local time of Seconds since 1970, summed in unsigned 32 bits.
ZORVANTHA_API INT appItemDateTime(INT Seconds);
