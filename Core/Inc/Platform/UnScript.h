// Script parameters: typed values and the layout of a packed parameter block.
//
// An event raiser packs its parameters into a plain structure, in declaration
// order with natural alignment, and hands it to ProcessEvent. The layout of
// each event is declared once (appDeclareScriptEvent), so handlers and the
// event recorder can read and write the block by parameter.
#pragma once

#include "Platform/UnObjBase.h"
#include "Platform/UnMath.h"

#include <cstring>
#include <type_traits>

// Parameter types.
enum ECppProperty : BYTE
{
	CPT_None, // no value (an omitted optional argument)
	CPT_Byte,
	CPT_Int,
	CPT_Bool,
	CPT_Float,
	CPT_String,
	CPT_Name,
	CPT_ObjectReference,
	CPT_Vector,
	CPT_Rotator,
	// For natives only (no event block holds them): a script struct's bytes, and arrays of
	// floats, objects and strings.
	CPT_Struct,
	CPT_FloatArray,
	CPT_ObjectArray,
	CPT_StringArray,
	CPT_MAX
};

// Parameter flags.
enum EPropertyFlags : DWORD
{
	CPF_OptionalParm = 0x00000010,
	CPF_Parm = 0x00000080,
	CPF_OutParm = 0x00000100,
	CPF_ReturnParm = 0x00000400,
};

CORE_API const TCHAR* appCppPropertyName(ECppProperty Type);

// One typed value.
struct CORE_API FScriptValue
{
	ECppProperty Type = CPT_None;
	BYTE Byte = 0;
	INT Int = 0;
	UBOOL Bool = 0;
	FLOAT Float = 0.f;
	FString String;
	FName Name;
	UObject* Object = nullptr;
	FVector Vector;
	FRotator Rotator;
	TArray<BYTE> StructBytes;
	TArray<FLOAT> Floats;
	TArray<UObject*> Objects;
	TArray<FString> Strings;

	FScriptValue() = default;
	FScriptValue(BYTE V) : Type(CPT_Byte), Byte(V) {}
	FScriptValue(INT V) : Type(CPT_Int), Int(V) {}
	FScriptValue(FLOAT V) : Type(CPT_Float), Float(V) {}
	FScriptValue(const TCHAR* V) : Type(CPT_String), String(V) {}
	FScriptValue(const FString& V) : Type(CPT_String), String(V) {}
	FScriptValue(FName V) : Type(CPT_Name), Name(V) {}
	FScriptValue(EName V) : Type(CPT_Name), Name(V) {}
	FScriptValue(UObject* V) : Type(CPT_ObjectReference), Object(V) {}
	FScriptValue(const FVector& V) : Type(CPT_Vector), Vector(V) {}
	FScriptValue(const FRotator& V) : Type(CPT_Rotator), Rotator(V) {}
	// A script struct passed by value: its bytes (T must be trivially copyable).
	template <class T>
	static FScriptValue MakeStruct(const T& V)
	{
		static_assert(std::is_trivially_copyable_v<T>);
		FScriptValue R;
		R.Type = CPT_Struct;
		R.StructBytes.Add((INT)sizeof(T));
		std::memcpy(R.StructBytes.GetData(), &V, sizeof(T));
		return R;
	}
	static FScriptValue MakeFloatArray(const TArray<FLOAT>& V) { return MakeArray(CPT_FloatArray, &FScriptValue::Floats, V); }
	static FScriptValue MakeObjectArray(const TArray<UObject*>& V)
	{
		return MakeArray(CPT_ObjectArray, &FScriptValue::Objects, V);
	}
	static FScriptValue MakeStringArray(const TArray<FString>& V)
	{
		return MakeArray(CPT_StringArray, &FScriptValue::Strings, V);
	}
	static FScriptValue MakeBool(UBOOL V)
	{
		FScriptValue R;
		R.Type = CPT_Bool;
		R.Bool = V ? 1 : 0;
		return R;
	}
	// The zero value of a type.
	static FScriptValue MakeDefault(ECppProperty InType)
	{
		FScriptValue R;
		R.Type = InType;
		return R;
	}

	// The member that holds a value of this type; null for CPT_None.
	void* GetData();
	// Bytes and alignment of the type inside a packed block.
	static INT TypeSize(ECppProperty InType);
	static INT TypeAlign(ECppProperty InType);

	// Text as the logs show it: 5, 1.500000, True, "text", Name, Pkg.Object (None), (X=..,Y=..,Z=..).
	FString ToString() const;

	bool operator==(const FScriptValue& Other) const;
	bool operator!=(const FScriptValue& Other) const { return !(*this == Other); }

private:
	template <class T>
	static FScriptValue MakeArray(ECppProperty InType, TArray<T> FScriptValue::*Member, const TArray<T>& V)
	{
		FScriptValue R;
		R.Type = InType;
		R.*Member = V;
		return R;
	}
};

// One parameter of a layout.
struct FScriptParam
{
	FName Name;
	ECppProperty Type = CPT_None;
	DWORD PropertyFlags = 0;
	INT Offset = 0;

	UBOOL IsOut() const { return (PropertyFlags & (CPF_OutParm | CPF_ReturnParm)) != 0; }
};

// The parameters of a script function in order, with their offsets in the block.
class CORE_API FScriptLayout
{
public:
	FScriptLayout() = default;

	// Appends a parameter at the next suitably aligned offset (CPF_Parm is added).
	FScriptLayout& Add(FName InName, ECppProperty InType, DWORD InFlags = 0);
	FScriptLayout& Byte(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_Byte, InFlags); }
	FScriptLayout& Int(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_Int, InFlags); }
	FScriptLayout& Bool(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_Bool, InFlags); }
	FScriptLayout& Float(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_Float, InFlags); }
	FScriptLayout& Str(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_String, InFlags); }
	FScriptLayout& Name(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_Name, InFlags); }
	FScriptLayout& Object(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_ObjectReference, InFlags); }
	FScriptLayout& Vector(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_Vector, InFlags); }
	FScriptLayout& Rotator(FName InName, DWORD InFlags = 0) { return Add(InName, CPT_Rotator, InFlags); }

	INT Num() const { return Params.Num(); }
	const FScriptParam& operator[](INT i) const { return Params[i]; }
	const TArray<FScriptParam>& GetParams() const { return Params; }
	// Index of the named parameter, or INDEX_NONE.
	INT FindParam(FName InName) const;
	// Size of the block, padded to its alignment as the compiler pads the structure.
	INT Size() const;

	// A value out of (or into) a packed block.
	FScriptValue GetValue(const void* Parms, INT i) const;
	void SetValue(void* Parms, INT i, const FScriptValue& Value) const;

	// Block lifetime for blocks the stand-in makes itself: construct every
	// parameter (strings), copy all of them, copy back the out and return ones,
	// and destroy them.
	void InitBlock(void* Parms) const;
	void CopyBlock(void* Dest, const void* Src) const;
	void CopyOutParms(void* Dest, const void* Src) const;
	void DestroyBlock(void* Parms) const;

private:
	TArray<FScriptParam> Params;
	INT NextOffset = 0;
	INT MaxAlign = 1;
};

// A block of parameters laid out by a layout, owned by the stand-in.
class CORE_API FScriptParmsBlock
{
public:
	explicit FScriptParmsBlock(const FScriptLayout& InLayout);
	~FScriptParmsBlock();
	FScriptParmsBlock(const FScriptParmsBlock&) = delete;
	FScriptParmsBlock& operator=(const FScriptParmsBlock&) = delete;
	void* GetData() { return Data; }

private:
	const FScriptLayout& Layout;
	void* Data;
};

// A script delegate: a function name, bound to an object or to the caller.
struct FScriptDelegate
{
	UObject* Object = nullptr;
	FName FunctionName;
};

// The declared layouts of script events, by event name. A second declaration
// of a name replaces the first.
CORE_API void appDeclareScriptEvent(FName EventName, const FScriptLayout& Layout);
CORE_API const FScriptLayout* appFindScriptEvent(FName EventName);
