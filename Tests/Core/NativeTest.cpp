/*
 * Checks that native functions can be called from C++ with script values, as script would call
 * them. Two test classes register natives by exported name, one of them also by number.
 * appCallNative finds a native by object and name, feeds it the arguments through an FFrame, and
 * returns the result together with the arguments as the native left them. A native reads its
 * parameters in declared order and ends with P_FINISH before it does any work. Mistakes in a call
 * surface as FError, while a number registered twice stops the next start of the object system.
 */
#include "ObjectSystemFixture.h"
#include "Utf16Printers.h"

class UTestNativeObject : public UObject
{
	DECLARE_CLASS(UTestNativeObject, UObject, 0, CoreTests)
public:
	UTestNativeObject() {}
	// (int A, optional int B = 10, out string Text, optional name Tag = "Plain") -> float
	DECLARE_FUNCTION(execDescribe);
	// (TestNativeObject Other, optional Object Fallback) -> int
	DECLARE_FUNCTION(execPickIndex);
	// Every type by value -> string; then every type by reference, each changed.
	DECLARE_FUNCTION(execJoinAll);
	// Its parameters arrive as pointers, so what it writes through them comes back in the Args of
	// the call result.
	DECLARE_FUNCTION(execChangeAll);
	// (out array<TestNativeObject> Items, out array<string> Texts) -> string; appends to both.
	DECLARE_FUNCTION(execJoinArrays);
};

class UTestNativeChild : public UTestNativeObject
{
	DECLARE_CLASS(UTestNativeChild, UTestNativeObject, 0, CoreTests)
public:
	UTestNativeChild() {}
};

IMPLEMENT_CLASS(UTestNativeObject)
IMPLEMENT_CLASS(UTestNativeChild)

void UTestNativeObject::execDescribe(FFrame& Stack, RESULT_DECL)
{
	// The reads take the arguments one after another, so their order and types must match the
	// declared parameters. A text where this int is expected is an error.
	P_GET_INT(A);
	// The default is used when the argument is a placeholder, as in the first call of the tests: 5
	// + 10 gives 15.
	P_GET_INT_OPTX(B, 10);
	P_GET_STR_REF(Text);
	P_GET_NAME_OPTX(Tag, TEXT("Plain"));
	// Closes the argument list and must follow the last read. An argument that is still left, such
	// as a fifth one here, makes the call an error.
	P_FINISH;
	*Text = FString::Printf(TEXT("%s:%i+%i"), *Tag, A, B);
	*(FLOAT*)Result = (FLOAT)(A + B);
}
IMPLEMENT_FUNCTION(UTestNativeObject, -1, execDescribe)

void UTestNativeObject::execPickIndex(FFrame& Stack, RESULT_DECL)
{
	P_GET_OBJECT(UTestNativeObject, Other);
	// With Other null and Fallback left out, the default makes the native answer with the index of
	// the object it was called on.
	P_GET_OBJECT_OPTX(UObject, Fallback, this);
	P_FINISH;
	*(INT*)Result = Other ? Other->GetIndex() : Fallback->GetIndex();
}
// The number 4090 also puts this native into GNatives at that index, which the registry test
// relies on.
IMPLEMENT_FUNCTION(UTestNativeObject, 4090, execPickIndex)

void UTestNativeObject::execJoinAll(FFrame& Stack, RESULT_DECL)
{
	P_GET_BYTE(B);
	P_GET_UBOOL(U);
	P_GET_FLOAT(F);
	P_GET_STR(S);
	P_GET_NAME(N);
	// A null object is a valid argument and is printed as None, so the pointer is tested before
	// its name is read.
	P_GET_OBJECT(UObject, O);
	P_GET_VECTOR(V);
	P_GET_ROTATOR(R);
	P_FINISH;
	*(FString*)Result = FString::Printf(TEXT("%i %i %.1f %s %s %s %.0f,%.0f,%.0f %i,%i,%i"), (INT)B, U, (DOUBLE)F, *S,
		*N, O ? O->GetName() : TEXT("None"), (DOUBLE)V.X, (DOUBLE)V.Y, (DOUBLE)V.Z, R.Pitch, R.Yaw, R.Roll);
}
IMPLEMENT_FUNCTION(UTestNativeObject, -1, execJoinAll)

void UTestNativeObject::execChangeAll(FFrame& Stack, RESULT_DECL)
{
	P_GET_BYTE_REF(B);
	P_GET_UBOOL_REF(U);
	P_GET_FLOAT_REF(F);
	P_GET_STR_REF(S);
	P_GET_NAME_REF(N);
	P_GET_OBJECT_REF(UObject, O);
	P_GET_VECTOR_REF(V);
	P_GET_ROTATOR_REF(R);
	// The test passes a placeholder here, so the 99 written below shows that an out value needs no
	// input value.
	P_GET_INT_REF(I);
	P_FINISH;
	(void)Result;
	*B += 1;
	*U = !*U;
	*F *= 2.f;
	*S += TEXT("!");
	*N = FName(TEXT("Changed"));
	*O = this;
	*V = *V + FVector(1.f, 1.f, 1.f);
	*R = *R + FRotator(1, 1, 1);
	*I = 99;
}
IMPLEMENT_FUNCTION(UTestNativeObject, -1, execChangeAll)

void UTestNativeObject::execJoinArrays(FFrame& Stack, RESULT_DECL)
{
	P_GET_OBJECTARRAY_REF(UTestNativeObject, Items);
	P_GET_STRARRAY_REF(Texts);
	P_FINISH;
	// The text is built before the arrays are changed, so it lists what the caller passed and not
	// the two entries added below.
	FString Joined;
	for (UObject* Item : *Items)
		Joined += FString(Item ? Item->GetName() : TEXT("None")) + TEXT(" ");
	for (const FString& Text : *Texts)
		Joined += FString(TEXT("[")) + Text + TEXT("]");
	// Items and Texts point to the caller's arrays as the call sees them; one entry more in each
	// shows that a changed length comes back too.
	Items->AddItem(this);
	Texts->AddItem(FString(TEXT("added")));
	*(FString*)Result = Joined;
}
IMPLEMENT_FUNCTION(UTestNativeObject, -1, execJoinArrays)

namespace
{
	class NativeTest : public FObjectSystemTest
	{
	protected:
		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			// The base SetUp has to run first, because an object can be constructed only once the
			// object system is started.
			Object = ConstructObject<UTestNativeObject>();
		}
		UTestNativeObject* Object = nullptr;
	};
}

TEST_F(NativeTest, CalledByNameWithOptionalAndOutParameters)
{
	// B omitted (its default), Text an out-parameter passed as a placeholder, Tag absent.
	FNativeCallResult Call =
		appCallNative(Object, TEXT("execDescribe"), {FScriptValue(5), FScriptValue(), FScriptValue()}, CPT_Float);
	EXPECT_FLOAT_EQ(Call.Result.Float, 15.f);
	ASSERT_EQ(Call.Args.Num(), 3);
	// Args keeps the positions of the call, so Text is found at index 2 even though the
	// placeholder for B came before it.
	EXPECT_TEXTEQ(Call.Args[2].String, TEXT("Plain:5+10"));

	// Given values replace the defaults; "Describe" names the same native.
	Call = appCallNative(Object, TEXT("Describe"),
		{FScriptValue(5), FScriptValue(7), FScriptValue(TEXT("old")), FScriptValue(FName(TEXT("Tagged")))}, CPT_Float);
	EXPECT_FLOAT_EQ(Call.Result.Float, 12.f);
	EXPECT_TEXTEQ(Call.Args[2].String, TEXT("Tagged:5+7"));

	// A subclass object reaches its base class's natives.
	UTestNativeChild* Child = ConstructObject<UTestNativeChild>();
	// The child class registers no native of its own. The lookup goes up to its base class and
	// finds execDescribe there: 1 + 2 gives 3.
	Call = appCallNative(Child, TEXT("execDescribe"), {FScriptValue(1), FScriptValue(2), FScriptValue()}, CPT_Float);
	EXPECT_FLOAT_EQ(Call.Result.Float, 3.f);
}

TEST_F(NativeTest, EveryTypeByValueAndByReference)
{
	// The second object of its class in this test, after the one from SetUp, so its generated name
	// is TestNativeObject1 and can be written into the expected text.
	UTestNativeObject* Other = ConstructObject<UTestNativeObject>();
	FNativeCallResult Call = appCallNative(Object, TEXT("execJoinAll"),
		{FScriptValue((BYTE)3), FScriptValue::MakeBool(1), FScriptValue(1.5f), FScriptValue(TEXT("s")),
			FScriptValue(FName(TEXT("n"))), FScriptValue((UObject*)Other), FScriptValue(FVector(1.f, 2.f, 3.f)),
			FScriptValue(FRotator(4, 5, 6))},
		CPT_String);
	EXPECT_TEXTEQ(Call.Result.String, TEXT("3 1 1.5 s n TestNativeObject1 1,2,3 4,5,6"));

	Call = appCallNative(Object, TEXT("execChangeAll"),
		{FScriptValue((BYTE)3), FScriptValue::MakeBool(1), FScriptValue(1.5f), FScriptValue(TEXT("s")),
			FScriptValue(FName(TEXT("n"))), FScriptValue((UObject*)nullptr), FScriptValue(FVector(1.f, 2.f, 3.f)),
			FScriptValue(FRotator(4, 5, 6)), FScriptValue()});
	// An assertion that ends the test, since the lines below read up to index 8.
	ASSERT_EQ(Call.Args.Num(), 9);
	EXPECT_EQ(Call.Args[0], FScriptValue((BYTE)4));
	// The bool is flipped from 1 to 0 and compared as a bool value, not as an int.
	EXPECT_EQ(Call.Args[1], FScriptValue::MakeBool(0));
	EXPECT_EQ(Call.Args[2], FScriptValue(3.f));
	EXPECT_EQ(Call.Args[3], FScriptValue(TEXT("s!")));
	EXPECT_EQ(Call.Args[4], FScriptValue(FName(TEXT("Changed"))));
	// A null object passed by reference can be filled in: the native stores the object it was
	// called on.
	EXPECT_EQ(Call.Args[5], FScriptValue((UObject*)Object));
	EXPECT_EQ(Call.Args[6], FScriptValue(FVector(2.f, 3.f, 4.f)));
	EXPECT_EQ(Call.Args[7], FScriptValue(FRotator(5, 6, 7)));
	EXPECT_EQ(Call.Args[8], FScriptValue(99));
}

TEST_F(NativeTest, ObjectArgumentsAreCheckedAgainstTheirClass)
{
	UTestNativeObject* Other = ConstructObject<UTestNativeObject>();
	// Three calls cover the choice in the native: Other given returns its index, null alone falls
	// back to the called object, and null with a Fallback returns the index of the Fallback.
	EXPECT_EQ(appCallNative(Object, TEXT("execPickIndex"), {FScriptValue((UObject*)Other)}, CPT_Int).Result.Int,
		Other->GetIndex());
	EXPECT_EQ(appCallNative(Object, TEXT("execPickIndex"), {FScriptValue((UObject*)nullptr)}, CPT_Int).Result.Int,
		Object->GetIndex());
	EXPECT_EQ(appCallNative(Object, TEXT("execPickIndex"),
				  {FScriptValue((UObject*)nullptr), FScriptValue((UObject*)Other)}, CPT_Int)
				  .Result.Int,
		Other->GetIndex());
	// A package is no UTestNativeObject.
	EXPECT_THROW(
		appCallNative(Object, TEXT("execPickIndex"), {FScriptValue((UObject*)UObject::GetTransientPackage())}, CPT_Int),
		FError);
}

TEST_F(NativeTest, ArraysOfObjectsAndStringsReachANativeByNameAndComeBack)
{
	UTestNativeObject* Other = ConstructObject<UTestNativeObject>();
	FNativeCallResult Call = appCallNative(Object, TEXT("JoinArrays"),
		{FScriptValue::MakeObjectArray({Other, nullptr}), FScriptValue::MakeStringArray({TEXT("a"), TEXT("")})},
		CPT_String);
	// A null entry shows as None and an empty text as a pair of brackets with nothing inside; both
	// are kept as entries and not dropped.
	EXPECT_TEXTEQ(Call.Result.String, FString(Other->GetName()) + TEXT(" None [a][]"));
	EXPECT_EQ(Call.Args[0], FScriptValue::MakeObjectArray({Other, nullptr, Object}));
	EXPECT_EQ(Call.Args[1], FScriptValue::MakeStringArray({TEXT("a"), TEXT(""), TEXT("added")}));

	// Out arrays passed as placeholders arrive empty; an entry of another class is an error.
	Call = appCallNative(Object, TEXT("JoinArrays"), {FScriptValue(), FScriptValue()}, CPT_String);
	EXPECT_TEXTEQ(Call.Result.String, TEXT(""));
	EXPECT_EQ(Call.Args[0], FScriptValue::MakeObjectArray({Object}));
	EXPECT_THROW(appCallNative(Object, TEXT("JoinArrays"),
					 {FScriptValue::MakeObjectArray({UObject::GetTransientPackage()}), FScriptValue()}, CPT_String),
		FError);
	// The kind of array is checked as well as its entries: an array of texts is refused where
	// objects are expected.
	EXPECT_THROW(appCallNative(Object, TEXT("JoinArrays"),
					 {FScriptValue::MakeStringArray({TEXT("a")}), FScriptValue()}, CPT_String),
		FError);
}

TEST_F(NativeTest, BadCallsAreErrors)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Native;
		TArray<FScriptValue> Args;
	};
	const FCase Cases[] = {
		{"wrong type", TEXT("execDescribe"), {FScriptValue(TEXT("5")), FScriptValue(), FScriptValue()}},
		{"required argument missing", TEXT("execDescribe"), {}},
		{"required argument passed empty", TEXT("execDescribe"), {FScriptValue(), FScriptValue(), FScriptValue()}},
		{"reference argument missing", TEXT("execDescribe"), {FScriptValue(5)}},
		{"arguments left over", TEXT("execDescribe"),
			{FScriptValue(5), FScriptValue(1), FScriptValue(), FScriptValue(FName(TEXT("T"))), FScriptValue(1)}},
		{"unknown native", TEXT("execNoSuchNative"), {}},
	};
	// The cases share one native where they can, so each differs from a good call in one respect:
	// the first argument's type or presence, the missing reference, or one argument too many.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_THROW(appCallNative(Object, Case.Native, Case.Args, CPT_Float), FError);
	}
	// A native of a subclass is not there for the base class.
	EXPECT_THROW(appCallNative(UObject::GetTransientPackage(), TEXT("execDescribe"), {FScriptValue(1)}), FError);
}

TEST_F(NativeTest, RegistryByExportedNameAndByNumber)
{
	// The exported name is the text int, the C++ class name and the function name, joined without
	// separators.
	EXPECT_EQ(appFindNative(TEXT("intUTestNativeObjectexecDescribe")), (Native)&UTestNativeObject::execDescribe);
	EXPECT_EQ(appFindNative(TEXT("intutestnativeobjectexecdescribe")), nullptr); // exported names are exact
	// The registry holds a native under the class that declares it. Reaching it from a child
	// object is the work of appCallNative, not of this lookup.
	EXPECT_EQ(appFindNative(TEXT("intUTestNativeChildexecDescribe")), nullptr);
	EXPECT_EQ(GNatives[4090], (Native)&UTestNativeObject::execPickIndex);

	// A number taken twice stops the next start of the object system.
	{
		// Puts the recorded duplicate back when the block ends. Without that, the start after the
		// block would fail as well.
		TGuardValue<INT> KeepDuplicate(GNativeDuplicate);
		GRegisterNative(4090, (Native)&UTestNativeObject::execDescribe);
		EXPECT_EQ(GNativeDuplicate, 4090);
		// The first registration wins; the duplicate is just recorded in GNativeDuplicate.
		EXPECT_EQ(GNatives[4090], (Native)&UTestNativeObject::execPickIndex);
		// The duplicate is reported at start, so the running object system has to be shut down
		// before StaticInit can show it.
		UObject::StaticExit();
		EXPECT_THROW(UObject::StaticInit(), FFatalError);
	}
	// Starts again after the failed attempt, which also shows that such a failure leaves nothing
	// behind that blocks a later start.
	UObject::StaticInit();
	EXPECT_TRUE(UObject::IsInitialized());
}
