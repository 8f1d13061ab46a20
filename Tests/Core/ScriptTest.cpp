/*
 * Checks how script events travel from an object to a handler and back. An event raiser packs its
 * arguments into a struct and passes it to ProcessEvent as an untyped block; an FScriptLayout,
 * declared under the event's name, tells the callee where each parameter lies and which ones
 * return. Handlers are attached to classes, either directly or by FScriptEventRecorder, and found
 * through the class chain. SetUp declares the layouts first, because attaching a handler to an
 * undeclared event without a layout is an error.
 */
#include "ObjectSystemFixture.h"
#include "Utf16Printers.h"

// Raises its events as engine event raisers do: a packed block of parameters.
class UTestScriptObject : public UObject
{
	DECLARE_CLASS(UTestScriptObject, UObject, 0, CoreTests)
public:
	UTestScriptObject() {}

	// Order and types must match AskLayout entry for entry, since ProcessEvent sees only a pointer
	// and finds the members by computed offsets. A change here needs the same change there.
	struct FAskParms
	{
		INT Id;
		FString Answer;
		FName Kind;
		UObject* Other;
		FVector Where;
		FRotator Facing;
		BYTE Mode;
		FLOAT Weight;
		UBOOL bFlag;
		UBOOL ReturnValue;
	};
	// Arguments are copied in and ReturnValue starts at 0, so an event nobody answers returns
	// false. Only Answer and ReturnValue are read back.
	UBOOL eventAsk(INT Id, FString& Answer, FName Kind, UObject* Other, FVector Where, FRotator Facing, BYTE Mode,
		FLOAT Weight, UBOOL bFlag)
	{
		FAskParms Parms{Id, Answer, Kind, Other, Where, Facing, Mode, Weight, bFlag, 0};
		// FindFunctionChecked raises a fatal error when no handler is attached, so Ask cannot be
		// raised unheard.
		ProcessEvent(FindFunctionChecked(FName(TEXT("Ask"))), &Parms);
		Answer = Parms.Answer;
		return Parms.ReturnValue;
	}
	// The flags decide what returns to the caller: Answer as an out-parameter and ReturnValue as
	// the result. The rest go in only.
	static FScriptLayout AskLayout()
	{
		return FScriptLayout()
			.Int(FName(TEXT("Id")))
			.Str(FName(TEXT("Answer")), CPF_OutParm)
			.Name(FName(TEXT("Kind")))
			.Object(FName(TEXT("Other")))
			.Vector(FName(TEXT("Where")))
			.Rotator(FName(TEXT("Facing")))
			.Byte(FName(TEXT("Mode")))
			.Float(FName(TEXT("Weight")))
			.Bool(FName(TEXT("bFlag")))
			.Bool(FName(TEXT("ReturnValue")), CPF_ReturnParm);
	}
};

// Adds nothing of its own; it gives the tests a second class whose lookups have to reach the base
// class.
class UTestScriptChild : public UTestScriptObject
{
	DECLARE_CLASS(UTestScriptChild, UTestScriptObject, 0, CoreTests)
public:
	UTestScriptChild() {}
};

IMPLEMENT_CLASS(UTestScriptObject)
IMPLEMENT_CLASS(UTestScriptChild)

namespace
{
	const FName NAME_Ask(TEXT("Ask"));
	const FName NAME_Ping(TEXT("Ping"));

	struct FPingParms
	{
		INT Value;
		INT Doubled;
	};

	class ScriptTest : public FObjectSystemTest
	{
	protected:
		void SetUp() override
		{
			FObjectSystemTest::SetUp();
			appDeclareScriptEvent(NAME_Ask, UTestScriptObject::AskLayout());
			appDeclareScriptEvent(
				NAME_Ping, FScriptLayout().Int(FName(TEXT("Value"))).Int(FName(TEXT("Doubled")), CPF_OutParm));
			// The order fixes the generated names: Object becomes TestScriptObject0 and Other
			// TestScriptObject1, which the expected texts below spell out.
			Object = ConstructObject<UTestScriptObject>();
			Other = ConstructObject<UTestScriptObject>();
		}
		// The fixed arguments reappear in the expected log line of the recorder test, so the two
		// have to be changed together.
		UBOOL Ask(UTestScriptObject* Target, FString& Answer)
		{
			return Target->eventAsk(
				7, Answer, FName(TEXT("Greeting")), Other, FVector(1.f, 2.f, 3.f), FRotator(1, 2, 3), 4, 0.5f, 1);
		}
		UTestScriptObject* Object = nullptr;
		UTestScriptObject* Other = nullptr;
	};
}

TEST_F(ScriptTest, LayoutMatchesTheCompilersPacking)
{
	const FScriptLayout Layout = UTestScriptObject::AskLayout();
	UTestScriptObject::FAskParms P{};
	const BYTE* Base = (const BYTE*)&P;
	// The compiler's own offsets, as the distance of each member from the start of the struct.
	// They include the padding it puts after Mode, a single byte followed by a FLOAT.
	const INT Expected[] = {(INT)((const BYTE*)&P.Id - Base), (INT)((const BYTE*)&P.Answer - Base),
		(INT)((const BYTE*)&P.Kind - Base), (INT)((const BYTE*)&P.Other - Base), (INT)((const BYTE*)&P.Where - Base),
		(INT)((const BYTE*)&P.Facing - Base), (INT)((const BYTE*)&P.Mode - Base), (INT)((const BYTE*)&P.Weight - Base),
		(INT)((const BYTE*)&P.bFlag - Base), (INT)((const BYTE*)&P.ReturnValue - Base)};
	ASSERT_EQ(Layout.Num(), (INT)ARRAY_COUNT(Expected));
	for (INT i = 0; i < Layout.Num(); i++)
		EXPECT_EQ(Layout[i].Offset, Expected[i]) << "parameter " << i;
	EXPECT_EQ(Layout.Size(), (INT)sizeof(P));
	// A lone byte needs no alignment beyond 1, so the size is not rounded up to 4 or 8.
	EXPECT_EQ(FScriptLayout().Byte(FName(TEXT("A"))).Size(), 1);
	EXPECT_EQ(FScriptLayout().Size(), 0);
}

TEST_F(ScriptTest, RecorderLogsTypedParametersInOrderAndAnswersOutParameters)
{
	FOutputDeviceRecorder EventLog;
	FScriptEventRecorder Recorder(&EventLog);
	Recorder.Attach(UTestScriptObject::StaticClass(), NAME_Ask);
	Recorder.SetOut(NAME_Ask, FName(TEXT("Answer")), FScriptValue(TEXT("Bob")));
	Recorder.SetOut(NAME_Ask, FName(TEXT("ReturnValue")), FScriptValue::MakeBool(1));

	FString Answer(TEXT("in"));
	EXPECT_TRUE(Ask(Object, Answer));
	EXPECT_TEXTEQ(Answer, TEXT("Bob"));

	ASSERT_EQ(EventLog.Lines.Num(), 1);
	// The line shows the parameters as they went in, before the answers are applied: Answer is
	// still "in" and ReturnValue is False, although the caller gets Bob and true.
	EXPECT_TEXTEQ(EventLog.Lines[0].Text,
		TEXT("TestScriptObject0.Ask(Id=7, Answer=\"in\", Kind=Greeting, Other=Transient.TestScriptObject1, ")
			TEXT("Where=(X=1.000000,Y=2.000000,Z=3.000000), Facing=(Pitch=1,Yaw=2,Roll=3), Mode=4, Weight=0.500000, "
				 "bFlag=True, ReturnValue=False)"));
	EXPECT_EQ(EventLog.Lines[0].Event, FName(NAME_ScriptLog));
	ASSERT_EQ(Recorder.Count(NAME_Ask), 1);
	const FRecordedEvent* Event = Recorder.FindLast(NAME_Ask);
	ASSERT_NE(Event, nullptr);
	EXPECT_EQ(Event->Object.Get(), Object);
	EXPECT_EQ(*Event->Find(FName(TEXT("Other"))), FScriptValue((UObject*)Other));
	EXPECT_EQ(*Event->Find(FName(TEXT("Where"))), FScriptValue(FVector(1.f, 2.f, 3.f)));
	EXPECT_EQ(Event->Find(FName(TEXT("Missing"))), nullptr);

	// A subclass object raises through the base class's handler.
	UTestScriptChild* Child = ConstructObject<UTestScriptChild>();
	// Without answers the recorder only listens: Answer comes back as it was and the result stays
	// at the 0 that eventAsk put in.
	Recorder.ClearOuts();
	Answer = TEXT("kept");
	EXPECT_FALSE(Ask(Child, Answer));
	EXPECT_TEXTEQ(Answer, TEXT("kept"));
	EXPECT_EQ(Recorder.Count(NAME_Ask), 2);
	EXPECT_TEXTEQ(Recorder.GetEvents().Last().ObjectName, TEXT("TestScriptChild0"));

	// An answer for a parameter that is not an out-parameter is refused.
	Recorder.SetOut(NAME_Ask, FName(TEXT("Id")), FScriptValue(3));
	// SetOut takes the wrong answer without complaint; the error comes when the event is raised
	// and the answer would be applied.
	EXPECT_THROW(Ask(Object, Answer), FError);
}

TEST_F(ScriptTest, HandlersGetACopyAndOnlyOutParametersComeBack)
{
	UTestScriptObject::StaticClass()->AddScriptFunction(NAME_Ping, [](UObject*, UFunction* Function, void* Parms) {
		FPingParms* P = (FPingParms*)Parms;
		EXPECT_EQ(Function->ParmsSize(), (INT)sizeof(FPingParms));
		P->Doubled = P->Value * 2;
		P->Value = -1; // an in-parameter: the caller's block keeps its value
	});
	// The handler doubles 21 to 42 and overwrites Value with -1. Only Doubled was declared with
	// CPF_OutParm, so 42 is copied back and -1 is lost with the copy.
	FPingParms Parms{21, 0};
	Object->ProcessEvent(Object->FindFunctionChecked(NAME_Ping), &Parms);
	EXPECT_EQ(Parms.Value, 21);
	EXPECT_EQ(Parms.Doubled, 42);

	// An undeclared event needs its layout given.
	EXPECT_THROW(UTestScriptObject::StaticClass()->AddScriptFunction(FName(TEXT("Undeclared")), nullptr), FError);
}

TEST_F(ScriptTest, FunctionsAreFoundThroughTheClassChain)
{
	UTestScriptChild* Child = ConstructObject<UTestScriptChild>();
	EXPECT_EQ(Child->FindFunction(NAME_Ping), nullptr);
	// A null handler is enough, as these functions are looked up but not called.
	UFunction* Base = UTestScriptObject::StaticClass()->AddScriptFunction(NAME_Ping, nullptr);
	EXPECT_EQ(Child->FindFunction(NAME_Ping), Base);
	UFunction* Override = UTestScriptChild::StaticClass()->AddScriptFunction(NAME_Ping, nullptr);
	EXPECT_EQ(Child->FindFunction(NAME_Ping), Override);
	// The override links to the function it hides, and Object, which is of the base class, still
	// finds the base version.
	EXPECT_EQ(Override->SuperField, Base);
	EXPECT_EQ(Object->FindFunction(NAME_Ping), Base);
	EXPECT_EQ(Override->GetOwnerClass(), UTestScriptChild::StaticClass());
	EXPECT_TEXTEQ(Override->GetPathName(), TEXT("CoreTests.TestScriptChild.Ping"));

	// Removing the override uncovers the base function again instead of leaving the child without
	// one.
	UTestScriptChild::StaticClass()->RemoveScriptFunction(NAME_Ping);
	EXPECT_EQ(Child->FindFunction(NAME_Ping), Base);
}

TEST_F(ScriptTest, FindFunctionCheckedOfAMissingFunctionIsFatal)
{
	EXPECT_EQ(Object->FindFunction(FName(TEXT("NoSuchEvent"))), nullptr);
	try
	{
		Object->FindFunctionChecked(FName(TEXT("NoSuchEvent")));
		FAIL() << "no error";
	}
	catch (const FFatalError& Error)
	{
		EXPECT_TEXTEQ(Error.GetMessage(),
			TEXT("Failed to find function NoSuchEvent in TestScriptObject Transient.TestScriptObject0"));
	}
	FString Answer;
	// Nothing is attached to Ask in this test, so the raiser fails in its lookup, before any
	// parameters are processed.
	EXPECT_THROW(Ask(Object, Answer), FFatalError);
}

TEST_F(ScriptTest, DelegatesCallTheBoundObjectOrTheDefaultFunction)
{
	TArray<UObject*> Calls;
	auto Handler = [&Calls](UObject* Self, UFunction*, void*) { Calls.AddItem(Self); };
	// OnDone is both the delegate's name and the function run when the delegate is not bound;
	// FUNC_Delegate marks it as such.
	UTestScriptObject::StaticClass()->AddScriptFunction(FName(TEXT("OnDone")), FScriptLayout(), Handler, FUNC_Delegate);
	UTestScriptObject::StaticClass()->AddScriptFunction(FName(TEXT("Bound")), FScriptLayout(), Handler);

	FScriptDelegate Delegate;
	// Not bound yet, so Object's own OnDone runs. The parameter block may be null because both
	// layouts are empty.
	Object->ProcessDelegate(FName(TEXT("OnDone")), &Delegate, nullptr);
	Delegate.Object = Other;
	Delegate.FunctionName = FName(TEXT("Bound"));
	Object->ProcessDelegate(FName(TEXT("OnDone")), &Delegate, nullptr);
	Other->ConditionalDestroy(); // a destroyed target unbinds the delegate
	Object->ProcessDelegate(FName(TEXT("OnDone")), &Delegate, nullptr);

	ASSERT_EQ(Calls.Num(), 3);
	EXPECT_EQ(Calls[0], Object);
	EXPECT_EQ(Calls[1], Other);
	EXPECT_EQ(Calls[2], Object);
	// The third call fell back to OnDone and also cleared the dead pointer in the delegate itself.
	EXPECT_EQ(Delegate.Object, nullptr);
}

TEST_F(ScriptTest, RecorderDetachesWhenItGoes)
{
	{
		FScriptEventRecorder Recorder;
		Recorder.Attach(UTestScriptObject::StaticClass(), NAME_Ping);
		FPingParms Parms{1, 0};
		Object->ProcessEvent(Object->FindFunctionChecked(NAME_Ping), &Parms);
		EXPECT_EQ(Recorder.Count(NAME_Ping), 1);
	}
	// The recorder's handler was the only Ping function, so after its destructor the lookup finds
	// nothing.
	EXPECT_EQ(Object->FindFunction(NAME_Ping), nullptr);
}
