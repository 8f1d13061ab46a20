// Natives: the tables by number and by exported name, the frame stand-in and
// calls by name.
#include "Platform/UnNative.h"

#include <string>
#include <unordered_map>

// Both variables have constant initial values, set before any initializer runs, so natives
// registered by other initializers are not wiped.
Native GNatives[EX_MaxNatives] = {};
INT GNativeDuplicate = INDEX_NONE;

BYTE GRegisterNative(INT iNative, const Native& Func)
{
	if (iNative != INDEX_NONE)
	{
		// The first native keeps its number. A clash or a number out of range is only noted in
		// GNativeDuplicate, which holds the latest such number.
		if (iNative < 0 || iNative >= EX_MaxNatives || GNatives[iNative])
			GNativeDuplicate = iNative;
		else
			GNatives[iNative] = Func;
	}
	return 0;
}

// Filled while libraries load, before main: built on first use.
static std::unordered_map<std::u16string, Native>& NativeNames()
{
	static std::unordered_map<std::u16string, Native> Names;
	return Names;
}

BYTE GRegisterNativeName(const TCHAR* ExportName, const Native& Func)
{
	// emplace leaves an existing entry alone, so the first function registered under a name stays.
	// ExportName must not be null.
	NativeNames().emplace(std::u16string(ExportName), Func);
	return 0;
}

Native appFindNative(const TCHAR* ExportName)
{
	auto It = NativeNames().find(std::u16string(ExportName ? ExportName : TEXT("")));
	return It != NativeNames().end() ? It->second : nullptr;
}

/*-----------------------------------------------------------------------------
	FFrame.
-----------------------------------------------------------------------------*/

FFrame::FFrame(UObject* InObject, const TCHAR* InNativeName, TArray<FScriptValue>& InArgs)
	: Object(InObject), NativeName(InNativeName), Args(InArgs)
{
}

void FFrame::ArgError(const TCHAR* What, INT ArgIndex, ECppProperty Expected) const
{
	appThrowf(TEXT("%s: argument %i %s (expected %s)"), NativeName, ArgIndex + 1, What, appCppPropertyName(Expected));
}

// Reads the next argument, which must have exactly the expected type, and returns a reference into
// Args, so a native can write to it.
FScriptValue& FFrame::NextArg(ECppProperty Type, UBOOL bRef)
{
	// Advanced before any check, so afterwards NextIndex is the one-based number of the argument
	// just read. The callers' error messages rely on this.
	const INT ArgIndex = NextIndex++;
	if (ArgIndex >= Args.Num())
		ArgError(TEXT("is missing"), ArgIndex, Type);
	FScriptValue& Arg = Args(ArgIndex);
	// An empty by-reference argument becomes a default value of its type for the native to fill.
	// Its slot must still exist: past the end of Args it counts as missing.
	if (Arg.Type == CPT_None && bRef)
		Arg = FScriptValue::MakeDefault(Type);
	if (Arg.Type == CPT_None)
		ArgError(TEXT("is missing"), ArgIndex, Type);
	if (Arg.Type != Type)
		ArgError(TEXT("has the wrong type"), ArgIndex, Type);
	return Arg;
}

FScriptValue* FFrame::NextOptionalArg(ECppProperty Type)
{
	const INT ArgIndex = NextIndex++;
	// An empty argument still uses up its position, so the ones after it stay aligned.
	if (ArgIndex >= Args.Num() || Args(ArgIndex).Type == CPT_None)
		return nullptr;
	FScriptValue& Arg = Args(ArgIndex);
	if (Arg.Type != Type)
		ArgError(TEXT("has the wrong type"), ArgIndex, Type);
	return &Arg;
}

static void CheckObjectArg(const FFrame& Stack, INT ArgIndex, UObject* Object, UClass* Class)
{
	// Null passes for any class.
	if (Object && !Object->IsA(Class))
		appThrowf(TEXT("%s: argument %i is %s, not a %s"), Stack.NativeName, ArgIndex + 1, Object->GetFullName(),
			Class->GetName());
}

UObject*& FFrame::NextObjectArg(UClass* Class, UBOOL bRef)
{
	FScriptValue& Arg = NextArg(CPT_ObjectReference, bRef);
	CheckObjectArg(*this, NextIndex - 1, Arg.Object, Class);
	return Arg.Object;
}

UObject* FFrame::NextOptionalObjectArg(UClass* Class, UObject* Default)
{
	FScriptValue* Arg = NextOptionalArg(CPT_ObjectReference);
	// Only an omitted argument takes the default; a null object that was passed is returned as
	// null.
	if (!Arg)
		return Default;
	CheckObjectArg(*this, NextIndex - 1, Arg->Object, Class);
	return Arg->Object;
}

TArray<UObject*>& FFrame::NextObjectArrayArg(UClass* Class)
{
	FScriptValue& Arg = NextArg(CPT_ObjectArray, 1);
	// Each entry is checked, but an error names the position of the array, not of the entry.
	for (UObject* Entry : Arg.Objects)
		CheckObjectArg(*this, NextIndex - 1, Entry, Class);
	return Arg.Objects;
}

void FFrame::ReadStruct(void* Dest, INT Size)
{
	FScriptValue& Arg = NextArg(CPT_Struct);
	// The sizes must match exactly, because the copy below moves Size raw bytes without looking at
	// fields.
	if (Arg.StructBytes.Num() != Size)
		appThrowf(TEXT("%s: argument %i is a struct of %i bytes, not %i"), NativeName, NextIndex, Arg.StructBytes.Num(),
			Size);
	std::memcpy(Dest, Arg.StructBytes.GetData(), (size_t)Size);
}

void FFrame::Finish()
{
	// Empty arguments at the end may stay unread: with 5 given and 3 read, the call passes if the
	// 4th and 5th are empty.
	for (INT i = NextIndex; i < Args.Num(); i++)
		if (Args(i).Type != CPT_None)
			appThrowf(TEXT("%s: %i arguments given, %i read"), NativeName, Args.Num(), NextIndex);
}

void FFrame::Serialize(const TCHAR* V, EName Event)
{
	(void)Event;
	GLog->Logf(NAME_ScriptWarning, TEXT("%s (%s) : %s"), Object ? Object->GetFullName() : TEXT("None"), NativeName, V);
}

/*-----------------------------------------------------------------------------
	Calls by name.
-----------------------------------------------------------------------------*/

FNativeCallResult appCallNative(
	UObject* Object, const TCHAR* NativeName, const TArray<FScriptValue>& Args, ECppProperty ResultType)
{
	guard(appCallNative);
	check(Object && NativeName);
	// "Sleep" and "execSleep" both end up as "execSleep".
	FString ExecName =
		appStrncmp(NativeName, TEXT("exec"), 4) == 0 ? FString(NativeName) : FString(TEXT("exec")) + NativeName;
	Native Func = nullptr;
	// Goes from the object's class up through its parents, so the most derived native wins. For
	// class AActor the name looked up is "intAActorexecSleep".
	for (UClass* Class = Object->GetClass(); Class && !Func; Class = Class->GetSuperClass())
		Func = appFindNative(*(FString(TEXT("int")) + Class->GetNameCPP() + ExecName));
	if (!Func)
		appThrowf(TEXT("No native %s in %s"), *ExecName, Object->GetClass()->GetName());

	FNativeCallResult Call;
	// The native works on this copy, so the caller's array stays as it was and changed arguments
	// come back in the result.
	Call.Args = Args;
	Call.Result = FScriptValue::MakeDefault(ResultType);
	FFrame Stack(Object, *ExecName, Call.Args);
	(Object->*Func)(Stack, Call.Result.GetData());
	return Call;
	unguard;
}
