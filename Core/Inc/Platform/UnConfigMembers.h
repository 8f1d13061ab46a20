// Config members: the members of a config class that its config file sets.
//
// A class lists them in its static constructor (UClass::AddConfigMember). When an object
// of a config class is made, each member is read from the section of the class that
// declares it ("Package.Class"), then from the section of every class below that one down
// to the object's own, so a subclass's section overrides its base's values:
//
//	[Zorvantha.ZorvanthaEngine]
//	MaxEffectProjectors=8
//	[Zorvantha.ModelCache]
//	Model=(Name="Orc",Class="Monsters.Orc",Height=80,Skins=("Orc.Skin0","Orc.Skin1"))
//	Model=(Name="Elf",Class="Monsters.Elf")
//
// Scalars are read by key. A TArray of a structure is one repeated key, one element per
// line, in file order; a section that has the key replaces the whole array. A structure's
// text is "(Field=Value,...)": a text is quoted ("..." with \" and \\) or bare up to the
// next ',' or ')', a list is "(Value,...)". Fields that are not given keep their
// defaults, unknown fields are skipped, and a field with no text form keeps its default
// (logged once per object). The texts come from a file: a malformed element is left out
// with a warning.
#pragma once

#include "Platform/UnObjBase.h"

#include <type_traits>

enum EConfigMemberType : BYTE
{
	CMT_Int,
	CMT_Float,
	CMT_Byte,
	CMT_Bool, // a UBOOL, or a bit through SetBit
	CMT_String,
	CMT_Name,
	CMT_StringArray, // TArray<FString>
	CMT_StructArray, // TArray of a structure with a config description
	CMT_NoText, // a member that has no text form
};

struct FConfigStruct;

// One member: where it lives in its owner (an object or a structure) and what it holds.
struct CORE_API FConfigMember
{
	const TCHAR* Name = nullptr;
	EConfigMemberType Type = CMT_NoText;
	// The member inside its owner (null for a bit).
	void* (*Address)(void* Owner) = nullptr;
	// Sets a bit member.
	void (*SetBit)(void* Owner, UBOOL Value) = nullptr;
	// The element of a structure array.
	const FConfigStruct* Struct = nullptr;
	// The editor's category of a class member (none by default).
	const TCHAR* Category = nullptr;
};

// A structure that config texts describe, and how to grow and empty an array of it.
struct CORE_API FConfigStruct
{
	const TCHAR* Name = nullptr;
	TArray<FConfigMember> Members;
	// Appends a default element to the TArray at Array; the new element.
	void* (*AddElement)(void* Array) = nullptr;
	void (*RemoveLast)(void* Array) = nullptr;
	void (*EmptyArray)(void* Array) = nullptr;

	// The member called Name (ignoring case), or null.
	const FConfigMember* FindMember(const TCHAR* InName) const;
};

// Reads a structure's text into Element. 0 when the text is malformed (Element may then
// hold part of it). Each member without a text form that the text names is added to
// NoTextMembers once.
CORE_API UBOOL appImportConfigStruct(
	const TCHAR* Text, const FConfigStruct& Struct, void* Element, TArray<const FConfigMember*>& NoTextMembers);

namespace ConfigDetail
{
	template <class T>
	struct TIsArray : std::false_type
	{
	};
	template <class T>
	struct TIsArray<TArray<T>> : std::true_type
	{
		typedef T ElementType;
	};

	template <class TOwner>
	TOwner* OwnerOf(void* Owner)
	{
		if constexpr (std::is_base_of_v<UObject, TOwner>)
			return static_cast<TOwner*>((UObject*)Owner);
		else
			return (TOwner*)Owner;
	}

	template <class TOwner, class TValue, TValue TOwner::*Member>
	void* AddressOf(void* Owner)
	{
		return &(OwnerOf<TOwner>(Owner)->*Member);
	}

	template <class TElement>
	void* AddElement(void* Array)
	{
		TArray<TElement>& Items = *(TArray<TElement>*)Array;
		return &Items(Items.Add());
	}
	template <class TElement>
	void RemoveLast(void* Array)
	{
		TArray<TElement>& Items = *(TArray<TElement>*)Array;
		Items.Remove(Items.Num() - 1);
	}
	template <class TElement>
	void EmptyArray(void* Array)
	{
		((TArray<TElement>*)Array)->Empty();
	}

	template <class TOwner, class TValue, TValue TOwner::*Member>
	FConfigMember Make(const TCHAR* Name)
	{
		FConfigMember Result;
		Result.Name = Name;
		Result.Address = &AddressOf<TOwner, TValue, Member>;
		if constexpr (std::is_same_v<TValue, INT>)
			Result.Type = CMT_Int;
		else if constexpr (std::is_same_v<TValue, FLOAT>)
			Result.Type = CMT_Float;
		else if constexpr (std::is_same_v<TValue, BYTE>)
			Result.Type = CMT_Byte;
		else if constexpr (std::is_same_v<TValue, FString>)
			Result.Type = CMT_String;
		else if constexpr (std::is_same_v<TValue, FName>)
			Result.Type = CMT_Name;
		else if constexpr (std::is_same_v<TValue, TArray<FString>>)
			Result.Type = CMT_StringArray;
		else if constexpr (TIsArray<TValue>::value)
		{
			typedef typename TIsArray<TValue>::ElementType TElement;
			if constexpr (requires { TElement::StaticConfigStruct(); })
			{
				Result.Type = CMT_StructArray;
				Result.Struct = &TElement::StaticConfigStruct();
			}
		}
		return Result;
	}
}

// A member by its type: INT, FLOAT, BYTE, FString, FName, TArray<FString>, a TArray of a
// structure with StaticConfigStruct(); any other type has no text form.
#define CONFIG_MEMBER(TOwner, Member)                                                                                  \
	ConfigDetail::Make<TOwner, decltype(TOwner::Member), &TOwner::Member>(TEXT(#Member))
// A UBOOL member (a UBOOL is an INT to the compiler).
#define CONFIG_BOOL(TOwner, Member)                                                                                    \
	[] {                                                                                                               \
		FConfigMember M = CONFIG_MEMBER(TOwner, Member);                                                               \
		M.Type = CMT_Bool;                                                                                             \
		return M;                                                                                                      \
	}()
// A bit of a BITFIELD word.
#define CONFIG_BIT(TOwner, Member)                                                                                     \
	[] {                                                                                                               \
		FConfigMember M;                                                                                               \
		M.Name = TEXT(#Member);                                                                                        \
		M.Type = CMT_Bool;                                                                                             \
		M.SetBit = [](void* Owner, UBOOL Value) { ConfigDetail::OwnerOf<TOwner>(Owner)->Member = Value ? 1 : 0; };     \
		return M;                                                                                                      \
	}()

// The description of a structure TStruct from its members, for its StaticConfigStruct().
template <class TStruct>
FConfigStruct MakeConfigStruct(const TCHAR* Name, std::initializer_list<FConfigMember> Members)
{
	FConfigStruct Result;
	Result.Name = Name;
	for (const FConfigMember& Member : Members)
		Result.Members.AddItem(Member);
	Result.AddElement = &ConfigDetail::AddElement<TStruct>;
	Result.RemoveLast = &ConfigDetail::RemoveLast<TStruct>;
	Result.EmptyArray = &ConfigDetail::EmptyArray<TStruct>;
	return Result;
}
