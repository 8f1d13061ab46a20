// The enchantment tables: lookups by name in both tables, their natives, the icon table's
// Destroy event, and loads that fail while the data files cannot be read.
#include "ObjectSystemFixture.h"
#include "ScopedGlobals.h"
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <functional>

namespace
{
	// Gives each test a new, empty pair of tables. Entries are put straight into the arrays, so
	// lookups can be tested without data files.
	class EnchantTableTest : public FObjectSystemTest
	{
	protected:
		UEnchantTable* Table = nullptr;
		UEnchantIconTable* IconTable = nullptr;

		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			// Sets the event names, among them ZORVANTHA_Destroy, which the Destroy test looks up.
			ZORVANTHA::InitZorvantha();
			Table = ConstructObject<UEnchantTable>();
			IconTable = ConstructObject<UEnchantIconTable>();
		}
		// Appends an entry of each table named Name, as a load would.
		std::pair<UEnchantInfo*, UEnchantIcon*> Add(const TCHAR* Name)
		{
			UEnchantInfo* Info = ConstructObject<UEnchantInfo>();
			Info->Name = FName(Name);
			Table->Enchants.AddItem(Info);
			UEnchantIcon* Icon = ConstructObject<UEnchantIcon>();
			Icon->Name = FName(Name);
			IconTable->Icons.AddItem(Icon);
			return {Info, Icon};
		}
		// Keeps just the text of each recorded line, in the order logged, for comparison with a
		// list of expected texts.
		TArray<FString> LogTexts() const
		{
			TArray<FString> Texts;
			for (const FRecordedLine& Line : Log.Lines)
				Texts.AddItem(Line.Text);
			return Texts;
		}
	};
}

TEST_F(EnchantTableTest, BothFindsReturnTheFirstEntryOfANameInAnyLetterCase)
{
	// An empty table must answer null.
	EXPECT_EQ(Table->Find(FName(TEXT("Burn"))), nullptr);
	EXPECT_EQ(IconTable->Find(FName(TEXT("Burn"))), nullptr);
	const auto Burn = Add(TEXT("Burn"));
	const auto Slow = Add(TEXT("Slow"));
	// Differs from the first entry in letter case alone. Its pair is dropped because no lookup may
	// return it.
	Add(TEXT("BURN"));
	// Null entries go in before the last one, so finding GodSpeed proves that the search steps
	// over them.
	Table->Enchants.AddItem(nullptr);
	IconTable->Icons.AddItem(nullptr);
	const auto Last = Add(TEXT("GodSpeed"));

	// "Bur" and "Burn " show that the whole name has to match, and "None" that a null entry isn't
	// taken for an unnamed one.
	const struct
	{
		const TCHAR* Name;
		UEnchantInfo* Info;
		UEnchantIcon* Icon;
	} Cases[] = {
		{TEXT("Burn"), Burn.first, Burn.second},
		{TEXT("burn"), Burn.first, Burn.second},
		{TEXT("Slow"), Slow.first, Slow.second},
		{TEXT("GodSpeed"), Last.first, Last.second},
		{TEXT("Bur"), nullptr, nullptr},
		{TEXT("Burn "), nullptr, nullptr},
		{TEXT("None"), nullptr, nullptr},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Table->Find(FName(Case.Name)), Case.Info) << appToUtf8(Case.Name);
		EXPECT_EQ(IconTable->Find(FName(Case.Name)), Case.Icon) << appToUtf8(Case.Name);
	}
}

TEST_F(EnchantTableTest, TheFindNativesAnswerAsFind)
{
	const auto Burn = Add(TEXT("Burn"));
	for (const TCHAR* Name : {TEXT("Burn"), TEXT("Frozen")})
	{
		// Frozen is in neither table, so for it both natives must return null.
		const UBOOL Known = appStricmp(Name, TEXT("Burn")) == 0;
		FNativeCallResult Call = appCallNative(Table, TEXT("Find"), {FScriptValue(FName(Name))}, CPT_ObjectReference);
		EXPECT_EQ(Call.Result.Object, Known ? (UObject*)Burn.first : nullptr);
		// The native is named with its exec prefix here and without it above; both spellings must
		// reach the function.
		Call = appCallNative(IconTable, TEXT("execFind"), {FScriptValue(FName(Name))}, CPT_ObjectReference);
		EXPECT_EQ(Call.Result.Object, Known ? (UObject*)Burn.second : nullptr);
	}
}

TEST_F(EnchantTableTest, ALoadLogsItsPathAndFailsLeavingTheTableAsItWas)
{
	// The loads turn this into C:/Game/System/ and then add a backslash and the file name, which
	// is why the expected paths mix both kinds of slash.
	FScopedBaseDir BaseDir(TEXT("C:\\Game\\System"));
	const auto Burn = Add(TEXT("Burn"));
	// Drops what the set-up logged, so that the list below has to match from its first line.
	Log.Reset();
	appCallNative(IconTable, TEXT("Load"), {});
	appCallNative(Table, TEXT("Load"), {});
	const TArray<FString> Texts = LogTexts();
	// The failure line of the icon table also begins with EnchantTable; only the path tells the
	// two apart.
	const TCHAR* const Expected[] = {
		TEXT("UEnchantIconTable::Load()"),
		TEXT("filepath=C:/Game/System/\\EnchantIcon.dat"),
		TEXT("EnchantTable (C:/Game/System/\\EnchantIcon.dat) Load Failed"),
		TEXT("UEnchantTable::Load()"),
		TEXT("filepath=C:/Game/System/\\Enchant.dat"),
		TEXT("EnchantTable (C:/Game/System/\\Enchant.dat) Load Failed"),
	};
	// Must stop the test on a mismatch, because the loop indexes Expected by the number of logged
	// lines.
	ASSERT_EQ(Texts.Num(), (INT)ARRAY_COUNT(Expected));
	for (INT I = 0; I < Texts.Num(); I++)
		EXPECT_TEXTEQ(Texts(I), Expected[I]);
	ASSERT_EQ(Table->Enchants.Num(), 1);
	// Comparing pointers shows that the entry itself survived the failed load, not a rebuilt copy.
	EXPECT_EQ(Table->Enchants(0), Burn.first);
	ASSERT_EQ(IconTable->Icons.Num(), 1);
	EXPECT_EQ(IconTable->Icons(0), Burn.second);
}

TEST_F(EnchantTableTest, TheIconTablesDestroyEventHasNoParameters)
{
	const FScriptLayout* Layout = appFindScriptEvent(ZORVANTHA_Destroy);
	ASSERT_NE(Layout, nullptr);
	EXPECT_EQ(Layout->Size(), 0);
	FScriptEventRecorder Events;
	Events.Attach(UEnchantIconTable::StaticClass(), ZORVANTHA_Destroy);
	IconTable->eventDestroy();
	ASSERT_EQ(Events.Count(ZORVANTHA_Destroy), 1);
	EXPECT_EQ(Events.GetEvents()(0).Object.Get(), IconTable);
	Events.Detach();
}

TEST_F(EnchantTableTest, TheFiveFlagsAreBitsZeroToFourOfTheWordAfterTheIconName)
{
	UEnchantInfo* Info = ConstructObject<UEnchantInfo>();
	// Finds the flag word by address, directly behind IconName. The next check puts GaugeType
	// right after it, so the flags take exactly one DWORD.
	const DWORD* Word = (const DWORD*)((const BYTE*)&Info->IconName + sizeof(FName));
	EXPECT_EQ((const BYTE*)&Info->GaugeType, (const BYTE*)(Word + 1));
	EXPECT_EQ(*Word, 0u);
	// The order of the setters is the bit order: index 0 must give 1 and index 4 must give 16.
	const std::function<void(UEnchantInfo&, BITFIELD)> Setters[] = {
		[](UEnchantInfo& I, BITFIELD V) { I.bShowEffect = V; },
		[](UEnchantInfo& I, BITFIELD V) { I.bShowInfo = V; },
		[](UEnchantInfo& I, BITFIELD V) { I.bShowIcon = V; },
		[](UEnchantInfo& I, BITFIELD V) { I.bHPGauge = V; },
		[](UEnchantInfo& I, BITFIELD V) { I.bMPGauge = V; },
	};
	for (INT Bit = 0; Bit < (INT)ARRAY_COUNT(Setters); Bit++)
	{
		Setters[Bit](*Info, 1);
		EXPECT_EQ(*Word, 1u << Bit) << Bit;
		// Cleared again so that the next bit is seen alone; without this, bit 3 would read 15
		// instead of 8.
		Setters[Bit](*Info, 0);
	}
}
