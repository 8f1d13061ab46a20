// Containers: TArray, TMap and TMultiMap, thin over the standard library.
//
// TArray keeps order, works for any copyable type and checks its indices in
// debug builds. TMap and TMultiMap keep their pairs in insertion order; a
// pointer returned by Find stays valid until that pair is removed. Keys hash
// through GetTypeHash and compare with ==, so FString keys ignore case.
#pragma once

#include "Platform/UnError.h"
#include "Platform/UnName.h"

#include <algorithm>
#include <list>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Hashes of the base types.
template <class T>
requires(std::is_integral_v<T> || std::is_enum_v<T>) inline DWORD GetTypeHash(T Value)
{
	QWORD V = (QWORD)Value;
	return (DWORD)(V ^ (V >> 32));
}
template <class T>
inline DWORD GetTypeHash(T* Ptr)
{
	UPTRINT V = (UPTRINT)Ptr;
	return (DWORD)((V >> 4) ^ (V >> 36));
}

// Sets a variable (a global, a device slot such as GLog) for the life of the scope and
// puts its old value back, also when an error passes:
//	TGuardValue<FOutputDevice*> Quiet(GLog, &Null);
template <class T>
class TGuardValue
{
public:
	template <class TValue>
	TGuardValue(T& InSlot, TValue&& Value) : Slot(InSlot), Saved(InSlot)
	{
		Slot = std::forward<TValue>(Value);
	}
	// Only keeps the value, for a scope that changes it by other means.
	explicit TGuardValue(T& InSlot) : Slot(InSlot), Saved(InSlot) {}
	~TGuardValue() { Slot = Saved; }
	TGuardValue(const TGuardValue&) = delete;
	TGuardValue& operator=(const TGuardValue&) = delete;

	// The value the scope found.
	const T& GetSaved() const { return Saved; }

private:
	T& Slot;
	T Saved;
};
template <class T, class TValue>
TGuardValue(T&, TValue&&) -> TGuardValue<T>;

/*-----------------------------------------------------------------------------
	TArray.
-----------------------------------------------------------------------------*/

template <class T>
class TArray
{
	static_assert(!std::is_same_v<T, bool>, "use UBOOL elements");

public:
	typedef T ElementType;

	TArray() = default;
	explicit TArray(INT InNum) { Add(InNum); }
	TArray(std::initializer_list<T> Items) : Data(Items) {}

	INT Num() const { return (INT)Data.size(); }
	INT GetSlack() const { return (INT)(Data.capacity() - Data.size()); }
	UBOOL IsValidIndex(INT i) const { return i >= 0 && i < Num(); }
	T* GetData() { return Data.data(); }
	const T* GetData() const { return Data.data(); }
	static constexpr INT GetTypeSize() { return (INT)sizeof(T); }

	T& operator()(INT i)
	{
		checkSlow(IsValidIndex(i));
		return Data[(size_t)i];
	}
	const T& operator()(INT i) const
	{
		checkSlow(IsValidIndex(i));
		return Data[(size_t)i];
	}
	T& operator[](INT i)
	{
		checkSlow(IsValidIndex(i));
		return Data[(size_t)i];
	}
	const T& operator[](INT i) const
	{
		checkSlow(IsValidIndex(i));
		return Data[(size_t)i];
	}
	T& Last(INT c = 0)
	{
		checkSlow(IsValidIndex(Num() - 1 - c));
		return Data[(size_t)(Num() - 1 - c)];
	}
	const T& Last(INT c = 0) const
	{
		checkSlow(IsValidIndex(Num() - 1 - c));
		return Data[(size_t)(Num() - 1 - c)];
	}

	// Appends Count default items; returns the index of the first.
	INT Add(INT Count = 1)
	{
		check(Count >= 0);
		INT Index = Num();
		Data.resize(Data.size() + (size_t)Count);
		return Index;
	}
	// Appends Count value-initialised (for plain types: zeroed) items.
	INT AddZeroed(INT Count = 1)
	{
		check(Count >= 0);
		INT Index = Num();
		Data.insert(Data.end(), (size_t)Count, T());
		return Index;
	}
	INT AddItem(const T& Item)
	{
		Data.push_back(Item);
		return Num() - 1;
	}
	INT AddItem(T&& Item)
	{
		Data.push_back(std::move(Item));
		return Num() - 1;
	}
	// The index of an equal item, or of Item appended.
	INT AddUniqueItem(const T& Item)
	{
		INT Index = FindItemIndex(Item);
		return Index != INDEX_NONE ? Index : AddItem(Item);
	}

	void Insert(INT Index, INT Count = 1)
	{
		check(Count >= 0 && Index >= 0 && Index <= Num());
		Data.insert(Data.begin() + Index, (size_t)Count, T());
	}
	void InsertZeroed(INT Index, INT Count = 1) { Insert(Index, Count); }
	INT InsertItem(const T& Item, INT Index)
	{
		check(Index >= 0 && Index <= Num());
		Data.insert(Data.begin() + Index, Item);
		return Index;
	}

	void Remove(INT Index, INT Count = 1)
	{
		check(Count >= 0 && Index >= 0 && Index <= Num() && Count <= Num() - Index);
		Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
	}
	// Removes every item equal to Item; returns how many went.
	INT RemoveItem(const T& Item)
	{
		const T Copy(Item); // Item may live inside this array
		size_t Before = Data.size();
		std::erase(Data, Copy);
		return (INT)(Before - Data.size());
	}

	UBOOL FindItem(const T& Item, INT& Index) const
	{
		Index = FindItemIndex(Item);
		return Index != INDEX_NONE;
	}
	INT FindItemIndex(const T& Item) const
	{
		for (INT i = 0; i < Num(); i++)
			if (Data[(size_t)i] == Item)
				return i;
		return INDEX_NONE;
	}
	UBOOL ContainsItem(const T& Item) const { return FindItemIndex(Item) != INDEX_NONE; }

	void Empty(INT Slack = 0)
	{
		Data.clear();
		if (Slack > 0)
			Data.reserve((size_t)Slack);
		else
			Data.shrink_to_fit();
	}
	void Reserve(INT Count)
	{
		if (Count > 0)
			Data.reserve((size_t)Count);
	}
	void Shrink() { Data.shrink_to_fit(); }
	T Pop()
	{
		checkSlow(Num() > 0);
		T Item = std::move(Data.back());
		Data.pop_back();
		return Item;
	}
	void Push(const T& Item) { AddItem(Item); }
	void SwapItems(INT A, INT B)
	{
		check(IsValidIndex(A) && IsValidIndex(B));
		std::swap(Data[(size_t)A], Data[(size_t)B]);
	}

	bool operator==(const TArray& Other) const { return Data == Other.Data; }
	bool operator!=(const TArray& Other) const { return !(Data == Other.Data); }
	TArray& operator+=(const TArray& Other)
	{
		Data.insert(Data.end(), Other.Data.begin(), Other.Data.end());
		return *this;
	}

	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	std::vector<T> Data;
};

/*-----------------------------------------------------------------------------
	TMap and TMultiMap.
-----------------------------------------------------------------------------*/

template <class TK, class TI>
struct TPair
{
	TK Key;
	TI Value;
};

template <class TK, class TI>
class TMapBase
{
protected:
	typedef TPair<TK, TI> FPair;
	typedef std::list<FPair> FPairList;
	struct FKeyHash
	{
		size_t operator()(const TK& K) const { return (size_t)GetTypeHash(K); }
	};
	struct FKeyEqual
	{
		bool operator()(const TK& A, const TK& B) const { return (bool)(A == B); }
	};
	struct FSlot
	{
		typename FPairList::iterator Pair;
		QWORD Order; // insertion order, to find the earliest pair of a key
	};
	typedef std::unordered_multimap<TK, FSlot, FKeyHash, FKeyEqual> FIndex;

	FPairList Pairs;
	FIndex Index;
	QWORD NextOrder = 0;

	TMapBase() = default;
	TMapBase(const TMapBase& Other)
	{
		for (const FPair& P : Other.Pairs)
			AddPair(P.Key, P.Value);
	}
	TMapBase(TMapBase&&) noexcept = default;
	TMapBase& operator=(const TMapBase& Other)
	{
		if (this != &Other)
		{
			Empty();
			for (const FPair& P : Other.Pairs)
				AddPair(P.Key, P.Value);
		}
		return *this;
	}
	TMapBase& operator=(TMapBase&&) noexcept = default;

	TI& AddPair(const TK& Key, const TI& Value)
	{
		Pairs.push_back(FPair{Key, Value});
		auto It = std::prev(Pairs.end());
		Index.emplace(It->Key, FSlot{It, NextOrder++});
		return It->Value;
	}
	// The key's pairs in insertion order.
	std::vector<typename FPairList::iterator> PairsOf(const TK& Key) const
	{
		auto Range = Index.equal_range(Key);
		std::vector<FSlot> Slots;
		for (auto It = Range.first; It != Range.second; ++It)
			Slots.push_back(It->second);
		std::sort(Slots.begin(), Slots.end(), [](const FSlot& A, const FSlot& B) { return A.Order < B.Order; });
		std::vector<typename FPairList::iterator> Result;
		for (const FSlot& S : Slots)
			Result.push_back(S.Pair);
		return Result;
	}
	typename FPairList::iterator FirstOf(const TK& Key) const
	{
		auto Range = Index.equal_range(Key);
		typename FPairList::iterator Best = const_cast<FPairList&>(Pairs).end();
		QWORD BestOrder = ~(QWORD)0;
		for (auto It = Range.first; It != Range.second; ++It)
			if (It->second.Order < BestOrder)
			{
				Best = It->second.Pair;
				BestOrder = It->second.Order;
			}
		return Best;
	}
	void ErasePair(typename FPairList::iterator PairIt)
	{
		auto Range = Index.equal_range(PairIt->Key);
		for (auto It = Range.first; It != Range.second; ++It)
			if (It->second.Pair == PairIt)
			{
				Index.erase(It);
				break;
			}
		Pairs.erase(PairIt);
	}

public:
	INT Num() const { return (INT)Pairs.size(); }
	void Empty()
	{
		Index.clear();
		Pairs.clear();
	}
	void Shrink() {}

	// Replaces the value of the key's pair (the first one, for a multimap), or adds one.
	TI& Set(const TK& Key, const TI& Value)
	{
		auto It = FirstOf(Key);
		if (It != Pairs.end())
		{
			It->Value = Value;
			return It->Value;
		}
		return AddPair(Key, Value);
	}
	// Removes every pair with this key; returns how many went.
	INT Remove(const TK& Key)
	{
		auto Range = Index.equal_range(Key);
		std::vector<typename FPairList::iterator> Doomed;
		for (auto It = Range.first; It != Range.second; ++It)
			Doomed.push_back(It->second.Pair);
		Index.erase(Range.first, Range.second);
		for (auto PairIt : Doomed)
			Pairs.erase(PairIt);
		return (INT)Doomed.size();
	}
	TI* Find(const TK& Key)
	{
		auto It = FirstOf(Key);
		return It != Pairs.end() ? &It->Value : nullptr;
	}
	const TI* Find(const TK& Key) const
	{
		auto It = FirstOf(Key);
		return It != Pairs.end() ? &It->Value : nullptr;
	}
	TI FindRef(const TK& Key) const
	{
		const TI* Value = Find(Key);
		return Value ? *Value : TI();
	}
	// The key of the first pair holding Value, or null.
	const TK* FindKey(const TI& Value) const
	{
		for (const FPair& P : Pairs)
			if (P.Value == Value)
				return &P.Key;
		return nullptr;
	}
	UBOOL HasKey(const TK& Key) const { return Index.find(Key) != Index.end(); }
	void GenerateKeyArray(TArray<TK>& OutKeys) const
	{
		for (const FPair& P : Pairs)
			OutKeys.AddItem(P.Key);
	}
	void GenerateValueArray(TArray<TI>& OutValues) const
	{
		for (const FPair& P : Pairs)
			OutValues.AddItem(P.Value);
	}

	// Range-for over the pairs, in insertion order (Pair.Key, Pair.Value).
	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

	// Engine-style iterators: for (TMap<K,V>::TIterator It(Map); It; ++It).
	class TIterator
	{
	public:
		explicit TIterator(TMapBase& InMap) : Map(InMap), It(InMap.Pairs.begin()) {}
		void operator++()
		{
			if (bRemoved)
				bRemoved = false;
			else
				++It;
		}
		explicit operator bool() const { return It != Map.Pairs.end(); }
		TK& Key() const { return It->Key; }
		TI& Value() const { return It->Value; }
		void RemoveCurrent()
		{
			auto Next = std::next(It);
			Map.ErasePair(It);
			It = Next;
			bRemoved = true;
		}

	private:
		TMapBase& Map;
		typename FPairList::iterator It;
		bool bRemoved = false;
	};
	class TConstIterator
	{
	public:
		explicit TConstIterator(const TMapBase& InMap) : Map(InMap), It(InMap.Pairs.begin()) {}
		void operator++() { ++It; }
		explicit operator bool() const { return It != Map.Pairs.end(); }
		const TK& Key() const { return It->Key; }
		const TI& Value() const { return It->Value; }

	private:
		const TMapBase& Map;
		typename FPairList::const_iterator It;
	};
};

// One value per key.
template <class TK, class TI>
class TMap : public TMapBase<TK, TI>
{
};

// Any number of values per key.
template <class TK, class TI>
class TMultiMap : public TMapBase<TK, TI>
{
	typedef TMapBase<TK, TI> Super;

public:
	TI& Add(const TK& Key, const TI& Value) { return Super::AddPair(Key, Value); }
	// Adds the pair unless that exact pair is already there.
	TI& AddUnique(const TK& Key, const TI& Value)
	{
		if (TI* Existing = FindPair(Key, Value))
			return *Existing;
		return Add(Key, Value);
	}
	// Appends the values of the key to Values, in insertion order.
	void MultiFind(const TK& Key, TArray<TI>& Values) const
	{
		for (auto PairIt : Super::PairsOf(Key))
			Values.AddItem(PairIt->Value);
	}
	TI* FindPair(const TK& Key, const TI& Value)
	{
		for (auto PairIt : Super::PairsOf(Key))
			if (PairIt->Value == Value)
				return &PairIt->Value;
		return nullptr;
	}
	// Removes every pair equal to (Key, Value); returns how many went.
	INT RemovePair(const TK& Key, const TI& Value)
	{
		INT Count = 0;
		for (auto PairIt : Super::PairsOf(Key))
			if (PairIt->Value == Value)
			{
				Super::ErasePair(PairIt);
				Count++;
			}
		return Count;
	}
};
