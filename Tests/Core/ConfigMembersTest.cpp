/*
 * Tests how objects take member values from ini text when they are constructed. Each class
 * registers its members in StaticConstructor, and FTestEntry describes its fields so that it can
 * be read from text in parentheses. A test passes ini text to Start, constructs objects with Make,
 * then looks at the members and at the recorded log lines. Values apply from the base class's
 * section to the subclass's, over those the constructor set.
 */
#include "Core.h"
#include "ScopedGlobals.h"
#include "TestFolder.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

namespace
{
	struct FTestPlainRecord
	{
		INT Values[4] = {};
	};

	// Count and bSecond have defaults other than zero, so a field that kept its default can be
	// told from one that was cleared.
	struct FTestEntry
	{
		FString Name;
		INT Count = 7;
		FLOAT Scale = 1.f;
		BYTE Level = 0;
		BITFIELD bFirst : 1 = 0;
		BITFIELD bSecond : 1 = 1;
		FName Tag;
		TArray<FString> Parts;
		TArray<FTestPlainRecord> Records; // no text form

		static const FConfigStruct& StaticConfigStruct()
		{
			// Built on the first call and shared afterwards. Bit fields go through CONFIG_BIT,
			// since C++ gives them no address or member offset.
			static const FConfigStruct Struct = MakeConfigStruct<FTestEntry>(TEXT("TestEntry"),
				{CONFIG_MEMBER(FTestEntry, Name), CONFIG_MEMBER(FTestEntry, Count), CONFIG_MEMBER(FTestEntry, Scale),
					CONFIG_MEMBER(FTestEntry, Level), CONFIG_BIT(FTestEntry, bFirst), CONFIG_BIT(FTestEntry, bSecond),
					CONFIG_MEMBER(FTestEntry, Tag), CONFIG_MEMBER(FTestEntry, Parts),
					CONFIG_MEMBER(FTestEntry, Records)});
			return Struct;
		}
	};
}

class UConfigMembersBase : public UObject
{
	DECLARE_CLASS(UConfigMembersBase, UObject, CLASS_Config, CoreTests)

public:
	UConfigMembersBase() = default;
	INT Limit = 3;
	FString Title = TEXT("Untitled");
	UBOOL bEnabled = 0;
	TArray<FTestEntry> Entries;

	void StaticConstructor()
	{
		// Registers just on this class's own object. When this runs for a subclass, GetClass() is
		// the subclass, and the base members would be added to it as well.
		if (GetClass() != StaticClass())
			return;
		GetClass()->AddConfigMember(CONFIG_MEMBER(UConfigMembersBase, Limit));
		GetClass()->AddConfigMember(CONFIG_MEMBER(UConfigMembersBase, Title));
		GetClass()->AddConfigMember(CONFIG_BOOL(UConfigMembersBase, bEnabled));
		GetClass()->AddConfigMember(CONFIG_MEMBER(UConfigMembersBase, Entries));
	}
};

class UConfigMembersDerived : public UConfigMembersBase
{
	DECLARE_CLASS(UConfigMembersDerived, UConfigMembersBase, CLASS_Config, CoreTests)

public:
	UConfigMembersDerived() = default;
	FLOAT Speed = 0.5f;

	void StaticConstructor()
	{
		// The same guard as in the base; Speed is the one member this class adds.
		if (GetClass() != StaticClass())
			return;
		GetClass()->AddConfigMember(CONFIG_MEMBER(UConfigMembersDerived, Speed));
	}
};

// The same members, but the class is no config class: nothing is read.
class UConfigMembersUnflagged : public UObject
{
	DECLARE_CLASS(UConfigMembersUnflagged, UObject, 0, CoreTests)

public:
	UConfigMembersUnflagged() = default;
	INT Limit = 3;
	void StaticConstructor() { GetClass()->AddConfigMember(CONFIG_MEMBER(UConfigMembersUnflagged, Limit)); }
};

IMPLEMENT_CLASS(UConfigMembersBase)
IMPLEMENT_CLASS(UConfigMembersDerived)
IMPLEMENT_CLASS(UConfigMembersUnflagged)

namespace
{
	class ConfigMembersTest : public ::testing::Test
	{
	protected:
		// The order of these members matters: the folder comes before the base directory made from
		// it, and the log and the cache come before the guards that point to them. Destruction
		// runs in reverse, so the guards go first.
		FTestFolder Folder;
		FScopedBaseDir BaseDir{Folder.Text("System/")};
		FConfigCacheIni Config;
		FOutputDeviceRecorder Log;
		TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
		TGuardValue<FConfigCache*> ConfigGuard{GConfig, &Config};

		// Call this before making any object. The ini file is written first, then the cache is set
		// up on it, and then the object system starts.
		void Start(const std::string& Ini)
		{
			Folder.Write("System/Test.ini", Ini);
			Config.Init(TEXT("Test.ini"), TEXT("TestUser.ini"), 1);
			UObject::StaticInit();
		}
		// Runs before the fixture's members are destroyed, so the log and the cache still exist
		// while the object system shuts down.
		void TearDown() override { UObject::StaticExit(); }

		template <class T>
		T* Make()
		{
			return ConstructObject<T>();
		}
		INT LinesWith(const TCHAR* Text) const
		{
			INT Count = 0;
			// Adds 1 for a line that has the text, however often it occurs in it.
			for (const FRecordedLine& Line : Log.Lines)
				Count += Line.Text.InStr(Text) != INDEX_NONE;
			return Count;
		}
	};
}

TEST_F(ConfigMembersTest, ScalarsByKeyOverTheBaseClassesValues)
{
	// Sections are named after package and class, without the leading U of the C++ name. The
	// derived section leaves out Limit and bEnabled, so those come from the base's.
	Start("[CoreTests.ConfigMembersBase]\nLimit=10\nTitle=Base title\nbEnabled=True\n"
		  "[CoreTests.ConfigMembersDerived]\nTitle=Derived title\nSpeed=2.25\n");
	UConfigMembersBase* Base = Make<UConfigMembersBase>();
	EXPECT_EQ(Base->Limit, 10);
	EXPECT_TEXTEQ(*Base->Title, TEXT("Base title"));
	EXPECT_EQ(Base->bEnabled, 1);

	UConfigMembersDerived* Derived = Make<UConfigMembersDerived>();
	EXPECT_EQ(Derived->Limit, 10); // from the base's section
	EXPECT_TEXTEQ(*Derived->Title, TEXT("Derived title")); // its own section wins
	EXPECT_FLOAT_EQ(Derived->Speed, 2.25f);
	EXPECT_EQ(Derived->bEnabled, 1);

	UConfigMembersUnflagged* Unflagged = Make<UConfigMembersUnflagged>();
	EXPECT_EQ(Unflagged->Limit, 3);
}

TEST_F(ConfigMembersTest, MissingSectionsAndKeysKeepTheConstructorsValues)
{
	// Limit is there, but in a section that belongs to neither class.
	Start("[Other]\nLimit=99\n");
	UConfigMembersDerived* Derived = Make<UConfigMembersDerived>();
	EXPECT_EQ(Derived->Limit, 3);
	EXPECT_TEXTEQ(*Derived->Title, TEXT("Untitled"));
	EXPECT_FLOAT_EQ(Derived->Speed, 0.5f);
	EXPECT_EQ(Derived->Entries.Num(), 0);
}

TEST_F(ConfigMembersTest, StructureArrayFromRepeatedLines)
{
	Start("[CoreTests.ConfigMembersBase]\n"
		  "Entries=(Name=\"Orc \\\"Chief\\\"\",Count=5,Scale=1.5,Level=300,bFirst=True,bSecond=False,Tag=Boss,"
		  "Parts=(\"a, b\",c))\n"
		  "Entries=( Name = Elf , Unknown=(x,(y)) )\n"
		  "Entries=()\n"
		  "entries=(Name=Lower)\n");
	UConfigMembersBase* Base = Make<UConfigMembersBase>();
	// Each line adds one element, and the key in lower case counts too.
	ASSERT_EQ(Base->Entries.Num(), 4);
	const FTestEntry& Orc = Base->Entries(0);
	EXPECT_TEXTEQ(*Orc.Name, TEXT("Orc \"Chief\""));
	EXPECT_EQ(Orc.Count, 5);
	EXPECT_FLOAT_EQ(Orc.Scale, 1.5f);
	// 300 is held at the largest BYTE value and does not wrap to 44.
	EXPECT_EQ(Orc.Level, 255);
	EXPECT_EQ(Orc.bFirst, 1u);
	EXPECT_EQ(Orc.bSecond, 0u);
	EXPECT_EQ(Orc.Tag, FName(TEXT("Boss")));
	ASSERT_EQ(Orc.Parts.Num(), 2);
	// The comma inside the quotes is part of the text and does not separate elements.
	EXPECT_TEXTEQ(*Orc.Parts(0), TEXT("a, b"));
	EXPECT_TEXTEQ(*Orc.Parts(1), TEXT("c"));

	// Fields not given keep their defaults; an unknown field is skipped whole.
	const FTestEntry& Elf = Base->Entries(1);
	// The spaces around the name and the value are dropped.
	EXPECT_TEXTEQ(*Elf.Name, TEXT("Elf"));
	EXPECT_EQ(Elf.Count, 7);
	EXPECT_EQ(Elf.bSecond, 1u);
	// Empty parentheses still add an element, made of defaults.
	EXPECT_TRUE(Base->Entries(2).Name.IsEmpty());
	EXPECT_TEXTEQ(*Base->Entries(3).Name, TEXT("Lower"));
}

TEST_F(ConfigMembersTest, TheSubclassSectionReplacesTheWholeArray)
{
	Start("[CoreTests.ConfigMembersBase]\nEntries=(Name=A)\nEntries=(Name=B)\n"
		  "[CoreTests.ConfigMembersDerived]\nEntries=(Name=C)\n");
	EXPECT_EQ(Make<UConfigMembersBase>()->Entries.Num(), 2);
	UConfigMembersDerived* Derived = Make<UConfigMembersDerived>();
	// One element, not three: the subclass's lines do not add to the base's.
	ASSERT_EQ(Derived->Entries.Num(), 1);
	EXPECT_TEXTEQ(*Derived->Entries(0).Name, TEXT("C"));
}

TEST_F(ConfigMembersTest, AFieldWithoutTextFormKeepsItsDefaultAndIsLoggedOnce)
{
	Start("[CoreTests.ConfigMembersBase]\n"
		  "Entries=(Name=A,Records=((Values=1),(Values=2)))\nEntries=(Name=B,Records=())\n");
	UConfigMembersBase* Base = Make<UConfigMembersBase>();
	ASSERT_EQ(Base->Entries.Num(), 2);
	EXPECT_EQ(Base->Entries(0).Records.Num(), 0);
	EXPECT_TEXTEQ(*Base->Entries(1).Name, TEXT("B"));
	// Both entries give Records, yet there is a single log line, and the other fields of the
	// entries are still read.
	EXPECT_EQ(LinesWith(TEXT("config member Records has no text form")), 1);
}

TEST_F(ConfigMembersTest, MalformedElementsAreLeftOutWithAWarning)
{
	// Broken in different ways: parentheses missing, unclosed or left over, an open quote, no
	// field name, no equals sign, a plain value or a nested list where Parts takes a list of
	// strings, a trailing comma, and nesting far deeper than the Unknown field accepted above.
	const char* Malformed[] = {
		"Name=A",
		"(Name=\"A)",
		"(Name=A",
		"(Name=A))",
		"(=A)",
		"(Name A)",
		"(Parts=a)",
		"(Parts=(a,(b)))",
		"(Name=A,)",
		"(Unknown=((((((((((((((((((x))))))))))))))))))",
	};
	// Good entries stand on both sides of the bad ones, to show that reading goes on after them.
	std::string Ini = "[CoreTests.ConfigMembersBase]\nEntries=(Name=First)\n";
	for (const char* Text : Malformed)
		Ini += std::string("Entries=") + Text + "\n";
	Ini += "Entries=(Name=Last)\n";
	Start(Ini);
	UConfigMembersBase* Base = Make<UConfigMembersBase>();
	ASSERT_EQ(Base->Entries.Num(), 2);
	EXPECT_TEXTEQ(*Base->Entries(0).Name, TEXT("First"));
	EXPECT_TEXTEQ(*Base->Entries(1).Name, TEXT("Last"));
	// One warning for each bad line.
	EXPECT_EQ(LinesWith(TEXT("is malformed and left out")), (INT)(sizeof(Malformed) / sizeof(Malformed[0])));
}

TEST_F(ConfigMembersTest, NativeClassesReportTheirSizeAsPropertiesSize)
{
	Start("");
	// The size of the whole C++ object, inherited members included.
	EXPECT_EQ(UConfigMembersDerived::StaticClass()->GetPropertiesSize(), (INT)sizeof(UConfigMembersDerived));
	EXPECT_EQ(UObject::StaticClass()->GetPropertiesSize(), (INT)sizeof(UObject));
}
