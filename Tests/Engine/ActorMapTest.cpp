// The flat actor map against a standard map, through many adds and removals (keys that share
// a home slot, removals that shift entries back across the table's end, growth).
#include "Engine.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace
{
	// Keys are only compared, never followed.
	AActor* Key(uintptr_t N)
	{
		return reinterpret_cast<AActor*>(N * 16);
	}
}

TEST(ActorMapTest, AddsFindsAndRemovesAsAStandardMapDoes)
{
	std::mt19937 Draw(7);
	for (const INT KeyRange : {8, 40, 3000})
	{
		SCOPED_TRACE(KeyRange);
		TActorMap<INT> Map;
		std::unordered_map<AActor*, INT> Reference;
		for (INT Step = 0; Step < 20000; Step++)
		{
			AActor* K = Key(1 + Draw() % KeyRange);
			if (Draw() % 3)
			{
				UBOOL bAdded = 0;
				INT& Value = Map.FindOrAdd(K, bAdded);
				EXPECT_EQ(bAdded, !Reference.count(K));
				EXPECT_EQ(Value, bAdded ? 0 : Reference[K]);
				Value = Step;
				Reference[K] = Step;
			}
			else
			{
				INT Removed = -1;
				const UBOOL bRemoved = Map.Remove(K, Removed);
				ASSERT_EQ(bRemoved, Reference.count(K) != 0);
				if (bRemoved)
				{
					EXPECT_EQ(Removed, Reference[K]);
					Reference.erase(K);
				}
			}
			ASSERT_EQ(Map.Num(), (INT)Reference.size());
		}
		for (INT N = 1; N <= KeyRange; N++)
		{
			const auto It = Reference.find(Key(N));
			INT* Found = Map.Find(Key(N));
			ASSERT_EQ(Found != nullptr, It != Reference.end());
			if (Found)
				EXPECT_EQ(*Found, It->second);
			EXPECT_EQ(Map.Contains(Key(N)), It != Reference.end());
		}
	}
	TActorMap<INT> Empty;
	INT Removed = 0;
	EXPECT_EQ(Empty.Find(Key(1)), nullptr);
	EXPECT_FALSE(Empty.Remove(Key(1), Removed));
	EXPECT_FALSE(Empty.Contains(nullptr));
}
