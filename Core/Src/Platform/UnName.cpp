// The global name table.
#include "Platform/UnName.h"
#include "Platform/UnError.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
	struct FUpperKeyHash
	{
		size_t operator()(const std::u16string& S) const { return appStrihash(S.c_str()); }
	};
	struct FUpperKeyEqual
	{
		bool operator()(const std::u16string& A, const std::u16string& B) const
		{
			return appStricmp(A.c_str(), B.c_str()) == 0;
		}
	};

	class FNameTable
	{
	public:
		static FNameTable& Get()
		{
			static FNameTable Table;
			return Table;
		}

		INT FindOrAdd(const TCHAR* Text, EFindName FindType)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			auto It = ByText.find(Text);
			INT Index = It != ByText.end() ? It->second : NAME_None;
			if (It == ByText.end())
			{
				if (FindType == FNAME_Find)
					return NAME_None;
				Index = AddLocked(Text, (INT)Entries.size());
			}
			if (FindType == FNAME_Intrinsic)
				Hardcoded[(size_t)Index] = true;
			return Index;
		}

		UBOOL IsHardcoded(INT Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Index >= 0 && Index < (INT)Hardcoded.size() && Hardcoded[(size_t)Index];
		}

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

		UBOOL IsValid(INT Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Index >= 0 && Index < (INT)Entries.size() && Entries[(size_t)Index] != nullptr;
		}

	private:
		FNameTable()
		{
#define REGISTER_NAME(num, name) Hardcoded[(size_t)AddLocked(TEXT(#name), num)] = true;
#include "Platform/UnNames.h"
		}

		INT AddLocked(const TCHAR* Text, INT Index)
		{
			if ((size_t)Index >= Entries.size())
			{
				Entries.resize((size_t)Index + 1, nullptr);
				Hardcoded.resize((size_t)Index + 1, false);
			}
			// Entries never move, so the text pointers handed out stay valid.
			Storage.emplace_back(Text);
			Entries[(size_t)Index] = &Storage.back();
			ByText.emplace(Storage.back(), Index);
			return Index;
		}

		std::mutex Mutex;
		std::deque<std::u16string> Storage;
		std::vector<const std::u16string*> Entries;
		std::vector<bool> Hardcoded;
		std::unordered_map<std::u16string, INT, FUpperKeyHash, FUpperKeyEqual> ByText;
	};
}

FName::FName(const TCHAR* Text, EFindName FindType) : Index(NAME_None)
{
	if (Text && *Text)
		Index = FNameTable::Get().FindOrAdd(Text, FindType);
}

const TCHAR* FName::operator*() const
{
	const TCHAR* Text = FNameTable::Get().TextOf(Index);
	check(Text != nullptr);
	return Text;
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
