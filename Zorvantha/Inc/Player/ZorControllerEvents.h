// The script events of the controllers, the command processor and their kin: one table of
// names and parameter types, from which both the event raisers (event + name) and the
// parameter layouts the scripts' functions are declared with are made.
//
// A row is X(Name, (Type, Param)...). Types are INT, DWORD (an integer or flag the scripts
// read), BYTE, FLOAT, FName, FString, FVector, FRotator, an object pointer, or
// ZorOut<T> for a parameter the script writes back.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"
#include "Startup/ZorEventNames.h"

#include <type_traits>

// Turns tables of script events into typed C++ raisers and matching parameter layouts, so the two
// cannot drift apart. Each row is fed to a macro X, and the row-expansion macros at the end make
// from it a raiser's parameter list, its type list, its call arguments or its layout. A raiser
// calls RaiseEvent, which looks up the script function, checks its declared layout against the
// row's types, fills a parameter block, runs the script and copies out parameters back. Parameters
// are matched by position throughout, so the order within a row must match the script function's
// declaration.
class ACharacter;
class AServerInfo;
class APlayerServerInfo;
class ANpcServerInfo;
class UZorvanthaItem;
class UShopItems;
class UBank;
class UStashItems;
class USkill;

// The client controller's events. Events that take a shop, dialog or list record by value
// (OpenShopMenu, OpenDialogMenu, OpenCompoundMenu) are not here: a parameter block cannot
// describe such records yet.
#define ZORVANTHA_CLIENT_CONTROLLER_EVENTS(X)                                                                          \
	/* Connection and lobby. */                                                                                        \
	X(NetRecv_ConnectResult, (FString, Result))                                                                        \
	X(NetRecv_LoginResult, (FString, Result), (INT, Code))                                                             \
	X(NetRecv_Disconnected, (FString, Reason))                                                                         \
	X(NetRecv_DisconnectError, (FString, Reason))                                                                      \
	X(NetRecv_NewCharacterResult, (FString, Result))                                                                   \
	X(NetRecv_DeleteCharacterResult, (FString, Result))                                                                \
	X(NetRecv_StartPlayResult, (FString, Result))                                                                      \
	X(PreMapChange)                                                                                                    \
	X(OnSerialize)                                                                                                     \
	/* Own player state. */                                                                                            \
	X(OnUpdateCanPVP, (DWORD, bCanPVP))                                                                                \
	X(OnUpdatePkPts, (INT, PkPts))                                                                                     \
	X(OnUpdateHPGauge, (INT, Kind))                                                                                    \
	X(UpdateMatchInfo)                                                                                                 \
	X(PlayModeChanged)                                                                                                 \
	X(NetRecv_PlayerModeChange, (FString, Mode))                                                                       \
	X(UpdateSkillCredit)                                                                                               \
	X(UpdateChannel)                                                                                                   \
	X(ChangeManaState)                                                                                                 \
	X(NetRecv_LevelUp)                                                                                                 \
	X(NetRecv_Die, (DWORD, bFlag))                                                                                     \
	X(TargetDead)                                                                                                      \
	X(NetRecv_Restart)                                                                                                 \
	X(NetRecv_UpdateZone)                                                                                              \
	X(NetRecv_PlayerMove, (FVector, Location), (FRotator, Rotation), (FVector, Velocity), (DWORD, Flags),             \
		(FLOAT, Value))                                                                                                \
	X(NetRecv_Transformation, (DWORD, bTransform))                                                                     \
	X(NetRecv_TransformEnable, (DWORD, bEnable))                                                                       \
	X(NetRecv_StartStun, (DWORD, bFlag))                                                                               \
	X(NetRecv_FinishStun, (DWORD, bFlag))                                                                              \
	X(NetRecv_ScreenEffectStart, (INT, Value1), (INT, Value2), (INT, Value3), (INT, Value4), (INT, Value5))            \
	X(NetRecv_ScreenEffectEnd, (INT, Value))                                                                           \
	X(NetRecv_PlaySound, (FString, Sound))                                                                             \
	X(SpawnLenzFlare, (INT, GameTime))                                                                                 \
	X(ShakingView, (ZorOut<FVector>, Shake))                                                                           \
	X(CameraShake, (FLOAT, Value1), (FLOAT, Value2), (FLOAT, Value3), (INT, Value4))                                   \
	X(EnchantBox_AddEnchant, (FName, Name))                                                                            \
	X(EnchantBox_RemoveEnchant, (FName, Name))                                                                         \
	X(OnUpdateUI_EnchantBox)                                                                                           \
	X(NetRecv_JustDead)                                                                                                \
	X(NetRecv_MoveSpeedChange)                                                                                         \
	X(NetRecv_StartItemTransform)                                                                                      \
	X(ActionEnd, (DWORD, bFlag), (FLOAT, Value))                                                                       \
	/* Combat and skills. */                                                                                           \
	X(NetRecv_ActMeleeCombo, (FString, Sequence), (ACharacter*, Target), (FVector, Location), (FLOAT, Value1),        \
		(INT, Value2))                                                                                                 \
	X(NetRecv_ActMeleeFinish, (FString, Sequence), (ACharacter*, Target), (FVector, Location), (FLOAT, Value))        \
	X(NetRecv_StartCast, (USkill*, Skill), (ACharacter*, Target), (FVector, Location), (FLOAT, Value))                \
	X(NetRecv_StartFire, (USkill*, Skill), (ACharacter*, Target), (FVector, Location))                                \
	X(NetRecv_ActRange, (USkill*, Skill), (AActor*, Target), (FVector, Location), (FLOAT, Value1), (INT, Value2))     \
	X(NetRecv_SoloAct, (FName, Sequence), (FLOAT, Value))                                                              \
	X(NetRecv_BowAttackFire, (AActor*, Target))                                                                        \
	X(NetRecv_SpiritCast, (USkill*, Skill))                                                                            \
	X(NetRecv_SpiritMagic, (FString, Magic), (DWORD, bFlag))                                                           \
	ZORVANTHA_DAMAGED_EVENT(X)                                                                                         \
	X(SetDamage, (APawn*, Target), (INT, Damage), (BYTE, Kind))                                                        \
	X(NetRecv_AssignSkill, (INT, Slot), (FString, Name))                                                               \
	X(NetRecv_Start2ndSkillAct, (USkill*, Skill), (ACharacter*, Target), (FVector, Location))                         \
	X(NetRecv_Start2ndSkillHit, (USkill*, Skill), (ACharacter*, Target), (FVector, Location))                         \
	X(NetRecv_LearnSkill, (USkill*, Skill))                                                                            \
	X(NetRecv_UpdateSkill, (USkill*, Skill))                                                                           \
	X(ActiveItemDetected)                                                                                              \
	/* World presence, pets and social. */                                                                             \
	X(NetRecv_ActorOut, (AServerInfo*, Record), (AActor*, Actor))                                                      \
	X(ItemOut, (UZorvanthaItem*, Item))                                                                                \
	X(NetRecv_TracePlayerMovedOut)                                                                                     \
	X(NetRecv_PetMovedIn)                                                                                              \
	X(NetRecv_PetMovedOut)                                                                                             \
	X(NetRecv_PetCreate)                                                                                               \
	X(NetRecv_PetDestroy)                                                                                              \
	X(NetRecv_PetChange)                                                                                               \
	X(PetAction, (FString, Action))                                                                                    \
	X(PetPosition, (INT, Position))                                                                                    \
	X(PetTest, (FString, Text))                                                                                        \
	X(OpenPetDialogInterface)                                                                                          \
	X(NetRecv_PetInvenResize, (INT, Value1), (INT, Value2))                                                            \
	X(NetRecv_PetAutoPotion_UpdateHPSetting, (INT, Value))                                                             \
	X(NetRecv_PetAutoPotion_UpdateMPSetting, (INT, Value))                                                             \
	X(NetRecv_PlayerMessage, (INT, SpeakerCode), (FString, SpeakerName), (FString, Channel), (FString, Text),         \
		(FLOAT, NameWidth), (FLOAT, NameHeight), (FString, SpeakerNameAgain))                                          \
	X(NetRecv_PartyJoinRequest, (FString, Name))                                                                       \
	X(NetRecv_PartyInviteRequest, (FString, Name))                                                                     \
	X(UpdateBuddyInfo)                                                                                                 \
	X(NetRecv_ClanMemberInfo)                                                                                          \
	X(NetRecv_ClanApplicantsInfo)                                                                                      \
	X(NetRecv_ClanApplying, (FString, Name))                                                                           \
	X(NetRecv_CastleInfo)                                                                                              \
	/* Trade, NPC services and items. */                                                                               \
	X(NetRecv_ExchangeRequest, (APlayerServerInfo*, Record))                                                           \
	X(NetRecv_ExchangeStart)                                                                                           \
	X(NetRecv_ExchangeOkPressed, (DWORD, bSelf))                                                                       \
	X(NetRecv_ExchangeOkReleased, (DWORD, bSelf))                                                                      \
	X(NetRecv_ExchangeEnd)                                                                                             \
	X(NetRecv_BoothFee, (FString, Fee))                                                                                \
	X(NetRecv_BoothOpen)                                                                                               \
	X(NetRecv_BoothState)                                                                                              \
	X(NetRecv_SellerBoothClose)                                                                                        \
	X(NetRecv_GuestBoothClose)                                                                                         \
	X(NetRecv_BoothVisit, (APlayerServerInfo*, Record))                                                                \
	X(UpdateShopItems, (UShopItems*, Items))                                                                           \
	X(OpenBankMenu, (ANpcServerInfo*, Npc), (UBank*, Bank))                                                            \
	X(UpdateStashInfo, (INT, Value))                                                                                   \
	X(OpenDepository, (UStashItems*, Items))                                                                           \
	X(OnSmithDlg)                                                                                                      \
	X(OnNPCSearch, (FString, Text))                                                                                    \
	X(NetRecv_ReadingQuestDone)                                                                                        \
	X(NetRecv_RemodelItemDesc, (DWORD, bFlag), (FString, Text))                                                        \
	X(NetRecv_RemodelItemDialog, (INT, Value), (FString, Text))                                                        \
	X(OnRemoveInventoryItem, (UZorvanthaItem*, Item))                                                                  \
	X(NetRecv_StashOpen)                                                                                               \
	X(NetRecv_StashLobbyOpen)                                                                                          \
	X(NetRecv_OpenShop)                                                                                                \
	X(NetRecv_NpcDialog, (ANpcServerInfo*, Npc), (FString, Text))

// The hit event the client and the server controllers share.
#define ZORVANTHA_DAMAGED_EVENT(X)                                                                                     \
	X(Damaged, (APawn*, Instigator), (USkill*, Skill), (DWORD, Value1), (DWORD, Value2), (DWORD, Value3),             \
		(DWORD, Value4), (DWORD, Value5), (DWORD, Value6))

// A name may carry another parameter list here than in the client table: NetRecv_PlayerMove has
// two parameters here and five there, and NetRecv_StartStun has none here and one there. A layout
// chosen by name alone can therefore fit only one of the two classes. The Damaged row comes from a
// shared macro, so a change to it reaches both controllers at once.
#define ZORVANTHA_SERVER_CONTROLLER_EVENTS(X)                                                                          \
	ZORVANTHA_DAMAGED_EVENT(X)                                                                                         \
	X(NetRecv_StartStun)                                                                                               \
	X(NetRecv_CreatureMove, (FVector, Location), (FLOAT, Value))                                                       \
	X(NetRecv_PlayerMove, (FVector, Location), (FLOAT, Value))

// A row without pairs gives a raiser without parameters, here eventPetRevive(), and an empty
// layout.
#define ZORVANTHA_PET_CONTROLLER_EVENTS(X) X(PetRevive)

// The single pair becomes eventShootProjectile(const FString& Text), since strings are passed by
// reference.
#define ZORVANTHA_COMMAND_PROCESSOR_EVENTS(X) X(ShootProjectile, (FString, Text))

/*-----------------------------------------------------------------------------
	Parameter types.
-----------------------------------------------------------------------------*/

// A parameter the script writes back: the raiser takes it by reference.
template <class T>
struct ZorOut;

namespace ZORVANTHA
{
	// Compile-time description of one row type: how the raiser takes it (Arg), how the layout
	// marks it (Flags) and which script type it has (Property). RaiseEvent and the layout macro
	// both read it, so a new parameter type is added here and in ToScriptValue, plus
	// FromScriptValue if scripts may write it back.
	template <class T>
	struct TEventParam
	{
		// Strings, vectors and rotators by reference; names, numbers and objects by value.
		using Arg = std::conditional_t<std::is_class_v<T> && !std::is_same_v<T, FName>, const T&, T>;
		// Zero marks a plain input. CopyOut tests this value at compile time and does nothing for
		// such a parameter.
		static constexpr DWORD Flags = 0;
		// The comparisons are exact, so a type that is not listed falls through to CPT_None. INT
		// and DWORD both map to CPT_Int, and pointers to any class map to CPT_ObjectReference; the
		// layout check in RaiseEvent therefore cannot tell a flag from an integer, or one object
		// class from another.
		static constexpr ECppProperty Property = std::is_pointer_v<T>			? CPT_ObjectReference
												 : std::is_same_v<T, FString>	? CPT_String
												 : std::is_same_v<T, FName>		? CPT_Name
												 : std::is_same_v<T, FVector>	? CPT_Vector
												 : std::is_same_v<T, FRotator>	? CPT_Rotator
												 : std::is_same_v<T, FLOAT>		? CPT_Float
												 : std::is_same_v<T, BYTE>		? CPT_Byte
												 : std::is_same_v<T, INT>		? CPT_Int
												 : std::is_same_v<T, DWORD>		? CPT_Int
																				: CPT_None;
		// Stops the build as soon as a row uses an unlisted type, instead of leaving the mismatch
		// to run time. It also keeps CPT_None free to serve as the end entry of the Types array in
		// RaiseEvent.
		static_assert(Property != CPT_None, "no script parameter type for this C++ type");
	};
	// Chosen when a row wraps its type in ZorOut. Property is inherited from the wrapped type, so
	// ZorOut<FVector> is still CPT_Vector, while Arg becomes a non-const reference. The caller
	// must pass a variable, and its value on entry is also written into the block, so the script
	// sees it before changing it.
	template <class T>
	struct TEventParam<ZorOut<T>> : TEventParam<T>
	{
		using Arg = T&;
		// Hides the zero inherited from the base. The flag is visible only through the row type
		// ZorOut<T>, not through the bare T, which is why CopyOut is given the row type.
		static constexpr DWORD Flags = CPF_OutParm;
	};
	// A parameter declared through this alias cannot have its T deduced by the compiler. Calls to
	// RaiseEvent must therefore spell out the row's types, as the raiser definition macro does.
	template <class T>
	using TEventArg = typename TEventParam<T>::Arg;

	// Wraps one argument as the value FScriptLayout::SetValue stores. The cast of an object
	// pointer to UObject* needs the complete class, so a source that defines raisers must include
	// the headers of the classes that are only declared at the top here.
	template <class T>
	FScriptValue ToScriptValue(const T& Value)
	{
		// Pointers of every class are brought to UObject* first, so one kind of object value
		// serves them all. A DWORD is passed as an INT with the same bits: 0xFFFFFFFF reaches the
		// script as -1, while flags of 0 and 1 are unchanged.
		if constexpr (std::is_pointer_v<T>)
			return FScriptValue(static_cast<UObject*>(Value));
		else if constexpr (std::is_same_v<T, DWORD>)
			return FScriptValue((INT)Value);
		else
			return FScriptValue(Value);
	}
	// The reverse of ToScriptValue, for out parameters only. It covers fewer types than a row may
	// hold: a ZorOut of a BYTE, DWORD, FName or object pointer stops the build until a branch is
	// added.
	template <class T>
	void FromScriptValue(const FScriptValue& Value, T& Out)
	{
		// Each branch reads the one member of the script value that belongs to T. That is sound
		// because RaiseEvent has already compared the declared type at this position with the
		// row's type. The last branch's assertion depends on T, so it fires only when an
		// unsupported type is really used.
		if constexpr (std::is_same_v<T, FVector>)
			Out = Value.Vector;
		else if constexpr (std::is_same_v<T, FRotator>)
			Out = Value.Rotator;
		else if constexpr (std::is_same_v<T, FString>)
			Out = Value.String;
		else if constexpr (std::is_same_v<T, FLOAT>)
			Out = Value.Float;
		else if constexpr (std::is_same_v<T, INT>)
			Out = Value.Int;
		else
			static_assert(sizeof(T) == 0, "no out parameter of this type");
	}

	// Runs for every parameter of a row after the script returns. T is the row type, which still
	// carries ZorOut, while TArg is deduced from the raiser's argument and may be const for
	// inputs.
	template <class T, class TArg>
	void CopyOut(const FScriptLayout& Layout, const void* Parms, INT Index, TArg& Arg)
	{
		// For an input the body is dropped at compile time, so FromScriptValue is never
		// instantiated for types it does not support or for const arguments. When the script
		// function declares too few parameters to reach this one, the caller's variable keeps its
		// value.
		if constexpr ((TEventParam<T>::Flags & CPF_OutParm) != 0)
			if (Index < Layout.Num())
				FromScriptValue(Layout.GetValue(Parms, Index), Arg);
	}

	// A parameter into the block, when the script function declares it.
	template <class T>
	void SetParam(const FScriptLayout& Layout, void* Parms, INT Index, const T& Value)
	{
		// The block has room only for what the script function declares. If a function declares
		// three of a row's five parameters, indexes 0 to 2 are stored and 3 and 4 are skipped.
		if (Index < Layout.Num())
			Layout.SetValue(Parms, Index, ToScriptValue<T>(Value));
	}

	// Fatal error: the script function Function takes parameters other than those its event
	// is raised with (its block would be read wrongly or past its end).
	[[noreturn]] ZORVANTHA_API void EventLayoutMismatch(UObject* Self, UFunction* Function);

	// Raises Event on Self: finds the script function (it must exist), fills a parameter
	// block in declaration order and calls it; out parameters come back. The function may
	// declare the leading parameters only (a script that ignores the rest).
	template <class... T>
	void RaiseEvent(UObject* Self, FName Event, TEventArg<T>... Args)
	{
		UFunction* Function = Self->FindFunctionChecked(Event);
		// This is the layout the script function itself was declared with, not the one made from
		// the row, so it has to be checked before any value is written by position.
		const FScriptLayout& Layout = Function->Layout;
		// The extra CPT_None keeps the array from having zero length when an event has no
		// parameters. The loop below does not reach it, because the count check comes first.
		static constexpr ECppProperty Types[sizeof...(T) + 1] = {TEventParam<T>::Property..., CPT_None};
		// Must stay ahead of the loop, since it is what keeps Types[i] inside the row's entries.
		// With a row of two types, a function declaring three parameters ends here, while one
		// declaring one or none goes on.
		if (Layout.Num() > (INT)sizeof...(T))
			EventLayoutMismatch(Self, Function);
		// Only the types are compared, position by position. Parameter names and out flags play no
		// part, so a script may name its parameters differently from the row.
		for (INT i = 0; i < Layout.Num(); i++)
			if (Layout[i].Type != Types[i])
				EventLayoutMismatch(Self, Function);
		// With no row types the count check has already proved that the function declares no
		// parameters either, so it can be called without a block.
		if constexpr (sizeof...(T) == 0)
			Self->ProcessEvent(Function, nullptr);
		else
		{
			// Built from the function's own layout, so its offsets are the ones the script reads.
			// It must outlive the call, because out parameters are read back from it afterwards.
			FScriptParmsBlock Block(Layout);
			// The comma fold runs strictly left to right, so Index++ gives the arguments 0, 1, 2
			// in row order. Stripping const and the reference turns const FString& into FString
			// and an out parameter's FVector& into FVector, the plain types ToScriptValue tests
			// for.
			INT Index = 0;
			(SetParam<std::remove_cvref_t<TEventArg<T>>>(Layout, Block.GetData(), Index++, Args), ...);
			// The script writes its out parameters into this same block, which is why copying back
			// waits until the call has returned.
			Self->ProcessEvent(Function, Block.GetData());
			// The first fold left Index at the number of row types, which is never below
			// Layout.Num(). Without this reset every CopyOut would fail its range test and no out
			// parameter would come back.
			Index = 0;
			(CopyOut<T>(Layout, Block.GetData(), Index++, Args), ...);
		}
	}

	// The layouts of the events above: each name not yet declared is declared with its
	// layout (the first class's wins where two classes' events share a name).
	void DeclareControllerEventLayouts();
	// The layout of Event as Class's raiser fills it: the row of Class or the nearest class
	// it derives from in the tables above, else the declared layout; null when there is none.
	ZORVANTHA_API const FScriptLayout* FindEventLayout(UClass* Class, FName Event);
}

/*-----------------------------------------------------------------------------
	Row expansion.
-----------------------------------------------------------------------------*/

#define ZOR_EV_PARENS ()
// Forces the preprocessor to scan the text again and again, since each scan lets the loop below
// advance by one pair. Three levels of three nest ZOR_EV_EXPAND1 27 deep, ample for the longest
// row here, Damaged with eight pairs. A row too long for the scans would leave unexpanded macro
// names in the code and fail to compile.
#define ZOR_EV_EXPAND(...) ZOR_EV_EXPAND3(ZOR_EV_EXPAND3(ZOR_EV_EXPAND3(__VA_ARGS__)))
#define ZOR_EV_EXPAND3(...) ZOR_EV_EXPAND2(ZOR_EV_EXPAND2(ZOR_EV_EXPAND2(__VA_ARGS__)))
#define ZOR_EV_EXPAND2(...) ZOR_EV_EXPAND1(ZOR_EV_EXPAND1(ZOR_EV_EXPAND1(__VA_ARGS__)))
// Returns its arguments unchanged; the rescan that comes with any macro call is all that is wanted
// from it.
#define ZOR_EV_EXPAND1(...) __VA_ARGS__
// Macro(Pair) for each (Type, Param) pair.
#define ZOR_EV_FOR_EACH(Macro, ...) __VA_OPT__(ZOR_EV_EXPAND(ZOR_EV_FOR_EACH_HELPER(Macro, __VA_ARGS__)))
// Writing Macro next to the parenthesised Pair forms a call: ZOR_EV_TYPE and (INT, Kind) become
// ZOR_EV_TYPE(INT, Kind). If pairs remain, a delayed call for the rest follows; __VA_OPT__ leaves
// it out after the last pair, which ends the loop.
#define ZOR_EV_FOR_EACH_HELPER(Macro, Pair, ...)                                                                      \
	Macro Pair __VA_OPT__(ZOR_EV_FOR_EACH_AGAIN ZOR_EV_PARENS(Macro, __VA_ARGS__))
// A macro is not expanded again inside its own expansion, so the helper cannot name itself. This
// one supplies the name later: its parentheses come from ZOR_EV_PARENS, so it becomes a call only
// on the next scan, when the helper may be expanded again.
#define ZOR_EV_FOR_EACH_AGAIN() ZOR_EV_FOR_EACH_HELPER
// The extra step lets the argument expand before it is split. Passed straight to
// ZOR_EV_DROP_FIRST_I, the unexpanded loop call would count as one argument and be dropped whole.
#define ZOR_EV_DROP_FIRST(...) ZOR_EV_DROP_FIRST_I(__VA_ARGS__)
// The generated lists start with a comma, so First is the empty text before it. From ", INT,
// FString" this leaves "INT, FString", and an empty list stays empty.
#define ZOR_EV_DROP_FIRST_I(First, ...) __VA_ARGS__

// Each entry brings its own leading comma, so the loop needs no special case for the first or last
// pair. The names are qualified because raisers are declared in classes outside the namespace.
#define ZOR_EV_ARG(Type, Param) , ZORVANTHA::TEventArg<Type> Param
// Keeps the type as the row spells it, ZorOut included, so RaiseEvent can still tell out
// parameters from inputs.
#define ZOR_EV_TYPE(Type, Param) , Type
#define ZOR_EV_NAME(Type, Param) , Param
// Yields one chained call per pair, so (INT, PkPts) adds a CPT_Int parameter named PkPts with
// flags 0. Order in the row becomes order in the layout, and renaming a parameter in a row also
// renames it for the layout.
#define ZOR_EV_LAYOUT(Type, Param)                                                                                     \
	.Add(FName(TEXT(#Param)), ZORVANTHA::TEventParam<Type>::Property, ZORVANTHA::TEventParam<Type>::Flags)

// The raiser's parameter list, the row's types, the call's arguments.
#define ZORVANTHA_EVENT_PARAMS(...) ZOR_EV_DROP_FIRST(ZOR_EV_FOR_EACH(ZOR_EV_ARG, __VA_ARGS__))
// For the client's NetRecv_PlayerMove this gives FVector, FRotator, FVector, DWORD, FLOAT. A row
// without pairs gives nothing, and the call becomes RaiseEvent<>.
#define ZORVANTHA_EVENT_TYPES(...) ZOR_EV_DROP_FIRST(ZOR_EV_FOR_EACH(ZOR_EV_TYPE, __VA_ARGS__))
// The leading comma is kept on purpose, because the list follows the event name in the call. With
// no pairs the comma is absent too, so the call stays well formed.
#define ZORVANTHA_EVENT_ARGS(...) ZOR_EV_FOR_EACH(ZOR_EV_NAME, __VA_ARGS__)
// The layout of a row: FScriptLayout() followed by this.
#define ZORVANTHA_EVENT_LAYOUT(...) ZOR_EV_FOR_EACH(ZOR_EV_LAYOUT, __VA_ARGS__)

// In a class body: the raiser's declaration. In one source: its definition.
#define ZORVANTHA_DECLARE_EVENT_RAISER(Name, ...) void event##Name(ZORVANTHA_EVENT_PARAMS(__VA_ARGS__));
// For OnUpdateHPGauge the body becomes RaiseEvent<INT>(this, ZORVANTHA_OnUpdateHPGauge, Kind). A
// new row therefore also needs a ZORVANTHA_ name constant visible where this is expanded, and
// Class must derive from UObject. Expand it in one source per class only, or the raiser is defined
// twice.
#define ZORVANTHA_DEFINE_EVENT_RAISER(Class, Name, ...)                                                                \
	void Class::event##Name(ZORVANTHA_EVENT_PARAMS(__VA_ARGS__))                                                       \
	{                                                                                                                  \
		ZORVANTHA::RaiseEvent<ZORVANTHA_EVENT_TYPES(__VA_ARGS__)>(this, ZORVANTHA_##Name ZORVANTHA_EVENT_ARGS(__VA_ARGS__)); \
	}
