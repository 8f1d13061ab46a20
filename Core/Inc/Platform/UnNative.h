// Natives: C++ functions that scripts call, bound by number or by exported name.
//
// A native is declared in its class as DECLARE_FUNCTION(execName) and defined
// with IMPLEMENT_FUNCTION(UClassName, Index, execName), which exports
// "intUClassNameexecName" and registers it under that text (and, unless the index
// is -1, under its number). The native reads its arguments from the frame with
// the P_GET_ macros in declaration order, ends them with P_FINISH and writes its
// result through Result. appCallNative calls a native by name with typed
// arguments, as a script call would.
#pragma once

#include "Platform/UnClass.h"

#define RESULT_DECL [[maybe_unused]] void* const Result
typedef void (UObject::*Native)(FFrame& TheStack, RESULT_DECL);
#define DECLARE_FUNCTION(func) void func(FFrame& Stack, RESULT_DECL)

// Natives by number; null where none is registered.
enum
{
	EX_MaxNatives = 4096
};
CORE_API extern Native GNatives[EX_MaxNatives];
// The last number registered twice or out of range (INDEX_NONE: none); StaticInit
// stops on it.
CORE_API extern INT GNativeDuplicate;

// Registers Func under number iNative; -1 leaves it to the binding by name.
CORE_API BYTE GRegisterNative(INT iNative, const Native& Func);
// Registers Func under its exported name ("intUObjectexecFoo").
CORE_API BYTE GRegisterNativeName(const TCHAR* ExportName, const Native& Func);
// The native of an exported name, or null.
CORE_API Native appFindNative(const TCHAR* ExportName);

#define IMPLEMENT_FUNCTION(cls, num, func)                                                                             \
	extern "C" DLL_EXPORT Native int##cls##func;                                                                       \
	Native int##cls##func = (Native)&cls::func;                                                                        \
	static BYTE cls##func##Temp =                                                                                      \
		GRegisterNativeName(TEXT("int" #cls #func), int##cls##func) + GRegisterNative(num, int##cls##func);

// The stack frame of a native call: the object, and the arguments in order.
// An argument of the wrong type, a missing argument that is not optional, or
// arguments left at P_FINISH are errors.
class CORE_API FFrame : public FOutputDevice
{
public:
	FFrame(UObject* InObject, const TCHAR* InNativeName, TArray<FScriptValue>& InArgs);

	UObject* Object;
	UStruct* Node = nullptr;
	const TCHAR* NativeName;

	// The next argument, of Type. A reference argument passed as CPT_None (a
	// placeholder) is made a zero value of Type, to be read back after the call.
	FScriptValue& NextArg(ECppProperty Type, UBOOL bRef = 0);
	// The next argument, or null when it was omitted (absent or CPT_None).
	FScriptValue* NextOptionalArg(ECppProperty Type);
	// The next object argument, checked against Class (null passes).
	UObject*& NextObjectArg(UClass* Class, UBOOL bRef = 0);
	UObject* NextOptionalObjectArg(UClass* Class, UObject* Default);
	// The next argument, an array of objects passed by reference, each entry checked against
	// Class (None passes).
	TArray<UObject*>& NextObjectArrayArg(UClass* Class);
	// The next argument, a struct of Size bytes, copied to Dest.
	void ReadStruct(void* Dest, INT Size);
	void Finish();
	INT ArgsRead() const { return NextIndex; }

	// Script warnings: "<Object> (<Native>) : <text>" to GLog.
	void Serialize(const TCHAR* V, EName Event) override;

private:
	[[noreturn]] void ArgError(const TCHAR* What, INT ArgIndex, ECppProperty Expected) const;
	TArray<FScriptValue>& Args;
	INT NextIndex = 0;
};

#define P_GET_BYTE(var) BYTE var = Stack.NextArg(CPT_Byte).Byte;
#define P_GET_BYTE_OPTX(var, def)                                                                                      \
	BYTE var;                                                                                                          \
	{                                                                                                                  \
		FScriptValue* P_ = Stack.NextOptionalArg(CPT_Byte);                                                            \
		var = P_ ? P_->Byte : (BYTE)(def);                                                                             \
	}
#define P_GET_BYTE_REF(var) BYTE* var = &Stack.NextArg(CPT_Byte, 1).Byte;
#define P_GET_INT(var) INT var = Stack.NextArg(CPT_Int).Int;
#define P_GET_INT_OPTX(var, def)                                                                                       \
	INT var;                                                                                                           \
	{                                                                                                                  \
		FScriptValue* P_ = Stack.NextOptionalArg(CPT_Int);                                                             \
		var = P_ ? P_->Int : (INT)(def);                                                                               \
	}
#define P_GET_INT_REF(var) INT* var = &Stack.NextArg(CPT_Int, 1).Int;
#define P_GET_UBOOL(var) UBOOL var = Stack.NextArg(CPT_Bool).Bool;
#define P_GET_UBOOL_OPTX(var, def)                                                                                     \
	UBOOL var;                                                                                                         \
	{                                                                                                                  \
		FScriptValue* P_ = Stack.NextOptionalArg(CPT_Bool);                                                            \
		var = P_ ? P_->Bool : (UBOOL)(def);                                                                            \
	}
#define P_GET_UBOOL_REF(var) UBOOL* var = &Stack.NextArg(CPT_Bool, 1).Bool;
#define P_GET_FLOAT(var) FLOAT var = Stack.NextArg(CPT_Float).Float;
#define P_GET_FLOAT_OPTX(var, def)                                                                                     \
	FLOAT var;                                                                                                         \
	{                                                                                                                  \
		FScriptValue* P_ = Stack.NextOptionalArg(CPT_Float);                                                           \
		var = P_ ? P_->Float : (FLOAT)(def);                                                                           \
	}
#define P_GET_FLOAT_REF(var) FLOAT* var = &Stack.NextArg(CPT_Float, 1).Float;
#define P_GET_STR(var) FString var = Stack.NextArg(CPT_String).String;
#define P_GET_STR_OPTX(var, def)                                                                                       \
	FString var;                                                                                                       \
	{                                                                                                                  \
		FScriptValue* P_ = Stack.NextOptionalArg(CPT_String);                                                          \
		var = P_ ? P_->String : FString(def);                                                                          \
	}
#define P_GET_STR_REF(var) FString* var = &Stack.NextArg(CPT_String, 1).String;
#define P_GET_NAME(var) FName var = Stack.NextArg(CPT_Name).Name;
#define P_GET_NAME_OPTX(var, def)                                                                                      \
	FName var;                                                                                                         \
	{                                                                                                                  \
		FScriptValue* P_ = Stack.NextOptionalArg(CPT_Name);                                                            \
		var = P_ ? P_->Name : FName(def);                                                                              \
	}
#define P_GET_NAME_REF(var) FName* var = &Stack.NextArg(CPT_Name, 1).Name;
#define P_GET_VECTOR(var) FVector var = Stack.NextArg(CPT_Vector).Vector;
#define P_GET_VECTOR_OPTX(var, def)                                                                                    \
	FVector var;                                                                                                       \
	{                                                                                                                  \
		FScriptValue* P_ = Stack.NextOptionalArg(CPT_Vector);                                                          \
		var = P_ ? P_->Vector : (FVector)(def);                                                                        \
	}
#define P_GET_VECTOR_REF(var) FVector* var = &Stack.NextArg(CPT_Vector, 1).Vector;
#define P_GET_ROTATOR(var) FRotator var = Stack.NextArg(CPT_Rotator).Rotator;
#define P_GET_ROTATOR_OPTX(var, def)                                                                                   \
	FRotator var;                                                                                                      \
	{                                                                                                                  \
		FScriptValue* P_ = Stack.NextOptionalArg(CPT_Rotator);                                                         \
		var = P_ ? P_->Rotator : (FRotator)(def);                                                                      \
	}
#define P_GET_ROTATOR_REF(var) FRotator* var = &Stack.NextArg(CPT_Rotator, 1).Rotator;
#define P_GET_OBJECT(cls, var) cls* var = (cls*)Stack.NextObjectArg(cls::StaticClass());
#define P_GET_OBJECT_OPTX(cls, var, def) cls* var = (cls*)Stack.NextOptionalObjectArg(cls::StaticClass(), (def));
#define P_GET_OBJECT_REF(cls, var) cls** var = (cls**)&Stack.NextObjectArg(cls::StaticClass(), 1);
// A script struct by value, as its C++ type (the argument must hold exactly its bytes).
#define P_GET_STRUCT(type, var)                                                                                        \
	type var;                                                                                                          \
	Stack.ReadStruct(&var, (INT)sizeof(type));
#define P_GET_FLOATARRAY_REF(var) TArray<FLOAT>* var = &Stack.NextArg(CPT_FloatArray, 1).Floats;
// An out array of objects, each entry checked against cls (None passes); and an out array of strings.
#define P_GET_OBJECTARRAY_REF(cls, var) TArray<UObject*>* var = &Stack.NextObjectArrayArg(cls::StaticClass());
#define P_GET_STRARRAY_REF(var) TArray<FString>* var = &Stack.NextArg(CPT_StringArray, 1).Strings;
#define P_FINISH Stack.Finish();

// What a native call gave back: its result and every argument after the call
// (reference arguments hold what the native wrote).
struct FNativeCallResult
{
	FScriptValue Result;
	TArray<FScriptValue> Args;
};

// Calls the native NativeName ("execFoo", or "Foo") of Object's class or a super
// class with Args; ResultType is the type of its result (CPT_None: none). An
// unknown native or a bad argument is an error.
CORE_API FNativeCallResult appCallNative(
	UObject* Object, const TCHAR* NativeName, const TArray<FScriptValue>& Args, ECppProperty ResultType = CPT_None);
