// TActorMap: values by actor in one flat table (open addressing with linear probing; a removal
// shifts the entries after it back), so that hashing a level's actors allocates nothing per
// actor and a look-up touches one or two slots.
#pragma once

#include "Platform/EngineTypes.h"

#include <cstdint>
#include <vector>

template <class TValue>
class TActorMap
{
public:
	INT Num() const { return Count; }

	// Room for Wanted entries without growing.
	void Reserve(INT Wanted)
	{
		size_t Capacity = Slots.size() ? Slots.size() : 16;
		while ((size_t)Max(Wanted, 0) * 2 > Capacity)
			Capacity *= 2;
		if (Capacity != Slots.size())
			Rehash(Capacity);
	}

	TValue* Find(const AActor* Key)
	{
		const size_t Slot = SlotOf(Key);
		return Slot == NoSlot ? nullptr : &Slots[Slot].Value;
	}
	UBOOL Contains(const AActor* Key) const { return SlotOf(Key) != NoSlot; }

	// The value of Key, added (value-initialised) when it was not there; bAdded tells which.
	TValue& FindOrAdd(AActor* Key, UBOOL& bAdded)
	{
		check(Key);
		if ((size_t)(Count + 1) * 2 > Slots.size())
			Reserve(Count + 1);
		const size_t Mask = Slots.size() - 1;
		size_t Slot = HomeOf(Key);
		for (; Slots[Slot].Key; Slot = (Slot + 1) & Mask)
			if (Slots[Slot].Key == Key)
			{
				bAdded = 0;
				return Slots[Slot].Value;
			}
		Slots[Slot].Key = Key;
		Slots[Slot].Value = TValue{};
		Count++;
		bAdded = 1;
		return Slots[Slot].Value;
	}

	// Takes Key out; its value goes to Removed. 0 when it was not there.
	UBOOL Remove(const AActor* Key, TValue& Removed)
	{
		size_t Hole = SlotOf(Key);
		if (Hole == NoSlot)
			return 0;
		Removed = Slots[Hole].Value;
		const size_t Mask = Slots.size() - 1;
		for (size_t Next = (Hole + 1) & Mask; Slots[Next].Key; Next = (Next + 1) & Mask)
		{
			// An entry whose home lies cyclically in (Hole, Next] stays where it is.
			const size_t Home = HomeOf(Slots[Next].Key);
			const UBOOL bStays = Hole < Next ? (Home > Hole && Home <= Next) : (Home > Hole || Home <= Next);
			if (!bStays)
			{
				Slots[Hole] = Slots[Next];
				Hole = Next;
			}
		}
		Slots[Hole] = FSlot();
		Count--;
		return 1;
	}

private:
	struct FSlot
	{
		AActor* Key = nullptr;
		TValue Value{};
	};
	static constexpr size_t NoSlot = ~(size_t)0;

	std::vector<FSlot> Slots; // a power of two of them, or none
	INT Count = 0;

	size_t HomeOf(const AActor* Key) const
	{
		// Fibonacci hashing of the address, in the table's range.
		return (size_t)(((uint64_t)(uintptr_t)Key * 0x9E3779B97F4A7C15ull) >> 32) & (Slots.size() - 1);
	}
	size_t SlotOf(const AActor* Key) const
	{
		if (!Key || Slots.empty())
			return NoSlot;
		const size_t Mask = Slots.size() - 1;
		for (size_t Slot = HomeOf(Key); Slots[Slot].Key; Slot = (Slot + 1) & Mask)
			if (Slots[Slot].Key == Key)
				return Slot;
		return NoSlot;
	}
	void Rehash(size_t Capacity)
	{
		std::vector<FSlot> Old;
		Old.swap(Slots);
		Slots.resize(Capacity);
		const size_t Mask = Capacity - 1;
		for (const FSlot& Entry : Old)
			if (Entry.Key)
			{
				size_t Slot = HomeOf(Entry.Key);
				while (Slots[Slot].Key)
					Slot = (Slot + 1) & Mask;
				Slots[Slot] = Entry;
			}
	}
};
