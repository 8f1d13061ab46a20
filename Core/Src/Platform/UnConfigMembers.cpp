// Config members: the structure text reader and the reading of an object's members.
#include "Platform/UnConfigMembers.h"

#include "Platform/UnClass.h"
#include "Platform/UnConfig.h"
#include "Platform/UnObject.h"

const FConfigMember* FConfigStruct::FindMember(const TCHAR* InName) const
{
	for (const FConfigMember& Member : Members)
		if (appStricmp(Member.Name, InName) == 0)
			return &Member;
	return nullptr;
}

/*-----------------------------------------------------------------------------
	The structure text.
-----------------------------------------------------------------------------*/

namespace
{
	// Lists inside lists deeper than this are malformed.
	constexpr INT MaxDepth = 16;

	UBOOL ToBool(const FString& Text)
	{
		return appStricmp(*Text, TEXT("True")) == 0 || appStricmp(*Text, TEXT("Yes")) == 0
			|| appStricmp(*Text, TEXT("On")) == 0 || appStricmp(*Text, TEXT("1")) == 0;
	}

	// Sets a scalar member of Owner from its text; 0 for a member that is no scalar.
	UBOOL SetScalar(const FConfigMember& Member, void* Owner, const FString& Text)
	{
		switch (Member.Type)
		{
		case CMT_Int:
			*(INT*)Member.Address(Owner) = appAtoi(*Text);
			return 1;
		case CMT_Float:
			*(FLOAT*)Member.Address(Owner) = appAtof(*Text);
			return 1;
		// Clamped before the cast: 300 gives 255 and -5 gives 0, where a plain cast would wrap 300
		// to 44.
		case CMT_Byte:
			*(BYTE*)Member.Address(Owner) = (BYTE)Clamp(appAtoi(*Text), 0, 255);
			return 1;
		case CMT_Bool:
			if (Member.SetBit)
				Member.SetBit(Owner, ToBool(Text));
			else
				*(UBOOL*)Member.Address(Owner) = ToBool(Text);
			return 1;
		case CMT_String:
			*(FString*)Member.Address(Owner) = Text;
			return 1;
		case CMT_Name:
			*(FName*)Member.Address(Owner) = FName(*Text);
			return 1;
		default:
			return 0;
		}
	}

	// Reads text such as (X=1,Name="a, b") with one cursor, C, that moves forward through it. A
	// step starts where the last one stopped, and a failed read, skip or Expect makes the whole
	// text malformed. The text is not copied, so it must outlive the reader.
	class FStructTextReader
	{
	public:
		explicit FStructTextReader(const TCHAR* InText) : C(InText) {}

		UBOOL ReadStruct(const FConfigStruct& Struct, void* Element, TArray<const FConfigMember*>& NoTextMembers)
		{
			SkipSpace();
			if (!Expect('('))
				return 0;
			SkipSpace();
			if (Accept(')'))
				return AtEnd();
			for (;;)
			{
				SkipSpace();
				const FString Name = ReadWord();
				SkipSpace();
				// A trailing comma fails here: after (X=1, the next word is empty.
				if (Name.IsEmpty() || !Expect('='))
					return 0;
				SkipSpace();
				const FConfigMember* Member = Struct.FindMember(*Name);
				// The value still has to be passed over to reach the next comma. Unknown names are
				// ignored silently, while known members that cannot be read from text are handed
				// back once each through NoTextMembers.
				if (!Member || Member->Type == CMT_NoText || Member->Type == CMT_StructArray)
				{
					if (Member && !NoTextMembers.ContainsItem(Member))
						NoTextMembers.AddItem(Member);
					if (!SkipValue(0))
						return 0;
				}
				else if (!ReadMember(*Member, Element))
					return 0;
				SkipSpace();
				if (Accept(')'))
					return AtEnd();
				if (!Expect(','))
					return 0;
			}
		}

	private:
		const TCHAR* C;

		void SkipSpace()
		{
			while (*C == ' ' || *C == '\t')
				C++;
		}
		UBOOL Accept(TCHAR Ch)
		{
			if (*C != Ch)
				return 0;
			C++;
			return 1;
		}
		UBOOL Expect(TCHAR Ch) { return Accept(Ch); }
		UBOOL AtEnd()
		{
			SkipSpace();
			return *C == 0;
		}

		FString ReadWord()
		{
			FString Word;
			while (appIsAlnum(*C) || *C == '_')
				Word += *C++;
			return Word;
		}

		// A quoted text with its escapes, or a bare one up to ',' or ')' (trimmed).
		UBOOL ReadText(FString& Out)
		{
			Out = FString();
			if (Accept('"'))
			{
				while (*C != '"')
				{
					// A text that ends before its closing quote is malformed; the test also keeps
					// the cursor from running past the terminator.
					if (!*C)
						return 0;
					if (*C == '\\' && (C[1] == '"' || C[1] == '\\'))
						C++;
					Out += *C++;
				}
				C++;
				return 1;
			}
			if (*C == '(')
				return 0;
			// Stops at '(' and '"' as well, where the caller then finds neither ',' nor ')' and
			// fails: ab"c is malformed.
			while (*C && *C != ',' && *C != ')' && *C != '(' && *C != '"')
				Out += *C++;
			INT End = Out.Len();
			while (End > 0 && (Out[End - 1] == ' ' || Out[End - 1] == '\t'))
				End--;
			Out = Out.Left(End);
			return 1;
		}

		// Any value: a text, or a list of values.
		UBOOL SkipValue(INT Depth)
		{
			if (*C != '(')
			{
				FString Ignored;
				return ReadText(Ignored);
			}
			// The outermost list has depth 0, so 16 nested levels pass and the next one fails,
			// which bounds the recursion.
			if (Depth >= MaxDepth)
				return 0;
			C++;
			SkipSpace();
			if (Accept(')'))
				return 1;
			for (;;)
			{
				SkipSpace();
				if (*C == '(')
				{
					if (!SkipValue(Depth + 1))
						return 0;
				}
				else
				{
					// A list may hold Name=Value pairs (an element of a structure).
					FString Ignored;
					if (!ReadText(Ignored))
						return 0;
					if (Accept('=') && (SkipSpace(), !SkipValue(Depth + 1)))
						return 0;
				}
				SkipSpace();
				if (Accept(')'))
					return 1;
				if (!Expect(','))
					return 0;
			}
		}

		UBOOL ReadMember(const FConfigMember& Member, void* Element)
		{
			if (Member.Type == CMT_StringArray)
			{
				TArray<FString>& Items = *(TArray<FString>*)Member.Address(Element);
				// The list in the text replaces the old items. (a,,b) gives three items, the
				// middle one empty, while () gives none.
				Items.Empty();
				if (!Expect('('))
					return 0;
				SkipSpace();
				if (Accept(')'))
					return 1;
				for (;;)
				{
					SkipSpace();
					FString Item;
					if (!ReadText(Item))
						return 0;
					Items.AddItem(Item);
					SkipSpace();
					if (Accept(')'))
						return 1;
					if (!Expect(','))
						return 0;
				}
			}
			FString Text;
			if (!ReadText(Text))
				return 0;
			// The array and no-text types were dealt with before this point, so the result needs
			// no check.
			SetScalar(Member, Element, Text);
			return 1;
		}
	};
}

// Returns 0 for a null or malformed text. Element may then hold some of the values, so the caller
// has to discard it, as ReadMember below does with RemoveLast.
UBOOL appImportConfigStruct(
	const TCHAR* Text, const FConfigStruct& Struct, void* Element, TArray<const FConfigMember*>& NoTextMembers)
{
	if (!Text || !Element)
		return 0;
	return FStructTextReader(Text).ReadStruct(Struct, Element, NoTextMembers);
}

/*-----------------------------------------------------------------------------
	An object's members.
-----------------------------------------------------------------------------*/

namespace
{
	// The values of Key in a section, in file order.
	TArray<FString> ValuesOf(const TArray<FString>& Lines, const TCHAR* Key)
	{
		TArray<FString> Values;
		// The '=' has to follow the key directly, so Foo does not match FooBar=1. The length test
		// comes first to keep Line[KeyLen] in range, and Foo= gives an empty value.
		const INT KeyLen = appStrlen(Key);
		for (const FString& Line : Lines)
			if (Line.Len() > KeyLen && Line[KeyLen] == '=' && appStrnicmp(*Line, Key, KeyLen) == 0)
				Values.AddItem(Line.Mid(KeyLen + 1));
		return Values;
	}

	void NoteNoText(UObject* Object, const FConfigMember* Member, TArray<const FConfigMember*>& Logged)
	{
		if (Logged.ContainsItem(Member))
			return;
		Logged.AddItem(Member);
		GLog->Logf(NAME_Warning, TEXT("%s: config member %s has no text form and keeps its default"),
			Object->GetFullName(), Member->Name);
	}

	// One member of Object from one section.
	void ReadMember(UObject* Object, const FConfigMember& Member, const TCHAR* Section, const TArray<FString>& Lines,
		TArray<const FConfigMember*>& Logged)
	{
		const TArray<FString> Values = ValuesOf(Lines, Member.Name);
		// Without a value here the member keeps what an earlier section or the default gave it.
		if (!Values.Num())
			return;
		void* Owner = (void*)Object;
		if (SetScalar(Member, Owner, Values(0)))
			return;
		switch (Member.Type)
		{
		case CMT_StringArray:
			*(TArray<FString>*)Member.Address(Owner) = Values;
			break;
		case CMT_StructArray:
		{
			void* Array = Member.Address(Owner);
			// Emptied so that this section's list replaces the one from a parent class's section
			// instead of adding to it.
			Member.Struct->EmptyArray(Array);
			for (const FString& Value : Values)
			{
				TArray<const FConfigMember*> NoText;
				void* Element = Member.Struct->AddElement(Array);
				if (!appImportConfigStruct(*Value, *Member.Struct, Element, NoText))
				{
					Member.Struct->RemoveLast(Array);
					GLog->Logf(NAME_Warning, TEXT("%s: [%s] %s=%s is malformed and left out"), Object->GetFullName(),
						Section, Member.Name, *Value);
				}
				for (const FConfigMember* Field : NoText)
					NoteNoText(Object, Field, Logged);
			}
			break;
		}
		case CMT_NoText:
			NoteNoText(Object, &Member, Logged);
			break;
		default:
			break;
		}
	}
}

void UObject::LoadConfigMembers()
{
	guard(UObject::LoadConfigMembers);
	if (!GConfig || !Class)
		return;
	// The classes from the root down to this object's, with the lines of their sections.
	TArray<UClass*> Chain;
	UBOOL bAnyMembers = 0;
	for (UClass* C = Class; C; C = C->GetSuperClass())
	{
		// Inserting at the front turns the walk from derived to root into root first.
		Chain.InsertItem(C, 0);
		bAnyMembers |= C->ConfigMembers.Num() > 0;
	}
	if (!bAnyMembers)
		return;
	TArray<FString> SectionNames;
	TArray<TArray<FString>> SectionLines;
	for (UClass* C : Chain)
	{
		// A null name makes GetSection use the system file.
		const TCHAR* Filename =
			C->ClassConfigName == NAME_System || C->ClassConfigName == NAME_None ? nullptr : *C->ClassConfigName;
		SectionNames.AddItem(FString(C->GetPathName()));
		SectionLines.AddItem(TArray<FString>());
		// Read once per class here, because the loops below use the same lines for many members. A
		// missing section leaves an empty list.
		GConfig->GetSection(*SectionNames.Last(), SectionLines.Last(), Filename);
	}
	TArray<const FConfigMember*> Logged;
	// A member is read from its declaring class's section and then from those of the classes below
	// it, so the most derived section with a value wins. In a chain of three, a member declared at
	// index 1 reads sections 1 and 2, not 0.
	for (INT Declaring = 0; Declaring < Chain.Num(); Declaring++)
		for (const FConfigMember& Member : Chain(Declaring)->ConfigMembers)
			for (INT Reading = Declaring; Reading < Chain.Num(); Reading++)
				ReadMember(this, Member, *SectionNames(Reading), SectionLines(Reading), Logged);
	unguard;
}
