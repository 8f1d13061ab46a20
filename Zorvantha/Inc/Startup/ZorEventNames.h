// The names of the script events and functions the game module calls, one FName global
// per event: ZORVANTHA_ followed by the event's name. They are NAME_None from the
// module's load until ZORVANTHA::InitZorvantha gives them their texts, in this order
// (no name enters the name table before that); native code raises no event before the
// engine's Init has run. The parameter layouts of the events raised so far are
// declared there too, so that the script stand-in can read their blocks.
#pragma once

#include "ZorvanthaApi.h"

// Every event name, in the order InitZorvantha gives them their values.
#define ZORVANTHA_EVENT_NAMES(X)                                                                                       \
	X(Destroy)                                                                                                         \
	X(CameraShake)                                                                                                     \
	X(OnDrawItem)                                                                                                      \
	X(PetPosition)                                                                                                     \
	X(ItemAmountUpdate)                                                                                                \
	X(MeshChange)                                                                                                      \
	X(SetupBasicAnims)                                                                                                 \
	X(NetRecv_BeginPlay)                                                                                               \
	X(MeleeTouch)                                                                                                      \
	X(CHAR_PlayerWalkingAnim)                                                                                          \
	X(CHAR_CheckWalkAnim)                                                                                              \
	X(NetRecv_PlayMelee)                                                                                               \
	X(NetRecv_ActRange)                                                                                                \
	X(NetRecv_Cast)                                                                                                    \
	X(NetRecv_Fire)                                                                                                    \
	X(DeadTimer)                                                                                                       \
	X(Damaged)                                                                                                         \
	X(GuardStoneChange)                                                                                                \
	X(OpenDialogMenu)                                                                                                  \
	X(OpenShopMenu)                                                                                                    \
	X(UpdateShopItems)                                                                                                 \
	X(OpenBankMenu)                                                                                                    \
	X(OpenDepository)                                                                                                  \
	X(UpdateStashInfo)                                                                                                 \
	X(OnSmithDlg)                                                                                                      \
	X(OnNPCSearch)                                                                                                     \
	X(OpenCompoundMenu)                                                                                                \
	X(UpdateBuddyInfo)                                                                                                 \
	X(UpdateSkillCredit)                                                                                               \
	X(ShakingView)                                                                                                     \
	X(NetRecv_SoloAct)                                                                                                 \
	X(TargetDead)                                                                                                      \
	X(ActionEnd)                                                                                                       \
	X(NetRecv_Die)                                                                                                     \
	X(NetRecv_PlayerMove)                                                                                              \
	X(NetRecv_ConnectResult)                                                                                           \
	X(NetRecv_LoginResult)                                                                                             \
	X(NetRecv_NewCharacterResult)                                                                                      \
	X(NetRecv_DeleteCharacterResult)                                                                                   \
	X(NetRecv_StartPlayResult)                                                                                         \
	X(NetRecv_Disconnected)                                                                                            \
	X(NetRecv_DisconnectError)                                                                                         \
	X(NetRecv_PlayerModeChange)                                                                                        \
	X(NetRecv_AssignSkill)                                                                                             \
	X(NetRecv_UpdateSkill)                                                                                             \
	X(NetRecv_LearnSkill)                                                                                              \
	X(NetRecv_UpdateZone)                                                                                              \
	X(NetRecv_MoveSpeedChange)                                                                                         \
	X(NetRecv_NpcDialog)                                                                                               \
	X(NetRecv_ActMeleeCombo)                                                                                           \
	X(NetRecv_ActMeleeFinish)                                                                                          \
	X(NetRecv_StartCast)                                                                                               \
	X(NetRecv_StartFire)                                                                                               \
	X(NetRecv_SpiritCast)                                                                                              \
	X(NetRecv_SpiritMagic)                                                                                             \
	X(NetRecv_LevelUp)                                                                                                 \
	X(NetRecv_StartItemTransform)                                                                                      \
	X(NetRecv_BowAttackFire)                                                                                           \
	X(NetRecv_JustDead)                                                                                                \
	X(SetDamage)                                                                                                       \
	X(SpawnLenzFlare)                                                                                                  \
	X(NetRecv_TracePlayerMovedOut)                                                                                     \
	X(NetRecv_PlayerMessage)                                                                                           \
	X(NetRecv_ActorOut)                                                                                                \
	X(ItemOut)                                                                                                         \
	X(NetRecv_PartyJoinRequest)                                                                                        \
	X(NetRecv_PartyInviteRequest)                                                                                      \
	X(NetRecv_OpenShop)                                                                                                \
	X(NetRecv_ExchangeRequest)                                                                                         \
	X(NetRecv_ExchangeStart)                                                                                           \
	X(NetRecv_ExchangeOkPressed)                                                                                       \
	X(NetRecv_ExchangeOkReleased)                                                                                      \
	X(NetRecv_ExchangeEnd)                                                                                             \
	X(NetRecv_BoothFee)                                                                                                \
	X(NetRecv_BoothOpen)                                                                                               \
	X(NetRecv_BoothState)                                                                                              \
	X(NetRecv_BoothVisit)                                                                                              \
	X(NetRecv_SellerBoothClose)                                                                                        \
	X(NetRecv_GuestBoothClose)                                                                                         \
	X(NetRecv_StashLobbyOpen)                                                                                          \
	X(NetRecv_StashOpen)                                                                                               \
	X(NetRecv_Restart)                                                                                                 \
	X(NetRecv_ReadingQuestDone)                                                                                        \
	X(NetRecv_CastleInfo)                                                                                              \
	X(NetRecv_ClanMemberInfo)                                                                                          \
	X(NetRecv_ClanApplicantsInfo)                                                                                      \
	X(NetRecv_ClanApplying)                                                                                            \
	X(NetRecv_RemodelItemDialog)                                                                                       \
	X(NetRecv_RemodelItemDesc)                                                                                         \
	X(PlayModeChanged)                                                                                                 \
	X(UpdateMatchInfo)                                                                                                 \
	X(ActiveItemDetected)                                                                                              \
	X(PreMapChange)                                                                                                    \
	X(OnRemoveInventoryItem)                                                                                           \
	X(NetRecv_Start2ndSkillAct)                                                                                        \
	X(NetRecv_Start2ndSkillHit)                                                                                        \
	X(NetRecv_PetMovedIn)                                                                                              \
	X(NetRecv_PetMovedOut)                                                                                             \
	X(NetRecv_PetInvenResize)                                                                                          \
	X(OpenPetDialogInterface)                                                                                          \
	X(NetRecv_PetCreate)                                                                                               \
	X(NetRecv_PetDestroy)                                                                                              \
	X(NetRecv_PetChange)                                                                                               \
	X(PetTest)                                                                                                         \
	X(PetAction)                                                                                                       \
	X(NetRecv_StartStun)                                                                                               \
	X(NetRecv_FinishStun)                                                                                              \
	X(NetRecv_PlaySound)                                                                                               \
	X(NetRecv_TransformEnable)                                                                                         \
	X(NetRecv_ScreenEffectStart)                                                                                       \
	X(NetRecv_ScreenEffectEnd)                                                                                         \
	X(NetRecv_Transformation)                                                                                          \
	X(ChangeManaState)                                                                                                 \
	X(UpdateChannel)                                                                                                   \
	X(OnUpdatePkPts)                                                                                                   \
	X(OnUpdateCanPVP)                                                                                                  \
	X(OnSerialize)                                                                                                     \
	X(OnUpdateHPGauge)                                                                                                 \
	X(NetRecv_PetAutoPotion_UpdateHPSetting)                                                                           \
	X(NetRecv_PetAutoPotion_UpdateMPSetting)                                                                           \
	X(EnchantBox_AddEnchant)                                                                                           \
	X(EnchantBox_RemoveEnchant)                                                                                        \
	X(OnUpdateUI_EnchantBox)                                                                                           \
	X(PetRevive)                                                                                                       \
	X(NetRecv_CreatureMove)                                                                                            \
	X(ShootProjectile)                                                                                                 \
	X(DisArmed)                                                                                                        \
	X(Armed)                                                                                                           \
	X(NetRecv_PetAction)                                                                                               \
	X(SetRadius)                                                                                                       \
	X(OnUpdateItem)                                                                                                    \
	X(ModelObjectCacheProp)                                                                                            \
	X(MonsterCacheProp)                                                                                                \
	X(NpcCacheProp)                                                                                                    \
	X(GuardStoneCacheProp)                                                                                             \
	X(MatchStoneCacheProp)                                                                                             \
	X(ItemCacheProp)

// Turns one list entry into one declaration: X(Destroy) becomes extern FName ZORVANTHA_Destroy
// with the API macro in front. The entry is pasted into an identifier, so it must be spelled with
// identifier characters only, exactly as the script spells the event. The prefix keeps short
// entries such as Destroy, Armed or Damaged from clashing with functions and members of the same
// name in sources that include this header.
#define ZORVANTHA_DECLARE_EVENT_NAME(Event) ZORVANTHA_API extern FName ZORVANTHA_##Event;
// Expands the whole list at global scope. No semicolon follows because the helper macro supplies
// one for each entry. These are declarations without storage, so any number of sources can include
// the header, while each global still needs exactly one definition in the module. The helper is
// undefined right afterwards, which leaves the list free to be expanded again with another macro.
// Code that raises an event has to read the global at that moment: a copy taken by a static
// initialiser would keep NAME_None, since the texts are assigned later by InitZorvantha.
ZORVANTHA_EVENT_NAMES(ZORVANTHA_DECLARE_EVENT_NAME)
#undef ZORVANTHA_DECLARE_EVENT_NAME

// The animation test switch: whether the command line holds -ActionEdit (set by
// InitZorvantha; the console command ActionEdit of the network interface changes it).
ZORVANTHA_API extern INT GTestAction;

namespace ZORVANTHA
{
	// The event names in order, then GTestAction.
	ZORVANTHA_API void InitZorvantha();
	// The number of event names, and the global and text of one (tests).
	ZORVANTHA_API INT GetEventNameCount();
	// Returns the address of the global and not a copy of its value. The same pointer therefore
	// shows NAME_None before InitZorvantha and the event's name after it, and a write through it
	// changes the name that every user of that global sees. Index counts from 0, so the last event
	// is at GetEventNameCount() - 1: with a count of 3, the indices would be 0, 1 and 2.
	ZORVANTHA_API FName* GetEventName(INT Index);
	// The spelling as plain characters, apart from the FName that GetEventName points to. With the
	// same Index in both calls a caller can check that a global received its own text and not a
	// neighbour's, which is the mistake a shifted list would cause. The characters are const and
	// stay the module's: the caller neither changes nor frees them.
	ZORVANTHA_API const TCHAR* GetEventText(INT Index);
	// The layouts of the characters' events (UnCharacter.cpp).
	void DeclareCharacterEventLayouts();
	// The layouts of the enchantment tables' events (UnEnchantTable.cpp).
	void DeclareTableEventLayouts();
}

// Parameter blocks.
class UZorvanthaItem;
// Forward declarations are enough for the blocks below because they hold these objects by pointer
// only. That keeps the class headers out of every source that needs just an event name. A source
// that reaches into an item or an actor through a block has to include the full class itself.
class AActor;
// The block of an event whose single parameter is an item. A block is raw memory handed to the
// script side, which finds each parameter by its position, so the members must have the order,
// types and sizes of the event's parameter list. A member added, removed or moved here without the
// same change in the script and in the declared layout makes the reader take the wrong bytes, with
// no compile error to show it.
struct FItemEventParms
{
	// A plain pointer: the block neither owns the item nor keeps it alive, so the item has to
	// exist until the event returns. There is no default value either. A block declared without an
	// initialiser holds an indeterminate pointer here, so the sender sets it, to null if there is
	// no item, before raising the event.
	UZorvanthaItem* Item;
};
// The block of an event that reports its outcome as one text. It is a separate type from the login
// block although both begin with Result: this one ends after the text, and an event that also
// expects a code would read past its end if it were given this block.
struct FResultEventParms
{
	// The string is a real member and not a pointer to the caller's text, so it starts empty, is
	// filled by ordinary assignment and is released when the block is destroyed. The block
	// therefore has to stay in scope until the event returns. Copying the block byte by byte would
	// leave two strings with the same character buffer, and both would try to release it.
	FString Result;
};
// The block of an event that reports a text and a number. The text comes first and the number
// second, as the parameters are read; swapping them would move both offsets, and the script would
// take part of the string's bookkeeping for the number.
struct FLoginResultEventParms
{
	// Starts as an empty string, so a sender with nothing to say can leave it alone, unlike Code
	// below. It owns its characters for the life of the block, under the same rules as the Result
	// of FResultEventParms.
	FString Result;
	// Follows the string directly, so its offset is the size of an FString: where that is a 4-byte
	// pointer and two INTs, Code lies at 12 and the block is 16 bytes long. It has no default
	// value, and a sender that fills in only Result would pass on whatever the memory held.
	INT Code;
};
// The model cache's events (ItemCacheProp and its siblings); Index and Actor come back.
struct FModelCacheEventParms
{
	// Goes in and comes back. The block holds a copy and not a reference, so a change by the
	// script reaches the caller only when the value is read from the block after the event: if 7
	// goes in and the script sets 3, the block holds 3 while the caller's own variable is still 7
	// until it is assigned. The event functions of UModelCache take INT& for this reason.
	INT Index;
	// Also goes in and comes back, and here it is the pointer itself that may change, not just the
	// actor behind it. After the event the caller continues with the pointer from the block,
	// because the script may have put another actor there, or None, which arrives as null. The
	// block does not own the actor.
	AActor* Actor;
	// Goes in only: the event functions take it as const FString&, and the block carries its own
	// copy, so a script that alters its parameter leaves the caller's string as it was. Its place
	// between Actor and Scale matters, since the size of the string decides where Scale begins.
	FString Name;
	// Goes in only, and has no default value, so it must be set for each event. With 4-byte
	// pointers and a 12-byte FString the members lie at 0, 4, 8 and 20, and the block is 24 bytes
	// long. The six cache events have the same parameters and differ only in the name they are
	// raised by, so a parameter added for one of them would change the block of the other five
	// too.
	FLOAT Scale;
};
