#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

TEST(FName, IdentityIgnoresCaseAndKeepsFirstSpelling)
{
	FName First(TEXT("NameTest_MixedCase"));
	FName Upper(TEXT("NAMETEST_MIXEDCASE"));
	FName Lower(TEXT("nametest_mixedcase"), FNAME_Find);
	EXPECT_EQ(First, Upper);
	EXPECT_EQ(First, Lower);
	EXPECT_EQ(First.GetIndex(), Upper.GetIndex());
	EXPECT_TEXTEQ(TEXT("NameTest_MixedCase"), *Upper);
	EXPECT_NE(First, FName(TEXT("NameTest_Other")));
}

TEST(FName, FindOnlyDoesNotAdd)
{
	const INT Before = FName::GetMaxNames();
	FName Missing(TEXT("NameTest_NeverAdded"), FNAME_Find);
	EXPECT_EQ(Missing, NAME_None);
	EXPECT_EQ(FName::GetMaxNames(), Before);
	FName Added(TEXT("NameTest_NeverAdded"), FNAME_Add);
	EXPECT_NE(Added, NAME_None);
	EXPECT_EQ(FName::GetMaxNames(), Before + 1);
	EXPECT_EQ(FName(TEXT("NameTest_NeverAdded"), FNAME_Find), Added);
}

TEST(FName, NoneAndHardCodedNames)
{
	EXPECT_EQ(NAME_None, 0);
	EXPECT_EQ(FName().GetIndex(), 0);
	EXPECT_TEXTEQ(TEXT("None"), *FName());
	const TCHAR* NoneTexts[] = {nullptr, TEXT(""), TEXT("None"), TEXT("NONE")};
	for (const TCHAR* Text : NoneTexts)
		EXPECT_EQ(FName(Text), NAME_None);

	// Hard-coded names sit at their own indices and are found by text.
	EXPECT_EQ(FName(TEXT("log")), NAME_Log);
	EXPECT_EQ(FName(TEXT("Warning"), FNAME_Find).GetIndex(), (INT)NAME_Warning);
	EXPECT_TEXTEQ(TEXT("Critical"), *FName(NAME_Critical));
	EXPECT_TEXTEQ(TEXT("Core"), *FName(NAME_Core));
}

TEST(FName, IndexRoundTrip)
{
	FName Name(TEXT("NameTest_RoundTrip"));
	EXPECT_TRUE(FName::IsValidIndex(Name.GetIndex()));
	EXPECT_EQ(FName::FromIndex(Name.GetIndex()), Name);
	EXPECT_EQ(FName::FromIndex(-1), NAME_None);
	EXPECT_EQ(FName::FromIndex(FName::GetMaxNames()), NAME_None);
	EXPECT_TEXTEQ(TEXT("Invalid"), FName::SafeString(FName::GetMaxNames() + 5));
	EXPECT_TEXTEQ(TEXT("NameTest_RoundTrip"), FName::SafeString(Name.GetIndex()));
}

TEST(FName, KeysOfMaps)
{
	TMap<FName, INT> Counts;
	Counts.Set(FName(TEXT("NameTest_Mesh")), 1);
	Counts.Set(FName(TEXT("NAMETEST_MESH")), 2);
	EXPECT_EQ(Counts.Num(), 1);
	EXPECT_EQ(Counts.FindRef(FName(TEXT("nametest_mesh"))), 2);
	EXPECT_EQ(Counts.Find(FName(TEXT("NameTest_Absent"))), nullptr);
}

TEST(FName, IntrinsicFindsOrAddsAndMarksHardcoded)
{
	EXPECT_TRUE(FName::IsHardcoded(NAME_Log));
	FName Plain(TEXT("NameTest_PlainFirst"));
	EXPECT_FALSE(FName::IsHardcoded(Plain.GetIndex()));
	// An existing entry keeps its index and becomes hard-coded.
	FName Again(TEXT("NAMETEST_PLAINFIRST"), FNAME_Intrinsic);
	EXPECT_EQ(Again, Plain);
	EXPECT_TRUE(FName::IsHardcoded(Plain.GetIndex()));
	// A new one is added.
	const INT Before = FName::GetMaxNames();
	FName Fresh(TEXT("NameTest_IntrinsicFresh"), FNAME_Intrinsic);
	EXPECT_EQ(FName::GetMaxNames(), Before + 1);
	EXPECT_TRUE(FName::IsHardcoded(Fresh.GetIndex()));
	EXPECT_TEXTEQ(TEXT("NameTest_IntrinsicFresh"), *Fresh);
	EXPECT_FALSE(FName::IsHardcoded(-1));
	EXPECT_FALSE(FName::IsHardcoded(FName::GetMaxNames()));
}
