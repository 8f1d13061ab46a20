/*
 * Checks the global name table behind FName: text goes in, an index and an optional number come
 * out, and the text can be printed back. Comparison ignores case, and a text that ends in a plain
 * number is stored as its base text plus that number, so numbered names add no entries of their
 * own. The table is shared by the whole process and keeps what earlier tests added, so the tests
 * compare sizes before and after and use texts of their own.
 */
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
	// Printing gives the spelling that made the entry, not the one this FName was built from.
	EXPECT_TEXTEQ(TEXT("NameTest_MixedCase"), *Upper);
	EXPECT_NE(First, FName(TEXT("NameTest_Other")));
}

TEST(FName, FindOnlyDoesNotAdd)
{
	// The size is compared with itself and not with a fixed number, since it depends on which
	// names were added earlier in the process.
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
	// Null, empty text and None in either case all map to index 0, so they never make an entry.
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
	// The table size is one past the last valid index, so it is the smallest index that is out of
	// range at the top. FromIndex answers it with NAME_None, SafeString with the text Invalid.
	EXPECT_EQ(FName::FromIndex(FName::GetMaxNames()), NAME_None);
	EXPECT_TEXTEQ(TEXT("Invalid"), FName::SafeString(FName::GetMaxNames() + 5));
	EXPECT_TEXTEQ(TEXT("NameTest_RoundTrip"), FName::SafeString(Name.GetIndex()));
}

TEST(FName, KeysOfMaps)
{
	TMap<FName, INT> Counts;
	Counts.Set(FName(TEXT("NameTest_Mesh")), 1);
	Counts.Set(FName(TEXT("NAMETEST_MESH")), 2);
	// The second Set differs from the first in case alone, so it replaces the value 1 by 2 under
	// the same key.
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

TEST(FName, TextEndingInANumberIsItsBaseNumbered)
{
	// Taken before Base is made: the one entry added by the end of the loop is Base itself, and
	// the four numbered texts add none.
	const INT Before = FName::GetMaxNames();
	const FName Base(TEXT("NameTest_Numbered"));
	const struct
	{
		const TCHAR* Text;
		INT Number;
		const TCHAR* Printed;
	} Numbered[] = {
		{TEXT("NameTest_Numbered0"), 0, TEXT("NameTest_Numbered0")},
		{TEXT("NameTest_Numbered7"), 7, TEXT("NameTest_Numbered7")},
		{TEXT("NAMETEST_NUMBERED12"), 12, TEXT("NameTest_Numbered12")},
		{TEXT("NameTest_Numbered2147483646"), FName::MaxNumber, TEXT("NameTest_Numbered2147483646")},
	};
	// The largest number that splits off is 2147483646. The text with 2147483647 is one too high
	// and is kept whole in the second list below.
	for (const auto& Case : Numbered)
	{
		const FName Name(Case.Text);
		EXPECT_EQ(Name, FName(Base, Case.Number)) << appToUtf8(Case.Text);
		EXPECT_EQ(FName(Case.Text, FNAME_Find), Name);
		EXPECT_EQ(Name.GetIndex(), Base.GetIndex());
		EXPECT_EQ(Name.GetNumber(), Case.Number);
		// The printed text joins the spelling of the base with the number, so NAMETEST_NUMBERED12
		// prints as NameTest_Numbered12.
		EXPECT_TEXTEQ(Case.Printed, *Name);
		EXPECT_TEXTEQ(Case.Printed, Name.ToString());
	}
	EXPECT_EQ(FName::GetMaxNames(), Before + 1) << "numbered names share their base's entry";
	// Number 0 counts as a number: the name with 0 differs from the name with none, although both
	// have the same index.
	EXPECT_NE(FName(Base, 0), Base);
	EXPECT_NE(FName(Base, 1), FName(Base, 2));
	EXPECT_TRUE(FName(Base, 1) < FName(Base, 2));

	// Digits that would not print back the same, or no base, stay part of the text.
	for (const TCHAR* Text : {TEXT("NameTest_Numbered01"), TEXT("NameTest_Numbered00"),
			 TEXT("NameTest_Numbered2147483647"), TEXT("NameTest_Numbered99999999999"), TEXT("None5"), TEXT("12345")})
	{
		const FName Name(Text);
		EXPECT_FALSE(Name.HasNumber()) << appToUtf8(Text);
		EXPECT_NE(Name, NAME_None);
		EXPECT_NE(Name.GetIndex(), Base.GetIndex());
		EXPECT_TEXTEQ(Text, *Name);
		EXPECT_EQ(FName(Text, FNAME_Find), Name);
	}
	// Find only knows a numbered text by its base.
	EXPECT_EQ(FName(TEXT("NameTest_NoSuchBase3"), FNAME_Find), NAME_None);
	// The search for the numbered text must not have added its base on the way.
	EXPECT_EQ(FName(TEXT("NameTest_NoSuchBase"), FNAME_Find), NAME_None);

	TMap<FName, INT> Map;
	Map.Set(Base, 0);
	Map.Set(FName(Base, 1), 1);
	Map.Set(FName(Base, 2), 2);
	// Keys with one index but different numbers are separate: no number, 1 and 2 make three
	// entries.
	EXPECT_EQ(Map.Num(), 3);
	EXPECT_EQ(Map.FindRef(FName(TEXT("NameTest_Numbered2"))), 2);

	// A printed numbered text stays good while fewer than 64 others are printed.
	const TCHAR* First = *FName(Base, 1);
	for (INT i = 0; i < 60; i++)
		(void)*FName(Base, 100 + i);
	EXPECT_TEXTEQ(TEXT("NameTest_Numbered1"), First);
}
