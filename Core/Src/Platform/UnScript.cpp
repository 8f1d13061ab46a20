// Script parameters and layouts, the declared event layouts, and the calls of
// script functions: FindFunction, ProcessEvent and ProcessDelegate.
#include "Platform/UnClass.h"

#include <new>

/*-----------------------------------------------------------------------------
	Values.
-----------------------------------------------------------------------------*/

namespace
{
	// "(a,b,c)" of an array's entries.
	template <class T, class TText>
	FString JoinEntries(const TArray<T>& Entries, TText Text)
	{
		// The comma goes before each entry but the first, so an empty array gives "()".
		FString Joined(TEXT("("));
		for (INT i = 0; i < Entries.Num(); i++)
			Joined += (i ? FString(TEXT(",")) : FString()) + Text(Entries[i]);
		return Joined + TEXT(")");
	}

	// Compares in order and stops at the first difference. The caller supplies Equal, because
	// strings need a text comparison.
	template <class T, class TEqual>
	bool SameEntries(const TArray<T>& A, const TArray<T>& B, TEqual Equal)
	{
		if (A.Num() != B.Num())
			return false;
		for (INT i = 0; i < A.Num(); i++)
			if (!Equal(A[i], B[i]))
				return false;
		return true;
	}
}

const TCHAR* appCppPropertyName(ECppProperty Type)
{
	// Indexed by the enum value, so the names must stay in the order of ECppProperty.
	static const TCHAR* const Names[CPT_MAX] = {TEXT("None"), TEXT("Byte"), TEXT("Int"), TEXT("Bool"), TEXT("Float"),
		TEXT("String"), TEXT("Name"), TEXT("Object"), TEXT("Vector"), TEXT("Rotator"), TEXT("Struct"), TEXT("FloatArray"),
		TEXT("ObjectArray"), TEXT("StringArray")};
	return Type < CPT_MAX ? Names[Type] : TEXT("Invalid");
}

// Gives the address of the member that Type selects, or null for a type without one. GetValue and
// SetValue copy plain types through it.
void* FScriptValue::GetData()
{
	switch (Type)
	{
	case CPT_Byte:
		return &Byte;
	case CPT_Int:
		return &Int;
	case CPT_Bool:
		return &Bool;
	case CPT_Float:
		return &Float;
	case CPT_String:
		return &String;
	case CPT_Name:
		return &Name;
	case CPT_ObjectReference:
		return &Object;
	case CPT_Vector:
		return &Vector;
	case CPT_Rotator:
		return &Rotator;
	case CPT_Struct:
		return &StructBytes;
	case CPT_FloatArray:
		return &Floats;
	case CPT_ObjectArray:
		return &Objects;
	case CPT_StringArray:
		return &Strings;
	default:
		return nullptr;
	}
}

// Size of a value inside a parameter block. Structs and arrays give 0, and FScriptLayout::Add
// refuses them.
INT FScriptValue::TypeSize(ECppProperty InType)
{
	switch (InType)
	{
	case CPT_Byte:
		return (INT)sizeof(BYTE);
	case CPT_Int:
		return (INT)sizeof(INT);
	case CPT_Bool:
		return (INT)sizeof(UBOOL);
	case CPT_Float:
		return (INT)sizeof(FLOAT);
	case CPT_String:
		return (INT)sizeof(FString);
	case CPT_Name:
		return (INT)sizeof(FName);
	case CPT_ObjectReference:
		return (INT)sizeof(UObject*);
	case CPT_Vector:
		return (INT)sizeof(FVector);
	case CPT_Rotator:
		return (INT)sizeof(FRotator);
	default:
		return 0;
	}
}

// The fallback is 1 and not 0 because Add divides by the alignment.
INT FScriptValue::TypeAlign(ECppProperty InType)
{
	switch (InType)
	{
	case CPT_Byte:
		return (INT)alignof(BYTE);
	case CPT_Int:
		return (INT)alignof(INT);
	case CPT_Bool:
		return (INT)alignof(UBOOL);
	case CPT_Float:
		return (INT)alignof(FLOAT);
	case CPT_String:
		return (INT)alignof(FString);
	case CPT_Name:
		return (INT)alignof(FName);
	case CPT_ObjectReference:
		return (INT)alignof(UObject*);
	case CPT_Vector:
		return (INT)alignof(FVector);
	case CPT_Rotator:
		return (INT)alignof(FRotator);
	default:
		return 1;
	}
}

// Text for logs and recorded events. Strings are put in quotes, so an empty one still shows, and a
// null object reads None.
FString FScriptValue::ToString() const
{
	switch (Type)
	{
	case CPT_Byte:
		return FString::Printf(TEXT("%i"), (INT)Byte);
	case CPT_Int:
		return FString::Printf(TEXT("%i"), Int);
	case CPT_Bool:
		return FString(Bool ? TEXT("True") : TEXT("False"));
	case CPT_Float:
		return FString::Printf(TEXT("%f"), (DOUBLE)Float);
	case CPT_String:
		return FString(TEXT("\"")) + String + TEXT("\"");
	case CPT_Name:
		return FString(*Name);
	case CPT_ObjectReference:
		return FString(Object ? Object->GetPathName() : TEXT("None"));
	case CPT_Vector:
		return FString::Printf(TEXT("(X=%f,Y=%f,Z=%f)"), (DOUBLE)Vector.X, (DOUBLE)Vector.Y, (DOUBLE)Vector.Z);
	case CPT_Rotator:
		return FString::Printf(TEXT("(Pitch=%i,Yaw=%i,Roll=%i)"), Rotator.Pitch, Rotator.Yaw, Rotator.Roll);
	case CPT_Struct:
		return FString::Printf(TEXT("(%i bytes)"), StructBytes.Num());
	case CPT_FloatArray:
		return JoinEntries(Floats, [](FLOAT V) { return FString::Printf(TEXT("%f"), (DOUBLE)V); });
	case CPT_ObjectArray:
		return JoinEntries(Objects, [](UObject* V) { return FString(V ? V->GetPathName() : TEXT("None")); });
	case CPT_StringArray:
		return JoinEntries(Strings, [](const FString& V) { return FString(TEXT("\"")) + V + TEXT("\""); });
	default:
		return FString();
	}
}

// Values of different types are unequal even if their numbers agree: Byte 1 is not Int 1.
bool FScriptValue::operator==(const FScriptValue& Other) const
{
	if (Type != Other.Type)
		return false;
	switch (Type)
	{
	case CPT_Byte:
		return Byte == Other.Byte;
	case CPT_Int:
		return Int == Other.Int;
	case CPT_Bool:
		// Compares truth and not bits, so 1 and 4 are both true and equal.
		return (Bool != 0) == (Other.Bool != 0);
	case CPT_Float:
		return Float == Other.Float;
	case CPT_String:
		return appStrcmp(*String, *Other.String) == 0;
	case CPT_Name:
		return Name == Other.Name;
	case CPT_ObjectReference:
		return Object == Other.Object;
	case CPT_Vector:
		return Vector == Other.Vector;
	case CPT_Rotator:
		return Rotator == Other.Rotator;
	case CPT_Struct:
		// The lengths are compared first, which keeps memcmp within both buffers.
		return StructBytes.Num() == Other.StructBytes.Num()
			&& std::memcmp(StructBytes.GetData(), Other.StructBytes.GetData(), (size_t)StructBytes.Num()) == 0;
	case CPT_FloatArray:
		return SameEntries(Floats, Other.Floats, [](FLOAT A, FLOAT B) { return A == B; });
	case CPT_ObjectArray:
		return SameEntries(Objects, Other.Objects, [](UObject* A, UObject* B) { return A == B; });
	case CPT_StringArray:
		return SameEntries(
			Strings, Other.Strings, [](const FString& A, const FString& B) { return appStrcmp(*A, *B) == 0; });
	// Reached when both values have the same type and that type holds no data.
	default:
		return true;
	}
}

/*-----------------------------------------------------------------------------
	Layouts.
-----------------------------------------------------------------------------*/

FScriptLayout& FScriptLayout::Add(FName InName, ECppProperty InType, DWORD InFlags)
{
	// Only types with a fixed size and alignment can be placed in a block.
	check(InType > CPT_None && InType < CPT_Struct);
	const INT Align = FScriptValue::TypeAlign(InType);
	FScriptParam& Param = Params(Params.Add());
	Param.Name = InName;
	Param.Type = InType;
	Param.PropertyFlags = InFlags | CPF_Parm;
	// Rounds up to the next multiple of the alignment. A Byte at 0 leaves NextOffset at 1, so an
	// Int after it goes to (1 + 3) / 4 * 4 = 4 and NextOffset becomes 8.
	Param.Offset = (NextOffset + Align - 1) / Align * Align;
	NextOffset = Param.Offset + FScriptValue::TypeSize(InType);
	MaxAlign = Max(MaxAlign, Align);
	return *this;
}

INT FScriptLayout::FindParam(FName InName) const
{
	for (INT i = 0; i < Params.Num(); i++)
		if (Params(i).Name == InName)
			return i;
	return INDEX_NONE;
}

INT FScriptLayout::Size() const
{
	// The end is padded to the strictest alignment, as in a C++ struct: Byte, Int, Byte ends at 9
	// and gives a size of 12.
	return (NextOffset + MaxAlign - 1) / MaxAlign * MaxAlign;
}

namespace
{
	// Views the bytes at the parameter's offset as a T. The caller must pick the T that belongs to
	// P.Type, as nothing is checked here.
	template <class T>
	T& At(void* Parms, const FScriptParam& P)
	{
		return *(T*)((BYTE*)Parms + P.Offset);
	}
	template <class T>
	const T& At(const void* Parms, const FScriptParam& P)
	{
		return *(const T*)((const BYTE*)Parms + P.Offset);
	}

	void CopyParam(void* Dest, const void* Src, const FScriptParam& P)
	{
		// A string owns its text, so it is assigned. A byte copy would leave two strings owning
		// one buffer. Dest must therefore already hold a constructed FString.
		if (P.Type == CPT_String)
			At<FString>(Dest, P) = At<FString>(Src, P);
		else
			std::memcpy((BYTE*)Dest + P.Offset, (const BYTE*)Src + P.Offset, (size_t)FScriptValue::TypeSize(P.Type));
	}
}

// Copies the parameter out, so the result stays valid after the block is destroyed.
FScriptValue FScriptLayout::GetValue(const void* Parms, INT i) const
{
	const FScriptParam& P = Params(i);
	FScriptValue Value = FScriptValue::MakeDefault(P.Type);
	switch (P.Type)
	{
	case CPT_String:
		Value.String = At<FString>(Parms, P);
		break;
	case CPT_Bool:
		Value.Bool = At<UBOOL>(Parms, P);
		break;
	default:
		std::memcpy(Value.GetData(), (const BYTE*)Parms + P.Offset, (size_t)FScriptValue::TypeSize(P.Type));
		break;
	}
	return Value;
}

void FScriptLayout::SetValue(void* Parms, INT i, const FScriptValue& Value) const
{
	const FScriptParam& P = Params(i);
	// The copy below uses the size of the parameter's type, so a value of another type would be
	// misread. Nothing is converted.
	if (Value.Type != P.Type)
		appThrowf(
			TEXT("Parameter %s is %s, not %s"), *P.Name, appCppPropertyName(P.Type), appCppPropertyName(Value.Type));
	// GetData isn't const, so it is called on a copy.
	FScriptValue Copy = Value;
	if (P.Type == CPT_String)
		At<FString>(Parms, P) = Value.String;
	else
		std::memcpy((BYTE*)Parms + P.Offset, Copy.GetData(), (size_t)FScriptValue::TypeSize(P.Type));
}

// Turns raw memory into a valid block. Run it once per block, before any copy into it, and pair it
// with DestroyBlock: a second run would overwrite live strings without freeing them.
void FScriptLayout::InitBlock(void* Parms) const
{
	// Clears the padding too, and gives numbers, bools and object pointers a zero start.
	std::memset(Parms, 0, (size_t)Size());
	for (const FScriptParam& P : Params)
		if (P.Type == CPT_String)
			::new ((BYTE*)Parms + P.Offset) FString();
		else if (P.Type == CPT_Name)
			::new ((BYTE*)Parms + P.Offset) FName();
}

void FScriptLayout::CopyBlock(void* Dest, const void* Src) const
{
	for (const FScriptParam& P : Params)
		CopyParam(Dest, Src, P);
}

// Copies just the parameters whose IsOut holds. ProcessEvent uses it to hand results back and
// leave the caller's inputs as they were.
void FScriptLayout::CopyOutParms(void* Dest, const void* Src) const
{
	for (const FScriptParam& P : Params)
		if (P.IsOut())
			CopyParam(Dest, Src, P);
}

// Strings are the one type here whose destructor is run. The memory itself stays with the caller.
void FScriptLayout::DestroyBlock(void* Parms) const
{
	for (const FScriptParam& P : Params)
		if (P.Type == CPT_String)
			At<FString>(Parms, P).~FString();
}

// Allocates at least one byte, even for an empty layout, and constructs the parameters in it.
FScriptParmsBlock::FScriptParmsBlock(const FScriptLayout& InLayout)
	: Layout(InLayout), Data(::operator new((size_t)Max(InLayout.Size(), 1), std::align_val_t(16)))
{
	Layout.InitBlock(Data);
}

FScriptParmsBlock::~FScriptParmsBlock()
{
	// The strings must be destroyed while their memory still exists. The delete below names the
	// same alignment as the new.
	Layout.DestroyBlock(Data);
	::operator delete(Data, std::align_val_t(16));
}

/*-----------------------------------------------------------------------------
	Declared event layouts.
-----------------------------------------------------------------------------*/

static TMap<FName, FScriptLayout>& DeclaredEvents()
{
	// Built on the first call, so events can be declared from static initialisers in other source
	// files whatever their order.
	static TMap<FName, FScriptLayout> Events;
	return Events;
}

void appDeclareScriptEvent(FName EventName, const FScriptLayout& Layout)
{
	check(EventName != NAME_None);
	DeclaredEvents().Set(EventName, Layout);
}

// Returns null for an event that was never declared.
const FScriptLayout* appFindScriptEvent(FName EventName)
{
	return DeclaredEvents().Find(EventName);
}

/*-----------------------------------------------------------------------------
	Calling script functions.
-----------------------------------------------------------------------------*/

UFunction* UObject::FindFunction(FName InName, UBOOL Global) const
{
	(void)Global;
	// Searches from the object's own class upwards, so a function in a derived class hides one of
	// the same name in its parents.
	for (UClass* TempClass = Class; TempClass; TempClass = TempClass->GetSuperClass())
		if (UFunction* Function = TempClass->FindLocalFunction(InName))
			return Function;
	return nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName, UBOOL Global) const
{
	UFunction* Function = FindFunction(InName, Global);
	if (!Function)
		appErrorf(TEXT("Failed to find function %s in %s"), *InName, GetFullName());
	return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms, void* Result)
{
	// Taken before the guarded block so that unguardf can still name the function when an error
	// passes through.
	const FName FunctionName = Function ? Function->GetFName() : FName(NAME_None);
	guard(UObject::ProcessEvent);
	(void)Result;
	check(Function);
	// A function without a handler does nothing, and the caller's block is left untouched.
	if (!Function->Handler)
		return;
	// The handler works on a frame of its own, as a script would; only the out
	// and return parameters come back to the caller's block.
	const FScriptLayout Layout = Function->Layout;
	// Frame, Layout and Handler are local, so copying the results back doesn't rely on Function
	// still being there after the call.
	FScriptParmsBlock Frame(Layout);
	// With null Parms the handler sees default values and its out values are dropped.
	if (Parms)
		Layout.CopyBlock(Frame.GetData(), Parms);
	FScriptHandler Handler = Function->Handler;
	Handler(this, Function, Frame.GetData());
	if (Parms)
		Layout.CopyOutParms(Parms, Frame.GetData());
	unguardf((TEXT("(%s)"), *FunctionName));
}

// Calls the function bound to the delegate on the delegate's object. When none is bound, the
// function named DelegateName runs on this object.
void UObject::ProcessDelegate(FName DelegateName, FScriptDelegate* Delegate, void* Parms, void* Result)
{
	guard(UObject::ProcessDelegate);
	// A binding to a destroyed object is cleared for good, so this call and later ones take the
	// default path.
	if (Delegate && Delegate->Object && (Delegate->Object->GetFlags() & RF_Destroyed))
	{
		Delegate->Object = nullptr;
		Delegate->FunctionName = NAME_None;
	}
	if (Delegate && Delegate->Object)
		Delegate->Object->ProcessEvent(Delegate->Object->FindFunctionChecked(Delegate->FunctionName), Parms, Result);
	else
		ProcessEvent(FindFunctionChecked(DelegateName), Parms, Result);
	unguard;
}
