// The controller of every player hero: the local player's controller (on which
// the user-interface scripts live) and one for each other player's hero. Its
// record is its PSI, which it owns.
//
// A script class: the fields stand in the scripts' order and widths, those only the
// scripts use included (named by their row); consecutive flags share one word, bit 0 first.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"
#include "Player/ZorControllerEvents.h"

class APlayerServerInfo;
class AZoneServerInfo;
class APetServerInfo;
class UZorNetInterface;
class UZorvanthaItem;
class UBuddyManager;
class UPartyManager;
class UClanManager;
class APetController;
class AGuardian;
class APet;
class UExchangeItems;
class UBoothItems;
class UShopItems;
class USkill;
class ACharacter;
struct InPMsg;

struct FSkillUseInfo
{
	FString Name;
	INT Value = 0;
};

struct FActionEntry
{
	FString Name;
	BYTE Kind = 0;
	DWORD Values[6] = {};
};

// A trace record of eleven words; only the first, the hit actor, is used here. The actor is
// a weak handle: none once it is gone.
struct FTraceResult
{
	FObjectHandle Actor;
	DWORD Values[10] = {};

	AActor* GetActor() const;
};

struct FCastleInfo
{
	FString Texts[3];
	FString MoneyText; // decimal text
	INT Values[2] = {};
};

struct FQuestEntry
{
	FString Texts[4];
};

struct FPortalEntry
{
	INT PortalId = 0;
	FString PortalText;
	FString PortalName;
};

struct FActiveItemLocation
{
	FString Text1;
	INT Values[4] = {};
	FString Text2;
};

struct FNoteEntry
{
	BITFIELD bFlag0 : 1 = 0;
	BITFIELD bFlag1 : 1 = 0;
	INT Value1 = 0;
	FString Text1;
	FString Text2;
	INT Value2 = 0;
};

class ZORVANTHA_API AClientController : public APlayerController
{
	DECLARE_CLASS(AClientController, APlayerController, CLASS_Config, Zorvantha)

public:
	AClientController() = default;

	APlayerServerInfo* PSI = nullptr; // 1
	// The record of the zone the player is in; not owned.
	AZoneServerInfo* ZSI = nullptr; // 2
	// The network interface, set by it when it connects; not owned.
	UZorNetInterface* NetInterface = nullptr; // 3
	INT ControllerValue4 = 0;
	UBuddyManager* BuddyManager = nullptr; // 5
	UPartyManager* PartyManager = nullptr; // 6
	UClanManager* ClanManager = nullptr; // 7
	INT ControllerValues8[3] = {};
	BITFIELD bControllerFlag11a : 1 = 0;
	BITFIELD bControllerFlag11b : 1 = 0;
	// Written only through SelectActor; weak (none once gone).
	FObjectHandle SelectedActor; // 12
	// Bit 1: the player follows TracedPawn.
	DWORD TraceFlags = 0; // 13
	FObjectHandle TracedPawn; // 14
	FObjectHandle LastHitActor; // 15
	FLOAT LastHitTime = 0.f; // 16
	APetServerInfo* PetInfo = nullptr; // 17
	APetController* PetController = nullptr; // 18
	AGuardian* Guardian = nullptr; // 19
	APet* Pet = nullptr; // 20
	INT ControllerValues21[5] = {};
	BYTE ControllerByte26 = 0;
	// Bit 0 is cleared when the option ViewType changes.
	DWORD ViewFlags = 0; // 27
	// Bit 6: ListenSound is off.
	INT SoundFlags = 0; // 28
	FObjectHandle AttackTarget; // 29
	// Bit 0: the movement value sent is tripled (and the hero's line checks let more through).
	DWORD MoveFlags = 0; // 30
	INT ControllerValues31[3] = {};
	DWORD ControllerStruct34[4] = {};
	INT ControllerValues35[2] = {};
	// Bit 1 is read by the post-render hook.
	DWORD HUDFlags = 0; // 37
	FTraceResult ActorTrace; // 38
	FTraceResult ControllerTrace39;
	TArray<FName> RefusedExchangeIds; // 40
	TArray<FName> IgnoredSpeakers; // 41
	TArray<FActionEntry> ActionEntries; // 42
	TArray<FQuestEntry> QuestEntries; // 43
	TArray<FQuestEntry> QuestNotes; // 44
	TArray<FPortalEntry> Portals; // 45
	BYTE PortalSortMode = 0; // 46
	TArray<FActiveItemLocation> ActiveItemLocations; // 47
	TArray<FNoteEntry> NoteInbox; // 48
	TArray<FNoteEntry> ControllerNotes49;
	UExchangeItems* InboxItems = nullptr; // 50
	UExchangeItems* OutboxItems = nullptr; // 51
	UBoothItems* Showcase = nullptr; // 52
	INT ControllerValues53[2] = {};
	BITFIELD bControllerFlag55 : 1 = 0;
	INT ControllerValues56[3] = {};
	UShopItems* ShopItems = nullptr; // 59
	INT ControllerValue60 = 0;
	FObjectHandle LinkedActor; // 61
	INT ControllerValues62[2] = {};
	FVector ControllerVector64;
	FCastleInfo CastleInfo; // 65
	BITFIELD bControllerFlag66 : 1 = 0;
	DWORD ControllerStruct67[6] = {};
	BITFIELD bControllerFlag68 : 1 = 0;
	INT ControllerValues69[2] = {};
	TArray<FSkillUseInfo> SkillUseInfos; // 71
	TArray<INT> ControllerInts72;
	INT ControllerValues73[2] = {};
	BITFIELD bControllerFlag75a : 1 = 0;
	BITFIELD bControllerFlag75b : 1 = 0;

	// The weak fields' actors: null once gone or being destroyed.
	AActor* GetSelectedActor() const;
	APawn* GetTracedPawn() const;
	APawn* GetLastHitActor() const;
	APawn* GetAttackTarget() const;
	AActor* GetLinkedActor() const;

	void Destroy() override;

	// Sets the own hero up once play starts.
	void InitZorvanthaPlayer();
	// Null or an actor being destroyed clears the selection.
	void SelectActor(AActor* Actor);
	// The record's first skill named Name (ignoring case), or null.
	USkill* GetSkill(const TCHAR* Name);
	// The own player's transformed form and back (the natives' work); each logs and stops
	// without the controller, its pawn or its record.
	void Transformation();
	void UnTransformation();

	// Combat messages: each reads its message's fields (after the id) and plays the action.
	void SerializeFromSkillAssign(InPMsg* Msg);
	void SerializeFromActMeleeCombo(InPMsg* Msg);
	void SerializeFromActMeleeFinish(InPMsg* Msg);
	void SerializeFromCast(InPMsg* Msg);
	void SerializeFromFire(InPMsg* Msg);
	void SerializeFromFireFail(InPMsg* Msg);
	void SerializeFromHit(InPMsg* Msg);
	void SerializeFromHitGround(InPMsg* Msg);
	void SerializeFromAttackResult(InPMsg* Msg);
	void SerializeFromActRange(InPMsg* Msg);
	void SerializeFromActSolo(InPMsg* Msg);
	void SerializeFromSpiritCast(InPMsg* Msg);

	// One raiser per script event, event + the event's name (ZorControllerEvents.h).
	ZORVANTHA_CLIENT_CONTROLLER_EVENTS(ZORVANTHA_DECLARE_EVENT_RAISER)

	// Money natives: amounts as decimal text, computed as signed 64-bit values.
	DECLARE_FUNCTION(execGetItemSellPriceString);
	DECLARE_FUNCTION(execGetItemRepairPriceString);
	DECLARE_FUNCTION(execCmpInt64);
	DECLARE_FUNCTION(execAddInt64);
	DECLARE_FUNCTION(execSubInt64);
	DECLARE_FUNCTION(execMulInt64);
	DECLARE_FUNCTION(execDivInt64);
	DECLARE_FUNCTION(execModInt64);

	DECLARE_FUNCTION(execOnSerialize);
	DECLARE_FUNCTION(execUnTransformation);
	DECLARE_FUNCTION(execTransformation);
	DECLARE_FUNCTION(execLostChild_Check);
	DECLARE_FUNCTION(execSortPortals);
	DECLARE_FUNCTION(execSelectActor);
	DECLARE_FUNCTION(execTimeStamp);
	DECLARE_FUNCTION(execIsFullscreen);
	DECLARE_FUNCTION(execFindActor);
	DECLARE_FUNCTION(execCloseBankMenu);
	DECLARE_FUNCTION(execCloseShopMenu);

private:
	UBOOL CanTransform(const TCHAR* Native) const;
};

