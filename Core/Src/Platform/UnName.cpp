// The global name table.
#include "Platform/UnName.h"
#include "Platform/UnError.h"

#include <array>
#include <deque>
#include <string_view>
#include <tuple>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
	// Keys are views of the stored texts, matched ignoring case.
	struct FUpperKeyHash
	{
		// Folds case exactly as FUpperKeyEqual does; keys that compare equal must hash equal, or
		// the map would miss them. Both bytes of each character are mixed in.
		size_t operator()(std::u16string_view S) const
		{
			DWORD Hash = 2166136261u;
			for (TCHAR C : S)
			{
				C = appToUpper(C);
				Hash = (Hash ^ (DWORD)(C & 0xFF)) * 16777619u;
				Hash = (Hash ^ (DWORD)(C >> 8)) * 16777619u;
			}
			return Hash;
		}
	};
	struct FUpperKeyEqual
	{
		bool operator()(std::u16string_view A, std::u16string_view B) const
		{
			if (A.size() != B.size())
				return false;
			for (size_t i = 0; i < A.size(); i++)
				if (appToUpper(A[i]) != appToUpper(B[i]))
					return false;
			return true;
		}
	};

	// A text split into its base and its trailing number (0: none, else the
	// number plus one). Only a number that prints back the same is split off.
	struct FSplitText
	{
		std::u16string_view Base;
		INT Number = 0;
	};

	// "Actor12" gives "Actor" and 13, "Actor0" gives "Actor" and 1. "Actor007" stays whole because
	// 7 would not print back as 007, and "123" because no base would be left.
	FSplitText SplitNumber(const TCHAR* Text)
	{
		const std::u16string_view Whole(Text);
		size_t Start = Whole.size();
		while (Start > 0 && Whole[Start - 1] >= '0' && Whole[Start - 1] <= '9')
			Start--;
		// At most ten digits pass, so Value below cannot overflow a long long before it is
		// compared with MaxNumber.
		const size_t Digits = Whole.size() - Start;
		if (Start == 0 || Digits == 0 || Digits > 10 || (Digits > 1 && Whole[Start] == '0'))
			return {Whole, 0};
		long long Value = 0;
		for (size_t i = Start; i < Whole.size(); i++)
			Value = Value * 10 + (Whole[i] - '0');
		if (Value > FName::MaxNumber)
			return {Whole, 0};
		return {Whole.substr(0, Start), (INT)Value + 1};
	}

	// Maps texts to indices and back under one mutex. An index is never given to another text:
	// deleting leaves an empty slot, and adding the text again makes a new entry at the end.
	class FNameTable
	{
	public:
		static FNameTable& Get()
		{
			static FNameTable Table;
			return Table;
		}

		// The entry of Text and the number split off it; NAME_None for an unknown
		// base with FNAME_Find.
		std::pair<INT, INT> FindOrAdd(const TCHAR* Text, EFindName FindType)
		{
			FSplitText Split = SplitNumber(Text);
			std::lock_guard<std::mutex> Lock(Mutex);
			auto It = ByText.find(Split.Base);
			// "None" followed by digits is a name of its own, never NAME_None numbered.
			if (Split.Number && It != ByText.end() && It->second == NAME_None)
			{
				// "None5" was split into "None" and 6; it is looked up again whole, with number 0.
				Split = {std::u16string_view(Text), 0};
				It = ByText.find(Split.Base);
			}
			INT Index = It != ByText.end() ? It->second : NAME_None;
			if (It == ByText.end())
			{
				if (FindType == FNAME_Find)
					return {NAME_None, 0};
				Index = AddLocked(Split.Base, (INT)Entries.size());
			}
			// Applies to an entry that existed before as well. The mark belongs to the base text,
			// so it covers all its numbered forms.
			if (FindType == FNAME_Intrinsic)
				Hardcoded[(size_t)Index] = true;
			return {Index, Split.Number};
		}

		UBOOL IsHardcoded(INT Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Index >= 0 && Index < (INT)Hardcoded.size() && Hardcoded[(size_t)Index];
		}

		// The pointer is used after the lock is released. That works because Storage neither moves
		// nor frees a text, not even in Delete.
		const TCHAR* TextOf(INT Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (Index < 0 || Index >= (INT)Entries.size() || !Entries[(size_t)Index])
				return nullptr;
			return Entries[(size_t)Index]->c_str();
		}

		INT Num()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return (INT)Entries.size();
		}

		void Delete(INT Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			// Hardcoded entries cannot be deleted; an index out of range or already empty is
			// ignored.
			if (Index < 0 || Index >= (INT)Entries.size() || !Entries[(size_t)Index] || Hardcoded[(size_t)Index])
				return;
			// The map entry is found by its text, so it goes before the slot that leads to that
			// text is cleared. The string itself stays in Storage.
			ByText.erase(std::u16string_view(*Entries[(size_t)Index]));
			Entries[(size_t)Index] = nullptr;
		}

		UBOOL IsValid(INT Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Index >= 0 && Index < (INT)Entries.size() && Entries[(size_t)Index] != nullptr;
		}

	private:
		FNameTable()
		{
// Registers the built-in names at their fixed numbers. No lock is needed: the table is a function
// static, so other threads wait until this constructor is done.
#define REGISTER_NAME(num, name) Hardcoded[(size_t)AddLocked(u"" #name, num)] = true;
#include "Platform/UnNames.h"
		}

		INT AddLocked(std::u16string_view Text, INT Index)
		{
			// Fixed numbers may leave gaps; the slots between are null, which the lookups treat as
			// invalid.
			if ((size_t)Index >= Entries.size())
			{
				Entries.resize((size_t)Index + 1, nullptr);
				Hardcoded.resize((size_t)Index + 1, false);
			}
			// Entries never move, so the text pointers handed out stay valid.
			Storage.emplace_back(Text);
			Entries[(size_t)Index] = &Storage.back();
			ByText.emplace(std::u16string_view(Storage.back()), Index);
			return Index;
		}

		std::mutex Mutex;
		// A deque keeps its elements in place as it grows. In a vector, strings would move, and
		// the views in ByText and the pointers in Entries would dangle.
		std::deque<std::u16string> Storage;
		std::vector<const std::u16string*> Entries;
		std::vector<bool> Hardcoded;
		std::unordered_map<std::u16string_view, INT, FUpperKeyHash, FUpperKeyEqual> ByText;
	};

	const INT NumberedTextBuffers = 64;

	// "<Base><Number>" in the next of this thread's buffers.
	const TCHAR* NumberedText(const TCHAR* Base, INT Number)
	{
		// A result lasts until the same thread has asked for 64 more; code that keeps a numbered
		// text longer must copy it.
		thread_local std::array<std::u16string, NumberedTextBuffers> Ring;
		thread_local INT Next = 0;
		std::u16string& Text = Ring[(size_t)Next];
		Next = (Next + 1) % NumberedTextBuffers;
		TCHAR Digits[12];
		INT Count = 0;
		// Digits come out last first and are appended in reverse: 120 is stored as 0, 2, 1. The
		// loop runs at least once, so 0 prints as "0".
		do
		{
			Digits[Count++] = (TCHAR)('0' + Number % 10);
			Number /= 10;
		} while (Number);
		Text.assign(Base);
		while (Count)
			Text.push_back(Digits[--Count]);
		return Text.c_str();
	}
}

// A null or empty text gives NAME_None with number 0 and leaves the table alone.
FName::FName(const TCHAR* Text, EFindName FindType) : Index(NAME_None), Number(0)
{
	if (Text && *Text)
		std::tie(Index, Number) = FNameTable::Get().FindOrAdd(Text, FindType);
}

FName::FName(FName Base, INT InNumber) : Index(Base.Index), Number(InNumber + 1)
{
	// Base must be unnumbered, as there is room for one number only. None is refused because
	// "None5" is an entry of its own. With base "Actor", 12 is stored as 13, just as when
	// "Actor12" is split.
	check(Base.Number == 0 && Base.Index != NAME_None && InNumber >= 0 && InNumber <= MaxNumber);
}

const TCHAR* FName::operator*() const
{
	const TCHAR* Text = FNameTable::Get().TextOf(Index);
	check(Text != nullptr);
	// Without a number this is the table's lasting text; with one it is a buffer that later calls
	// reuse.
	return Number ? NumberedText(Text, Number - 1) : Text;
}

INT FName::GetMaxNames()
{
	return FNameTable::Get().Num();
}

UBOOL FName::IsValidIndex(INT Index)
{
	return FNameTable::Get().IsValid(Index);
}

FName FName::FromIndex(INT Index)
{
	// An invalid index leaves the name as default-constructed. A valid one gives the bare entry,
	// since an index carries no number.
	FName Result;
	if (IsValidIndex(Index))
		Result.Index = Index;
	return Result;
}

const TCHAR* FName::SafeString(INT Index)
{
	const TCHAR* Text = FNameTable::Get().TextOf(Index);
	return Text ? Text : TEXT("Invalid");
}

UBOOL FName::IsHardcoded(INT Index)
{
	return FNameTable::Get().IsHardcoded(Index);
}

void FName::DeleteEntry(INT Index)
{
	FNameTable::Get().Delete(Index);
}
