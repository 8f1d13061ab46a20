// The record of one player character: the own player (message 3003) and every
// player near it (occupant kind 3400). Its readers' field orders are wire forms.
#pragma once

#include "World/AServerInfo.h"

struct InPMsg;
class UWornItems;
class UZorvanthaInventory;
class UPetInventory;
class UZorvanthaItem;
class USkill;
class USkillBook;
class USecondSkillBook;

// One of the 36 shortcut slots of the own-player message.
struct ZORVANTHA_API FShortcutEntry
{
	BYTE Slot = 0; // 0..35
	BYTE bUsed = 0; // the wire byte as read
	FString ItemName;
	INT Amount = 0; // the summed amounts of the bag items of that name
};

class ZORVANTHA_API APlayerServerInfo : public AServerInfo
{
	DECLARE_CLASS(APlayerServerInfo, AServerInfo, 0, Zorvantha)

public:
	APlayerServerInfo() = default;

	enum
	{
		SHORTCUT_COUNT = 36,
		ASSIGNED_SKILL_SLOTS = 3,
	};

	FName PlayerName;
	BITFIELD bIsMale : 1 = 0;
	BYTE InfoBytes[2] = {};
	FName Race;
	FName Job; // names the second-skill book class
	FName Castle;
	FString ClanName;
	FString ClanTitle;
	FName Hair;
	FName AppearanceB;
	FName AppearanceA;
	INT PlayLevel = 0;
	INT InfoValue1 = 0;
	FLOAT ExpRatio = 0.f; // experience in percent of what the level needs
	INT Money = 0; // low 32 bits of MoneyText's amount
	FString MoneyText;
	INT Alignment = 0;
	INT AlignmentGrade = 0;
	INT Stat1 = 0;
	INT Stat2 = 0;
	INT Stat3 = 0;
	INT ExtraStats[5] = {};
	INT HP = 0;
	INT InfoValue2 = 0;
	INT InfoValue3 = 0;
	INT InfoValue4 = 0;
	INT InfoValue10 = 0;
	INT Stamina = 0;
	BITFIELD bArm : 1 = 0;
	BITFIELD bRun : 1 = 0;
	BITFIELD bPK : 1 = 0;
	BYTE OccupantByte = 0; // 0: the near player is dead
	BITFIELD bShowAlignment : 1 = 0;
	FLOAT MoveSpeed = 0.f;
	FLOAT MoveSpeedAux = 0.f;
	FLOAT MoveSpeedRate = 0.f;
	UWornItems* WornItems = nullptr; // owned
	UZorvanthaInventory* Inventory = nullptr; // owned
	FString AssignedSkillNames[ASSIGNED_SKILL_SLOTS];
	INT Diff46Values[2 * ASSIGNED_SKILL_SLOTS] = {};
	FString Diff46Text;
	INT Diff46Extra = 0;
	TArray<FShortcutEntry> Shortcuts;
	TArray<USkillBook*> SkillBooks; // owned; their skills are the script package's
	USecondSkillBook* SkillBook2nd = nullptr;
	INT InfoValue5 = 0;
	TArray<FString> Enchants;
	BITFIELD bInParty : 1 = 0;
	USkill* AssignedSkills[ASSIGNED_SKILL_SLOTS] = {}; // not owned
	BITFIELD bPetActive : 1 = 0;
	INT PlayMode = 0;
	INT WarState = 0; // 1 none, 2 defense, 3 offense
	UPetInventory* PetInventory = nullptr; // owned
	INT Grade = 0;
	BITFIELD bTransformed : 1 = 0;
	BITFIELD bTransformEnable : 1 = 0;
	INT RC = 0;
	BITFIELD bCannotAttack : 1 = 0;
	INT InfoValue14 = 0;
	INT InfoValue8 = 0;
	INT InfoValue9 = 0;
	FString InfoText1;
	FString MatchTeam;
	FString MatchAlias;
	TArray<FString> WarClansA;
	TArray<FString> WarClansB;
	FString WarClanName;
	BYTE BoothState = 0;
	FString BoothTitle;
	BITFIELD bInfoFlag5 : 1 = 0;
	FString InfoText5;
	BITFIELD bInfoFlag4 : 1 = 0;
	INT InfoValue15 = 0;
	BITFIELD bCanPVP : 1 = 0;
	INT PkPts = 0;
	BITFIELD bDiff62Flag : 1 = 0;
	TArray<INT> PKEnemies;
	BITFIELD bOwnPlateMark : 1 = 0;
	BITFIELD bInfoFlag2 : 1 = 0;
	BITFIELD bInfoFlag3 : 1 = 0;
	FString TransMobName;
	INT InfoValue6 = 0;
	TArray<INT> InfoIds;
	INT ServerTime = 0;
	INT LocalHour = 0;
	INT ServerTimeOffset = 0;
	INT InfoValues[3] = {};
	DWORD DetailStats[22] = {}; // INT and FLOAT words of the detail-info message
	// Where the player's last remote move put it (X 0 before the first); not a script property.
	FVector LastReceivedLocation;

	// The full form that opens the own-player message.
	void SerializeFrom(InPMsg* Msg);
	// The near-player form of occupant kind 3400.
	void SerializeFromNewPlr(InPMsg* Msg);
	// The short character form.
	void SerializeFromAvas(InPMsg* Msg);
	// Stores the grade of Value (not Value itself) in AlignmentGrade.
	void SetAlignment(INT Value);
	// Releases the worn set, the bag, the pet bag, the books' skills and the shortcuts, then
	// AServerInfo::Destroy.
	void Destroy() override;

	void eventItemAmountUpdate(UZorvanthaItem* Item);

private:
	UWornItems* GetWornItems();
	UZorvanthaInventory* GetInventory();
	// The clan, hair and appearance names and the alignment, as both longer forms send them.
	void ReadClanAndLooks(InPMsg* Msg);
	void ReadShortcuts(InPMsg* Msg);
	void ReadSkillBooks(InPMsg* Msg);
	void ReadLearnedSkills(InPMsg* Msg);
	void ReadSecondSkillBook(InPMsg* Msg);
	USkillBook* FindSkillBook(const FString& Name);
};
