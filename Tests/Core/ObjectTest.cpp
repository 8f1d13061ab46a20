/*
 * Checks the life of objects: registration of classes at start, construction, naming, lookup by
 * path or hash, replacement, destruction and shutdown. Small test classes count destruction, ticks
 * and static construction, which makes visible what the object system does to them. Objects live
 * in numbered slots of one global table, and a handle pairs the slot with a serial so that it can
 * tell a new object from an old one in the same slot. The counters are static and outlive a test,
 * so a test that needs an exact value resets them first.
 */
#include "ObjectSystemFixture.h"
#include "Utf16Printers.h"

#include <cstdlib>
#include <set>

// Counts Destroy calls; follows one reference when references are walked.
class UTestThing : public UObject
{
	DECLARE_CLASS(UTestThing, UObject, 0, CoreTests)
public:
	UTestThing() {}
	// Null in a new object, which is how the replacement test tells a freshly built object from
	// the old one in the same memory.
	UObject* Ref = nullptr;
	static INT DestroyCount;
	void Serialize(FArchive& Ar) override
	{
		// The base part goes first and Ref after it. Serialize is also the way a walk over
		// references gets to see Ref.
		Super::Serialize(Ar);
		Ar << Ref;
	}
	void Destroy() override
	{
		// Counted before the base class does its part, so each run of Destroy adds exactly one.
		DestroyCount++;
		Super::Destroy();
	}
};
INT UTestThing::DestroyCount = 0;

class UTestDerivedThing : public UTestThing
{
	// Declares CLASS_Config without naming a configuration; the class then reports System as its
	// config name.
	DECLARE_CLASS(UTestDerivedThing, UTestThing, CLASS_Config, CoreTests)
public:
	UTestDerivedThing() {}
	static INT StaticConstructed;
	// Runs on the default object when the class is registered, not for each object constructed.
	void StaticConstructor() { StaticConstructed++; }
};
INT UTestDerivedThing::StaticConstructed = 0;

class UTestAbstractThing : public UObject
{
	DECLARE_ABSTRACT_CLASS(UTestAbstractThing, UObject, 0, CoreTests)
public:
	UTestAbstractThing() {}
};

class UTestSubsystem : public USubsystem
{
	DECLARE_CLASS(UTestSubsystem, USubsystem, 0, CoreTests)
public:
	UTestSubsystem() {}
	FLOAT Ticked = 0.f;
	void Tick(FLOAT DeltaTime) override { Ticked += DeltaTime; }
};

IMPLEMENT_CLASS(UTestThing)
IMPLEMENT_CLASS(UTestDerivedThing)
IMPLEMENT_CLASS(UTestAbstractThing)
IMPLEMENT_CLASS(UTestSubsystem)

// Ticks into a shared record; on its first tick it may delete another subsystem and make a new one.
class UTestRecordingSubsystem : public UTestSubsystem
{
	DECLARE_CLASS(UTestRecordingSubsystem, UTestSubsystem, 0, CoreTests)
public:
	UTestRecordingSubsystem() {}
	// Shared by all objects of the class, so one list shows the order across them. It holds plain
	// pointers that may outlive their objects, so compare them but do not follow them.
	static TArray<UObject*> TickOrder;
	UObject* ToDelete = nullptr;
	// Points to the caller's variable that receives the new subsystem; null means that none is
	// made.
	UTestRecordingSubsystem** ToMake = nullptr;
	void Tick(FLOAT DeltaTime) override
	{
		UTestSubsystem::Tick(DeltaTime);
		TickOrder.AddItem(this);
		// Deleting null does nothing, so no test is needed. The pointer is cleared right after, or
		// the next tick would delete the same object again.
		delete ToDelete;
		ToDelete = nullptr;
		if (ToMake)
			*ToMake = ConstructObject<UTestRecordingSubsystem>();
		ToMake = nullptr;
	}
};
TArray<UObject*> UTestRecordingSubsystem::TickOrder;
IMPLEMENT_CLASS(UTestRecordingSubsystem)

namespace
{
	class ObjectTest : public FObjectSystemTest
	{
	};
}

// This global is defined by IMPLEMENT_CLASS and is declared here so that a test can compare it
// with StaticClass.
extern "C" UClass* autoclassUTestThing;

TEST_F(ObjectTest, StartsWithTheFixedPackagesAndTheRegisteredClasses)
{
	EXPECT_TRUE(Log.Contains(NAME_Init, TEXT("Object subsystem initialized")));
	// The two fixed packages take the first slots: Core at 0 and Transient at 1.
	ASSERT_GE(UObject::GObjObjects.Num(), 2);
	EXPECT_TEXTEQ(UObject::GObjObjects(0)->GetFullName(), TEXT("Package Core"));
	EXPECT_EQ(UObject::GObjObjects(1), (UObject*)UObject::GetTransientPackage());
	EXPECT_TEXTEQ(UObject::GetTransientPackage()->GetName(), TEXT("Transient"));

	UClass* Class = UTestDerivedThing::StaticClass();
	EXPECT_EQ(autoclassUTestThing, UTestThing::StaticClass());
	EXPECT_TEXTEQ(Class->GetPathName(), TEXT("CoreTests.TestDerivedThing"));
	EXPECT_TEXTEQ(Class->GetFullName(), TEXT("Class CoreTests.TestDerivedThing"));
	EXPECT_TEXTEQ(Class->GetNameCPP(), TEXT("UTestDerivedThing"));
	EXPECT_TEXTEQ(UObject::StaticClass()->GetPathName(), TEXT("Core.Object"));
	EXPECT_EQ(Class->GetSuperClass(), UTestThing::StaticClass());
	EXPECT_TRUE(Class->IsChildOf(UObject::StaticClass()));
	EXPECT_FALSE(UTestThing::StaticClass()->IsChildOf(Class));
	// CLASS_Config comes from the declaration of the class; CLASS_Native is not written there and
	// is added for a class made in C++.
	EXPECT_TRUE((Class->ClassFlags & (CLASS_Config | CLASS_Native)) == (CLASS_Config | CLASS_Native));
	EXPECT_TRUE(UTestAbstractThing::StaticClass()->ClassFlags & CLASS_Abstract);
	EXPECT_TRUE(USubsystem::StaticClass()->ClassFlags & CLASS_Transient);
	EXPECT_TRUE(UTestSubsystem::StaticClass()->ClassFlags & CLASS_Transient); // inherited
	EXPECT_EQ(Class->ClassConfigName, FName(TEXT("System")));
	EXPECT_TRUE(Class->GetFlags() & RF_Native);
	// A bare name is searched under any outer, while a null outer needs the full path with its
	// package, as in the next line.
	EXPECT_EQ(FindObject<UClass>(ANY_PACKAGE, TEXT("TestDerivedThing")), Class);
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("CoreTests.TestThing")), UTestThing::StaticClass());

	// The default object is made at registration, where the static constructor runs on it.
	UObject* Default = Class->GetDefaultObject();
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(Default->GetClass(), Class);
	// At least 1 and not exactly 1: the counter is never reset, and a start made for an earlier
	// test in the same process adds to it.
	EXPECT_GE(UTestDerivedThing::StaticConstructed, 1);
	// An abstract class cannot be constructed, so it has no default object either.
	EXPECT_EQ(UTestAbstractThing::StaticClass()->GetDefaultObject(), nullptr);
	// Default is a UTestDerivedThing and so would match this iterator by class; the loop shows
	// that default objects are left out.
	for (TObjectIterator<UTestThing> It; It; ++It)
		EXPECT_NE(*It, Default);
}

TEST_F(ObjectTest, ConstructFindAndDestroy)
{
	UTestThing* A = ConstructObject<UTestThing>();
	UTestThing* B = ConstructObject<UTestThing>();
	// Generated names count from 0 for the class, so the first two are TestThing0 and TestThing1.
	EXPECT_TEXTEQ(A->GetName(), TEXT("TestThing0"));
	EXPECT_TEXTEQ(B->GetName(), TEXT("TestThing1"));
	EXPECT_TEXTEQ(A->GetPathName(), TEXT("Transient.TestThing0"));
	EXPECT_TEXTEQ(A->GetFullName(), TEXT("TestThing Transient.TestThing0"));
	EXPECT_EQ(A->GetOuter(), (UObject*)UObject::GetTransientPackage());
	EXPECT_EQ(FindObject<UTestThing>(UObject::GetTransientPackage(), TEXT("TestThing1")), B);
	EXPECT_EQ(FindObject<UObject>(ANY_PACKAGE, TEXT("TestThing1")), B);
	EXPECT_EQ(FindObject<UTestDerivedThing>(ANY_PACKAGE, TEXT("TestThing1")), nullptr);
	// The last argument asks for the exact class. TestThing1 is a UObject by inheritance alone, so
	// the search finds nothing.
	EXPECT_EQ(
		UObject::StaticFindObject(UObject::StaticClass(), ANY_PACKAGE, TEXT("TestThing1"), 1), nullptr); // exact class

	// Named objects in nested packages, found by dotted paths.
	UPackage* Group = UObject::CreatePackage(nullptr, TEXT("MyPkg.Group"));
	EXPECT_TEXTEQ(Group->GetPathName(), TEXT("MyPkg.Group"));
	EXPECT_EQ(UObject::CreatePackage(nullptr, TEXT("MyPkg.Group")), Group);
	UTestDerivedThing* C = ConstructObject<UTestDerivedThing>(Group, FName(TEXT("Thing")), RF_Public);
	EXPECT_TEXTEQ(C->GetPathName(), TEXT("MyPkg.Group.Thing"));
	// With an outer given, the path stops below it, so MyPkg is left off.
	EXPECT_TEXTEQ(C->GetPathName(Group->GetOuter()), TEXT("Group.Thing"));
	EXPECT_EQ(FindObject<UTestThing>(nullptr, TEXT("MyPkg.Group.Thing")), C);
	EXPECT_EQ(FindObject<UTestThing>(ANY_PACKAGE, TEXT("MyPkg.Group.Thing")), C);
	EXPECT_EQ(FindObject<UTestThing>(nullptr, TEXT("MyPkg.Other.Thing")), nullptr);
	// The outer limits the search: Thing exists, but in Group and not in the transient package.
	EXPECT_EQ(FindObject<UTestThing>(UObject::GetTransientPackage(), TEXT("Thing")), nullptr);
	EXPECT_TRUE(C->IsIn(Group->GetOuter()));
	EXPECT_EQ(C->GetOutermost(), Group->GetOuter());
	EXPECT_EQ(Cast<UTestThing>(C), C);
	EXPECT_EQ(Cast<UTestDerivedThing>(A), nullptr);
	EXPECT_EQ(Cast<UTestThing>((UObject*)nullptr), nullptr);
	// Cast answers a wrong class with null, whereas CastChecked treats it as a fatal error.
	EXPECT_THROW(CastChecked<UTestDerivedThing>(A), FFatalError);

	// Iteration by class.
	INT Things = 0, Derived = 0;
	for (TObjectIterator<UTestThing> It; It; ++It)
		Things++;
	for (TObjectIterator<UTestDerivedThing> It; It; ++It)
		Derived++;
	// A, B and C are counted, C because its class derives from UTestThing. Objects of the derived
	// class are counted again in Derived.
	EXPECT_EQ(Things, 3);
	EXPECT_EQ(Derived, 1);

	// Destroy runs once, by ConditionalDestroy or by the delete.
	UTestThing::DestroyCount = 0;
	// True says that this call destroyed the object; the second call finds it destroyed and does
	// nothing. The memory stays until the delete.
	EXPECT_TRUE(B->ConditionalDestroy());
	EXPECT_FALSE(B->ConditionalDestroy());
	EXPECT_TRUE(B->GetFlags() & RF_Destroyed);
	delete B;
	delete C;
	// B counts once, from ConditionalDestroy, and C once, from its delete. A second count for B
	// would give 3.
	EXPECT_EQ(UTestThing::DestroyCount, 2);
	EXPECT_EQ(FindObject<UTestThing>(ANY_PACKAGE, TEXT("TestThing1")), nullptr);
	EXPECT_EQ(FindObject<UTestThing>(nullptr, TEXT("MyPkg.Group.Thing")), nullptr);
}

// Unnamed objects get "<Class><N>": one per outer and class, found again by the
// printed text, and without adding to the name table.
TEST_F(ObjectTest, GeneratedNamesAreUniqueFoundByTheirTextAndAddNoName)
{
	UPackage* Outers[] = {UObject::GetTransientPackage(), UObject::CreatePackage(nullptr, TEXT("GeneratedNames"))};
	// Taken after both packages exist, since the text GeneratedNames may itself add a name.
	const INT Names = FName::GetMaxNames();
	TArray<UObject*> Made;
	// Names need to be unique only within an outer, so the outer is part of the key.
	std::set<std::pair<UObject*, FName>> Seen;
	for (INT i = 0; i < 40; i++)
		for (UPackage* Outer : Outers)
		{
			Made.AddItem(ConstructObject<UTestThing>(Outer));
			Made.AddItem(ConstructObject<UTestDerivedThing>(Outer));
		}
	// 40 rounds with two outers and two classes make 160 objects, yet the table has not grown: a
	// generated name is the class name plus a number.
	EXPECT_EQ(FName::GetMaxNames(), Names);
	for (UObject* Object : Made)
	{
		EXPECT_TRUE(Seen.insert({Object->GetOuter(), Object->GetFName()}).second) << appToUtf8(Object->GetName());
		const FString Text = Object->GetName();
		// Position 0 means that the text begins with the class name.
		EXPECT_EQ(Text.InStr(Object->GetClass()->GetName()), 0) << appToUtf8(*Text);
		EXPECT_EQ(FName(*Text, FNAME_Find), Object->GetFName());
		EXPECT_EQ(UObject::StaticFindObject(Object->GetClass(), Object->GetOuter(), *Text, 1), Object);
		EXPECT_EQ(FindObject<UObject>(nullptr, Object->GetPathName()), Object);
	}
	EXPECT_EQ(FName::GetMaxNames(), Names);

	// A name given as text that the counter would make next is passed over.
	const FString NextText = FString(UTestThing::StaticClass()->GetName()) + appItoa(UTestThing::StaticClass()->ClassUnique);
	UTestThing* Taken = ConstructObject<UTestThing>(Outers[0], FName(*NextText));
	// Without the check for a taken name, this would replace Taken in place, as happens when the
	// same name is asked for explicitly.
	UTestThing* After = ConstructObject<UTestThing>(Outers[0]);
	EXPECT_NE(After, Taken);
	EXPECT_TRUE(Taken->IsValid());
	EXPECT_TEXTEQ(*NextText, Taken->GetName());
	EXPECT_NE(After->GetFName(), Taken->GetFName());
	delete After;
	delete Taken;
	for (UObject* Object : Made)
		delete Object;
}

TEST_F(ObjectTest, HandlesOfDeletedObjectsStayInvalidWhenTheSlotIsReused)
{
	UTestThing* A = ConstructObject<UTestThing>();
	const FObjectHandle Handle = A->GetHandle();
	const INT Index = A->GetIndex();
	EXPECT_TRUE(A->IsValid());
	EXPECT_EQ(Handle.Get(), A);
	EXPECT_EQ(Handle.Get<UTestThing>(), A);
	// A typed Get also checks the class, so a valid handle can still give null.
	EXPECT_EQ(Handle.Get<UTestDerivedThing>(), nullptr);

	delete A;
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_EQ(UObject::GObjObjects(Index), nullptr);

	UTestThing* B = ConstructObject<UTestThing>();
	// The freed slot is used again at once. The index is therefore the same, and the serial is the
	// only thing that tells B from A.
	EXPECT_EQ(B->GetIndex(), Index);
	EXPECT_NE(B->GetSerial(), Handle.Serial);
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_EQ(B->GetHandle().Get(), B);
	EXPECT_FALSE(FObjectHandle().IsValid());
	// A slot past the end of the table has to be checked before it is read; the handle is just
	// invalid.
	EXPECT_FALSE(FObjectHandle(UObject::GObjObjects.Num() + 5, 0).IsValid());

	// Handles of one run of the object system match nothing in the next.
	const FObjectHandle Old = B->GetHandle();
	UObject::StaticExit();
	UObject::StaticInit();
	UTestThing* C = ConstructObject<UTestThing>();
	// After a restart the new object lands in the same slot as B did, so the old handle would
	// match it if serials began again from the same value.
	EXPECT_EQ(C->GetIndex(), Old.Index);
	EXPECT_FALSE(Old.IsValid());
}

TEST_F(ObjectTest, SameNameReplacesInPlaceAndOtherClassIsRefused)
{
	UPackage* Pkg = UObject::CreatePackage(nullptr, TEXT("ReplacePkg"));
	UTestThing* A = ConstructObject<UTestThing>(Pkg, FName(TEXT("Item")));
	// Gives the old object a value that the new one must not show.
	A->Ref = Pkg;
	const FObjectHandle OldHandle = A->GetHandle();
	UTestThing::DestroyCount = 0;

	UTestThing* B = ConstructObject<UTestThing>(Pkg, FName(TEXT("Item")));
	EXPECT_EQ(B, A); // the same memory: pointers to it stay good
	EXPECT_EQ(B->Ref, nullptr); // but a new object
	// The old object goes through Destroy before the new one is built in its memory.
	EXPECT_EQ(UTestThing::DestroyCount, 1);
	// Raw pointers stay usable after a replacement, but handles do not, because the object counts
	// as a new one.
	EXPECT_FALSE(OldHandle.IsValid());
	EXPECT_EQ(FindObject<UTestThing>(Pkg, TEXT("Item")), B);

	EXPECT_THROW(ConstructObject<UTestDerivedThing>(Pkg, FName(TEXT("Item"))), FError);
	EXPECT_THROW(ConstructObject<UPackage>(nullptr, FName(TEXT("Core"))), FError); // the fixed package stays
	// A refused construction must leave the existing object findable under its name.
	EXPECT_EQ(FindObject<UTestThing>(Pkg, TEXT("Item")), B);
}

TEST_F(ObjectTest, RefusedConstructionsAreErrors)
{
	// These are FError and not FFatalError, so a caller can catch them and go on.
	EXPECT_THROW(UObject::StaticConstructObject(UTestAbstractThing::StaticClass()), FError);
	EXPECT_THROW(UObject::StaticConstructObject(UTestThing::StaticClass(), nullptr), FError); // no outer
	EXPECT_THROW(UObject::StaticConstructObject(UTestThing::StaticClass(), (UObject*)ANY_PACKAGE), FError);
}

TEST_F(ObjectTest, PackageNamesCannotCarryPaths)
{
	// Besides separators and wildcards, the list holds an empty name and one with an empty piece
	// between two full stops.
	for (const TCHAR* Name :
		{TEXT("..\\..\\etc"), TEXT("a/b"), TEXT("C:evil"), TEXT("x\ty"), TEXT(""), TEXT("Pkg..Sub"), TEXT("wild*")})
	{
		SCOPED_TRACE(testing::PrintToString(std::u16string(Name)));
		EXPECT_THROW(UObject::CreatePackage(nullptr, Name), FError);
	}
	// Digits and a hyphen are allowed, even at the start of the name.
	EXPECT_TEXTEQ(UObject::CreatePackage(nullptr, TEXT("01-02"))->GetName(), TEXT("01-02"));
}

TEST_F(ObjectTest, ResolveNameReadsIniReferences)
{
	FStringOutputDevice Ignored;
	class FOneKeyConfig : public FConfigCacheIni
	{
	public:
		UBOOL GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const TCHAR* Filename) override
		{
			(void)Filename;
			// appStricmp gives 0 for equal texts, so a difference in either the section or the key
			// ends the lookup with 0.
			if (appStricmp(Section, TEXT("Engine.Engine")) || appStricmp(Key, TEXT("ThingClass")))
				return 0;
			Value = TEXT("CoreTests.TestDerivedThing");
			return 1;
		}
	} Config;
	// Declared after Config, so the old GConfig is back before Config is destroyed.
	TGuardValue<FConfigCache*> UseConfig(GConfig, &Config);

	UObject* Outer = nullptr;
	FString Name(TEXT("ini:Engine.Engine.ThingClass"));
	EXPECT_TRUE(UObject::ResolveName(Outer, Name, 0, 0));
	// ResolveName changes both arguments: the ini reference is replaced by its value
	// CoreTests.TestDerivedThing, whose package goes into Outer and whose last piece stays in
	// Name.
	EXPECT_EQ(Name, FString(TEXT("TestDerivedThing")));
	EXPECT_EQ(Outer, UTestDerivedThing::StaticClass()->GetOuter());
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("ini:Engine.Engine.ThingClass")), UTestDerivedThing::StaticClass());

	Outer = nullptr;
	Name = TEXT("ini:Engine.Engine.Missing");
	EXPECT_FALSE(UObject::ResolveName(Outer, Name, 0, 0));
	// The last argument decides how a failure is told: 0 returns false, 1 throws.
	EXPECT_THROW(UObject::ResolveName(Outer, Name, 0, 1), FError);
}

// The game switches the run-time collection off: whatever the keep flags, every
// object stays until it is unloaded explicitly.
TEST_F(ObjectTest, CollectGarbageKeepsEveryObject)
{
	UTestThing* Loose = ConstructObject<UTestThing>();
	UTestThing* Kept = ConstructObject<UTestThing>(UObject::GetTransientPackage(), NAME_None, RF_Standalone);
	UTestThing* Reached = ConstructObject<UTestThing>();
	// Reached has no keep flag and is referred to by Kept alone, while Loose has neither a flag
	// nor a reference. Both must survive.
	Kept->Ref = Reached;
	UPackage* Pkg = UObject::CreatePackage(nullptr, TEXT("GcPkg"));
	UTestThing* Inner = ConstructObject<UTestThing>(Pkg);
	TArray<FObjectHandle> Handles;
	for (UObject* Object : {(UObject*)Loose, (UObject*)Kept, (UObject*)Reached, (UObject*)Pkg, (UObject*)Inner})
		Handles.AddItem(Object->GetHandle());
	// Slots of deleted objects hold null, so the objects are counted and the size of the table is
	// not used.
	INT Count = 0;
	for (UObject* Object : UObject::GObjObjects)
		Count += Object != nullptr;

	// The last value is 0, so no object is protected by a flag and every one would be a candidate
	// for collection.
	for (DWORD KeepFlags : {(DWORD)(RF_Native | RF_Standalone), (DWORD)RF_Native, (DWORD)0})
	{
		UObject::CollectGarbage(KeepFlags);
		for (const FObjectHandle& Handle : Handles)
			EXPECT_TRUE(Handle.IsValid());
		INT After = 0;
		for (UObject* Object : UObject::GObjObjects)
		{
			if (Object)
			{
				After++;
				// A mark left behind by a started walk would show here even if no object was
				// deleted.
				EXPECT_FALSE(Object->GetFlags() & RF_Unreachable);
			}
		}
		EXPECT_EQ(After, Count);
	}
	EXPECT_FALSE(Log.Contains(TEXT("Garbage: objects")));
}

TEST_F(ObjectTest, StaticTickTicksSubsystems)
{
	UTestSubsystem* Subsystem = ConstructObject<UTestSubsystem>();
	UObject::StaticTick(0.5f);
	UObject::StaticTick(0.25f);
	// Both ticks arrive with their own time: 0.5 + 0.25 = 0.75.
	EXPECT_FLOAT_EQ(Subsystem->Ticked, 0.75f);
}

TEST_F(ObjectTest, StaticTickVisitsTheSubsystemsOfTheTickStartInSlotOrder)
{
	// The list is static and may hold entries from an earlier test.
	UTestRecordingSubsystem::TickOrder.Empty();
	UTestThing* Early = ConstructObject<UTestThing>();
	UTestRecordingSubsystem* A = ConstructObject<UTestRecordingSubsystem>();
	UTestRecordingSubsystem* Gone = ConstructObject<UTestRecordingSubsystem>();
	const INT SlotOfGone = Gone->GetIndex();
	delete Gone;
	// A plain object in the slot of a subsystem is not ticked; a subsystem in an earlier slot goes first.
	UTestThing* InGonesSlot = ConstructObject<UTestThing>();
	// The order expected below follows from the slots, so the test ends here if a freed slot is
	// not reused as assumed.
	ASSERT_EQ(InGonesSlot->GetIndex(), SlotOfGone);
	const INT SlotOfEarly = Early->GetIndex();
	delete Early;
	UTestRecordingSubsystem* First = ConstructObject<UTestRecordingSubsystem>();
	ASSERT_EQ(First->GetIndex(), SlotOfEarly);
	// The slots now hold, in order, First, A, the plain object and Last. First is the youngest but
	// one, yet it is ticked first.
	UTestRecordingSubsystem* Last = ConstructObject<UTestRecordingSubsystem>();
	// The first deletes the last and makes a new one: neither is ticked in this tick.
	UTestRecordingSubsystem* Made = nullptr;
	First->ToDelete = Last;
	First->ToMake = &Made;

	UObject::StaticTick(0.5f);
	ASSERT_NE(Made, nullptr);
	// Last was deleted before its turn and Made came after the tick had begun, so neither is
	// listed. Ticking from a plain list of pointers would have called the deleted Last.
	EXPECT_EQ(UTestRecordingSubsystem::TickOrder, (TArray<UObject*>{First, A}));
	UObject::StaticTick(0.25f);
	EXPECT_FLOAT_EQ(First->Ticked, 0.75f);
	// Made misses the tick of 0.5 in which it was born and gets the next one, so it holds 0.25
	// while First holds 0.75.
	EXPECT_FLOAT_EQ(Made->Ticked, 0.25f);

	// The object system's next run starts with no subsystem of the last.
	UObject::StaticExit();
	UObject::StaticInit();
	UTestRecordingSubsystem::TickOrder.Empty();
	UObject::StaticTick(1.f);
	EXPECT_EQ(UTestRecordingSubsystem::TickOrder.Num(), 0);
}

// ANY_PACKAGE is a real, aligned package object outside the table, so that converting
// it between object pointer types is sound; it still means "any outer".
TEST_F(ObjectTest, AnyPackageIsASoundPointerOutsideTheTable)
{
	UPackage* Any = ANY_PACKAGE;
	EXPECT_EQ(Any, ANY_PACKAGE);
	// A small number cast to a pointer could fail this; a real object always meets the alignment
	// of its type.
	EXPECT_EQ((UPTRINT)Any % alignof(UPackage), 0u);
	UObject* AsObject = Any;
	// It has no slot in the table, so it must not be taken for a live object, although the pointer
	// itself is sound.
	EXPECT_FALSE(AsObject->IsValid());
	for (UObject* Object : UObject::GObjObjects)
		EXPECT_NE(Object, AsObject);
	UObject* Thing = UObject::StaticConstructObject(
		UTestThing::StaticClass(), UObject::CreatePackage(nullptr, TEXT("AnyPkg")), FName(TEXT("AnyThing")));
	EXPECT_EQ(FindObject<UTestThing>(ANY_PACKAGE, TEXT("AnyThing")), Thing);
}

// A program may end with the object system started (here in a child process): it is
// shut down before the object table and the class objects go.
TEST(ObjectSystemDeathTest, AProgramMayEndWithTheObjectSystemStarted)
{
	// In this style the child process runs the test program afresh up to this statement, so it
	// does not inherit the state of the parent in mid-run.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// std::exit runs the destructors of static objects, which is where the shutdown has to happen
	// in the right order. A crash there would change the exit code from 0.
	EXPECT_EXIT(
		{
			UObject::StaticInit();
			UPackage* Package = UObject::CreatePackage(nullptr, TEXT("LeftOver"));
			UObject::StaticConstructObject(UTestThing::StaticClass(), Package, FName(TEXT("Thing")));
			std::exit(0);
		},
		::testing::ExitedWithCode(0), "");
}

// The name hash grows with the world; of objects with one name the one made last is
// still found first, before and after it grows, and every object stays findable.
TEST_F(ObjectTest, TheNameHashGrowsAndKeepsTheOrderOfOneName)
{
	// One name for three objects is possible because each lives in its own package; in the same
	// package the later would replace the earlier.
	const FName Shared(TEXT("SharedName"));
	UObject* Twins[3];
	for (INT i = 0; i < 3; i++)
		Twins[i] = UObject::StaticConstructObject(
			UTestThing::StaticClass(), UObject::CreatePackage(nullptr, *FString::Printf(TEXT("HashPkg%i"), i)), Shared);
	// The last argument searches under any outer, so all three match and the order within the hash
	// decides: the newest, Twins[2], is found.
	EXPECT_EQ(UObject::StaticFindObjectFast(nullptr, nullptr, Shared, 0, 1), Twins[2]);

	// Far more objects than the hash had buckets at the start.
	UPackage* Crowd = UObject::CreatePackage(nullptr, TEXT("HashCrowd"));
	TArray<UObject*> Many;
	for (INT i = 0; i < 20000; i++)
		Many.AddItem(UObject::StaticConstructObject(
			UTestThing::StaticClass(), Crowd, FName(*FString::Printf(TEXT("Crowd%i"), i))));
	EXPECT_EQ(UObject::StaticFindObjectFast(nullptr, nullptr, Shared, 0, 1), Twins[2]);
	// With the outer given there is one match for each, so the older objects can still be reached
	// after the growth.
	for (INT i = 0; i < 3; i++)
		EXPECT_EQ(UObject::StaticFindObjectFast(nullptr, Twins[i]->GetOuter(), Shared), Twins[i]);

	delete Twins[2];
	// With the newest gone, the one made before it comes next, so the removal kept the order of
	// the rest.
	EXPECT_EQ(UObject::StaticFindObjectFast(nullptr, nullptr, Shared, 0, 1), Twins[1]);
	// Deletes the objects at even positions. Their pointers stay in Many and must not be followed;
	// the check below uses the odd ones alone.
	for (INT i = 0; i < Many.Num(); i += 2)
		delete Many(i);
	for (INT i = 0; i < Many.Num(); i++)
	{
		// Find succeeds for deleted objects too, because a name outlives the object that had it. A
		// null result below therefore comes from the object hash and not from a missing name.
		const FName Name(*FString::Printf(TEXT("Crowd%i"), i), FNAME_Find);
		UObject* Found = UObject::StaticFindObjectFast(UTestThing::StaticClass(), Crowd, Name);
		ASSERT_EQ(Found, i % 2 ? Many(i) : nullptr) << i;
	}
	// 19999 is odd, so this object is still there, and it is found by a partial path under any
	// outer.
	EXPECT_EQ(FindObject<UTestThing>(ANY_PACKAGE, TEXT("HashCrowd.Crowd19999")), Many(19999));
}
