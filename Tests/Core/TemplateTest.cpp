/*
 * Checks the engine's containers and its scope guard by what their calls return and by what is
 * left afterwards. The array tests cover shifting, removal and range checks, and the map tests
 * cover key comparison, order, duplicates and removal during iteration. Within a test each step
 * works on the result of the one before, so the expected numbers depend on the order of calls.
 */
#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

TEST(TArray, EngineSemanticsKeepOrder)
{
	TArray<INT> A;
	EXPECT_EQ(A.Add(3), 0);
	EXPECT_EQ(A.Num(), 3);
	EXPECT_EQ(A.AddZeroed(2), 3);
	EXPECT_EQ(A(4), 0);
	for (INT i = 0; i < A.Num(); i++)
		A(i) = i;
	EXPECT_EQ(A.AddItem(9), 5);
	// Opens two slots at index 1 and moves 1, 2, 3, 4, 9 up by two. Both slots are then written,
	// so the comparison does not depend on what a new one holds.
	A.Insert(1, 2);
	A(1) = 7;
	A(2) = 8;
	EXPECT_EQ(A, (TArray<INT>{0, 7, 8, 1, 2, 3, 4, 9}));
	// Takes an index and a count: 8, 1 and 2 go, and 3 moves down to index 2.
	A.Remove(2, 3);
	EXPECT_EQ(A, (TArray<INT>{0, 7, 3, 4, 9}));
	EXPECT_EQ(A.AddUniqueItem(3), 2);
	EXPECT_EQ(A.AddUniqueItem(5), 5);
	// Neither lookup should give -5, so the checks show that Index is written on a miss too.
	INT Index = -5;
	EXPECT_TRUE(A.FindItem(4, Index));
	EXPECT_EQ(Index, 3);
	EXPECT_FALSE(A.FindItem(42, Index));
	EXPECT_EQ(Index, INDEX_NONE);
	A.Empty();
	EXPECT_EQ(A.Num(), 0);
}

TEST(TArray, RemoveItemTakesEveryCopy)
{
	TArray<INT> A{1, 2, 1, 1, 3, 1};
	EXPECT_EQ(A.RemoveItem(1), 4);
	EXPECT_EQ(A, (TArray<INT>{2, 3}));
	EXPECT_EQ(A.RemoveItem(7), 0);

	// The item may be an element of the array itself.
	TArray<FString> S{FString(TEXT("a")), FString(TEXT("b")), FString(TEXT("a"))};
	EXPECT_EQ(S.RemoveItem(S(0)), 2);
	ASSERT_EQ(S.Num(), 1);
	EXPECT_TEXTEQ(TEXT("b"), S(0));
}

TEST(TArray, HoldsNonPlainTypes)
{
	TArray<FString> S;
	S.AddItem(FString(TEXT("one")));
	S.Insert(0);
	S(0) = TEXT("zero");
	// S is now zero, one and two empty strings; removing index 0 leaves three items, hence the
	// three commas below.
	S.Add(2);
	S.Remove(0);
	ASSERT_EQ(S.Num(), 3);
	EXPECT_TEXTEQ(TEXT("one"), S(0));
	EXPECT_TEXTEQ(TEXT(""), S(2));
	FString Joined;
	for (const FString& Item : S)
		Joined += Item + TEXT(",");
	EXPECT_TEXTEQ(TEXT("one,,,"), Joined);
}

#ifndef NDEBUG
TEST(TArray, BadIndicesAreCaught)
{
	TGuardValue<FOutputDevice*> Swap(GLog, GNull);
	TArray<INT> A{1, 2};
	EXPECT_THROW(A(2), FFatalError);
	EXPECT_THROW(A[-1], FFatalError);
	// Index 1 is valid, but 1 + 2 runs past the length of 2.
	EXPECT_THROW(A.Remove(1, 2), FFatalError);
	EXPECT_THROW(A.Insert(3), FFatalError);
	EXPECT_EQ(A.Num(), 2);
}
#endif

TEST(TMap, SetReplacesFindAndRemove)
{
	TMap<FString, INT> M;
	M.Set(TEXT("Screen"), 1);
	M.Set(TEXT("Sound"), 2);
	M.Set(TEXT("SCREEN"), 3); // FString keys ignore case
	EXPECT_EQ(M.Num(), 2);
	ASSERT_NE(M.Find(TEXT("screen")), nullptr);
	EXPECT_EQ(*M.Find(TEXT("screen")), 3);
	EXPECT_EQ(M.Find(TEXT("Game")), nullptr);
	EXPECT_EQ(M.FindRef(TEXT("Game")), 0);
	EXPECT_EQ(M.Remove(TEXT("Screen")), 1);
	EXPECT_EQ(M.Remove(TEXT("Screen")), 0);
	EXPECT_EQ(M.Num(), 1);
}

TEST(TMap, IteratesInInsertionOrderAndRemovesWhileIterating)
{
	TMap<INT, FString> M;
	const INT Keys[] = {50, 10, 40, 20, 30};
	for (INT K : Keys)
		M.Set(K, appItoa(K));
	TArray<INT> Seen;
	for (const auto& Pair : M)
		Seen.AddItem(Pair.Key);
	EXPECT_EQ(Seen, (TArray<INT>{50, 10, 40, 20, 30}));

	// 40 and 20 are neighbours, so stepping too far after a removal would leave 20 behind.
	for (TMap<INT, FString>::TIterator It(M); It; ++It)
		if (It.Key() % 20 == 0)
			It.RemoveCurrent();
	Seen.Empty();
	for (TMap<INT, FString>::TConstIterator It(M); It; ++It)
		Seen.AddItem(It.Key());
	EXPECT_EQ(Seen, (TArray<INT>{50, 10, 30}));
	EXPECT_EQ(M.Find(40), nullptr);
	EXPECT_TEXTEQ(TEXT("30"), M.FindRef(30));

	TMap<INT, FString> Copy(M);
	Copy.Set(50, TEXT("changed"));
	EXPECT_TEXTEQ(TEXT("50"), M.FindRef(50));
}

TEST(TMultiMap, AddMultiFindAndRemoveEveryPair)
{
	TMultiMap<FName, INT> M;
	M.Add(FName(TEXT("TemplateTest_A")), 1);
	M.Add(FName(TEXT("TemplateTest_B")), 2);
	M.Add(FName(TEXT("TemplateTest_A")), 3);
	M.Add(FName(TEXT("TemplateTest_A")), 1);
	TArray<INT> Values;
	M.MultiFind(FName(TEXT("TemplateTest_A")), Values);
	EXPECT_EQ(Values, (TArray<INT>{1, 3, 1}));
	EXPECT_EQ(*M.Find(FName(TEXT("TemplateTest_A"))), 1);
	// Both pairs with value 1 go; 3 stays under the same key.
	EXPECT_EQ(M.RemovePair(FName(TEXT("TemplateTest_A")), 1), 2);
	EXPECT_EQ(M.Num(), 2);
	M.Add(FName(TEXT("TemplateTest_A")), 4);
	EXPECT_EQ(M.Remove(FName(TEXT("TemplateTest_A"))), 2);
	EXPECT_EQ(M.Num(), 1);
	EXPECT_EQ(M.FindRef(FName(TEXT("TemplateTest_B"))), 2);
}

TEST(TGuardValue, PutsTheOldValueBackAlsoWhenAnErrorPasses)
{
	INT Global = 1;
	{
		TGuardValue Guard(Global, 2);
		EXPECT_EQ(Global, 2);
		EXPECT_EQ(Guard.GetSaved(), 1);
	}
	EXPECT_EQ(Global, 1);
	try
	{
		TGuardValue Guard(Global, 3);
		appThrowf(TEXT("passing"));
	}
	catch (const FError&)
	{
	}
	EXPECT_EQ(Global, 1);
	{
		// Without a new value the guard only saves the current one, so the later assignment is
		// undone.
		TGuardValue<INT> Keep(Global);
		Global = 4;
	}
	EXPECT_EQ(Global, 1);
}
