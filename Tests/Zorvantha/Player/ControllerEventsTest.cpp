// Every event of the controllers' table, raised with distinct values and read back by the
// recorder through the layout the table declares for it.
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

#include <functional>
#include <list>
#include <type_traits>

namespace
{
	// A value per parameter name, so that two parameters of one event never look alike.
	INT NameHash(const TCHAR* Param)
	{
		// Unsigned, so a long name wraps around without undefined behaviour. For the name "A" this
		// gives 7 * 31 + 65 = 282, and 285 is returned. The mask keeps results within 3 to 65538,
		// small enough for a FLOAT to hold exactly, even with the fraction Sample adds.
		DWORD Hash = 7;
		for (const TCHAR* P = Param; *P; P++)
			Hash = Hash * 31 + *P;
		return (INT)(Hash & 0xFFFF) + 3;
	}

	class ControllerEvents : public FWorldTest
	{
	protected:
		// One object of each class a parameter names.
		TMap<UClass*, UObject*> Objects;
		// Values the raisers take by reference, each kept apart.
		std::list<FString> Strings;
		// A list never moves its elements, so a reference handed to a raiser stays valid while the
		// samples for its other parameters are added. An array that grows could leave it dangling.
		std::list<FVector> Vectors;
		std::list<FRotator> Rotators;

		// Creates the object on first use and returns the same one afterwards. Raising and
		// expecting therefore see the same pointer, which the comparison relies on.
		template <class T>
		T* ObjectOf()
		{
			UClass* Class = T::StaticClass();
			if (UObject** Found = Objects.Find(Class))
				return (T*)*Found;
			UObject* Object = nullptr;
			// An actor has to be spawned into the level; other objects are simply constructed.
			if constexpr (std::is_base_of_v<AActor, T>)
				Object = Level->SpawnActor(Class);
			else
				Object = ConstructObject<T>();
			EXPECT_NE(Object, nullptr) << appToUtf8(Class->GetName());
			Objects.Set(Class, Object);
			return (T*)Object;
		}

		// Makes the argument for one parameter from its type and name alone, so a second call
		// gives an equal value. With a hash of 285, an FLOAT is 285.25, a DWORD 286, an INT 287
		// and a BYTE 285 % 251 + 1 = 35. The BYTE range is 1 to 251, so it neither overflows nor
		// becomes zero, which could pass for a value never written.
		template <class T>
		ZORVANTHA::TEventArg<T> Sample(const TCHAR* Param)
		{
			const INT Hash = NameHash(Param);
			if constexpr (std::is_pointer_v<T>)
				return ObjectOf<std::remove_pointer_t<T>>();
			else if constexpr (std::is_same_v<T, FString>)
				return Strings.emplace_back(FString(TEXT("text ")) + Param);
			else if constexpr (std::is_same_v<T, FName>)
				return FName(Param);
			else if constexpr (std::is_same_v<T, FVector>)
				return Vectors.emplace_back((FLOAT)Hash, (FLOAT)Hash + 1.f, (FLOAT)Hash + 2.f);
			else if constexpr (std::is_same_v<T, FRotator>)
				return Rotators.emplace_back(Hash, Hash * 2, Hash * 3);
			else if constexpr (std::is_same_v<T, ZorOut<FVector>>)
				return Vectors.emplace_back((FLOAT)Hash, 0.f, 0.f);
			else if constexpr (std::is_same_v<T, FLOAT>)
				return (FLOAT)Hash + 0.25f;
			else if constexpr (std::is_same_v<T, BYTE>)
				return (BYTE)(Hash % 251 + 1);
			else if constexpr (std::is_same_v<T, DWORD>)
				return (DWORD)Hash + 1;
			else
				return (INT)Hash + 2;
		}

		// Samples the parameter again instead of remembering what was raised. For strings, vectors
		// and rotators this adds another list entry with an equal value.
		template <class T>
		FScriptValue Expected(const TCHAR* Param)
		{
			using TValue = std::remove_cvref_t<ZORVANTHA::TEventArg<T>>;
			return ZORVANTHA::ToScriptValue<TValue>(Sample<T>(Param));
		}

		struct FExpectedParam
		{
			const TCHAR* Name;
			FScriptValue Value;
		};

		// Raise and Params are run later by CheckRows. Their lambdas capture by reference, so a
		// row must not outlive the locals of the test that built it.
		struct FRow
		{
			const TCHAR* Event;
			FName* Global;
			std::function<void()> Raise;
			std::function<TArray<FExpectedParam>()> Params;
		};

		// Attaches the recorder to every row's event on Class (with the layout the table gives
		// Class), raises each on Object and compares what arrives.
		void CheckRows(UClass* Class, const TArray<FRow>& Rows)
		{
			for (const FRow& Row : Rows)
			{
				// A missing layout ends CheckRows here, before the dereference below. The
				// assertion returns from this function only, not from the calling test.
				const FScriptLayout* Layout = ZORVANTHA::FindEventLayout(Class, *Row.Global);
				ASSERT_NE(Layout, nullptr) << appToUtf8(Row.Event);
				Events.Attach(Class, *Row.Global, *Layout);
			}
			for (const FRow& Row : Rows)
			{
				SCOPED_TRACE(appToUtf8(Row.Event));
				Events.Clear();
				Row.Raise();
				// Exactly one event must arrive, which also makes reading index 0 below valid.
				ASSERT_EQ(Events.GetEvents().Num(), 1);
				const FRecordedEvent& Recorded = Events.GetEvents()(0);
				EXPECT_EQ(Recorded.Event, *Row.Global);
				// Ties the text of the global name to the event's name in the table, so a global
				// initialised with different text is caught.
				EXPECT_EQ(FString(*Recorded.Event), FString(Row.Event));
				const TArray<FExpectedParam> Params = Row.Params();
				// Equal counts are required before the loop, as it indexes both arrays with the
				// same i.
				ASSERT_EQ(Recorded.Params.Num(), Params.Num());
				for (INT i = 0; i < Params.Num(); i++)
				{
					EXPECT_EQ(Recorded.Params(i).Name, FName(Params(i).Name));
					EXPECT_EQ(Recorded.Params(i).Value, Params(i).Value)
						<< appToUtf8(Params(i).Name) << " " << appToUtf8(*Recorded.Params(i).Value.ToString());
				}
			}
		}
	};
}

// Each sample is preceded by a comma, so the joined list starts with one too many;
// ZOR_EV_DROP_FIRST in the row macro takes it off.
#define ZOR_TEST_SAMPLE(Type, Param) , Sample<Type>(TEXT(#Param))
#define ZOR_TEST_EXPECTED(Type, Param) Result.AddItem(FExpectedParam{TEXT(#Param), Expected<Type>(TEXT(#Param))});
// Appends to a local called Rows and raises on a variable called Target. With Server and
// NetRecv_StartStun, for example, the row holds the address of ZORVANTHA_NetRecv_StartStun and
// calls Server->eventNetRecv_StartStun() with no arguments.
#define ZOR_TEST_ROW(Target, Name, ...)                                                                                \
	Rows.AddItem(FRow{TEXT(#Name), &ZORVANTHA_##Name,                                                                  \
		[&] { Target->event##Name(ZOR_EV_DROP_FIRST(ZOR_EV_FOR_EACH(ZOR_TEST_SAMPLE, __VA_ARGS__))); },               \
		[&] {                                                                                                          \
			TArray<FExpectedParam> Result;                                                                             \
			ZOR_EV_FOR_EACH(ZOR_TEST_EXPECTED, __VA_ARGS__)                                                            \
			return Result;                                                                                             \
		}});
// The comma is emitted only when the event has parameters, so an event without any does not pass
// an empty one on.
#define ZOR_TEST_CLIENT_ROW(Name, ...) ZOR_TEST_ROW(Controller, Name __VA_OPT__(, ) __VA_ARGS__)
#define ZOR_TEST_SERVER_ROW(Name, ...) ZOR_TEST_ROW(Server, Name __VA_OPT__(, ) __VA_ARGS__)
#define ZOR_TEST_PET_ROW(Name, ...) ZOR_TEST_ROW(Pet, Name __VA_OPT__(, ) __VA_ARGS__)
#define ZOR_TEST_PROCESSOR_ROW(Name, ...) ZOR_TEST_ROW(Processor, Name __VA_OPT__(, ) __VA_ARGS__)

TEST_F(ControllerEvents, EveryClientControllerEventArrivesWithItsParametersInOrder)
{
	// The lower bound on the row count keeps the test from passing on a table that expands to
	// little or nothing.
	TArray<FRow> Rows;
	ZORVANTHA_CLIENT_CONTROLLER_EVENTS(ZOR_TEST_CLIENT_ROW)
	EXPECT_GT(Rows.Num(), 100);
	CheckRows(AClientController::StaticClass(), Rows);
}

TEST_F(ControllerEvents, TheServerAndPetControllersAndTheCommandProcessorRaiseTheirs)
{
	// The locals must keep these names, because the row macros refer to Server, Pet and Processor
	// directly.
	AServerController* Server = Spawn<AServerController>();
	APetController* Pet = Spawn<APetController>();
	AClientCommandProcessor* Processor = Spawn<AClientCommandProcessor>();
	{
		TArray<FRow> Rows;
		ZORVANTHA_SERVER_CONTROLLER_EVENTS(ZOR_TEST_SERVER_ROW)
		CheckRows(AServerController::StaticClass(), Rows);
	}
	{
		TArray<FRow> Rows;
		ZORVANTHA_PET_CONTROLLER_EVENTS(ZOR_TEST_PET_ROW)
		CheckRows(APetController::StaticClass(), Rows);
	}
	{
		TArray<FRow> Rows;
		ZORVANTHA_COMMAND_PROCESSOR_EVENTS(ZOR_TEST_PROCESSOR_ROW)
		CheckRows(AClientCommandProcessor::StaticClass(), Rows);
	}
}

TEST_F(ControllerEvents, EventsSharingANameKeepEachClassesLayout)
{
	// The characters' hit event keeps its declared layout; the controllers' comes from the table.
	const FScriptLayout* Declared = appFindScriptEvent(ZORVANTHA_Damaged);
	ASSERT_NE(Declared, nullptr);
	EXPECT_EQ((*Declared)[0].Name, FName(TEXT("Skill")));
	// The same event name gives a different layout depending on the class asked for: the client
	// controller gets the table's eight parameters, while ACreature gets back the very layout
	// object that was declared.
	const FScriptLayout* Client = ZORVANTHA::FindEventLayout(AClientController::StaticClass(), ZORVANTHA_Damaged);
	ASSERT_EQ(Client->Num(), 8);
	EXPECT_EQ((*Client)[0].Type, CPT_ObjectReference);
	EXPECT_EQ(ZORVANTHA::FindEventLayout(ACreature::StaticClass(), ZORVANTHA_Damaged), Declared);
	// A player's move carries five values, a server-driven pawn's two.
	EXPECT_EQ(ZORVANTHA::FindEventLayout(AClientController::StaticClass(), ZORVANTHA_NetRecv_PlayerMove)->Num(), 5);
	// The class decides here as well, so a recorder attached with the other controller's layout
	// would not match the raised block.
	EXPECT_EQ(ZORVANTHA::FindEventLayout(AServerController::StaticClass(), ZORVANTHA_NetRecv_PlayerMove)->Num(), 2);
	EXPECT_EQ(ZORVANTHA::FindEventLayout(AServerController::StaticClass(), ZORVANTHA_NetRecv_StartStun)->Num(), 0);
	// Names only the table has are declared with its layout, so handlers can attach by name.
	const FScriptLayout* Message = appFindScriptEvent(ZORVANTHA_NetRecv_PlayerMessage);
	ASSERT_NE(Message, nullptr);
	EXPECT_EQ(Message->Num(), 7);
	EXPECT_EQ((*Message)[4].Type, CPT_Float);
}

TEST_F(ControllerEvents, AScriptFunctionWithAnotherLayoutIsAFatalErrorNotAnOverread)
{
	// The characters' hit layout is shorter than the controllers' block.
	AServerController* Server = Spawn<AServerController>();
	Events.Attach(AServerController::StaticClass(), ZORVANTHA_Damaged, *appFindScriptEvent(ZORVANTHA_Damaged));
	// The mismatch has to be found before the handler runs, which is why no event is recorded
	// afterwards.
	EXPECT_THROW(Server->eventDamaged(nullptr, nullptr, 1, 2, 3, 4, 5, 6), FFatalError);
	EXPECT_EQ(Events.GetEvents().Num(), 0);
	// More parameters than the raiser fills are refused too.
	Events.Attach(AServerController::StaticClass(), ZORVANTHA_NetRecv_StartStun,
		FScriptLayout().Int(FName(TEXT("bFlag"))));
	EXPECT_THROW(Server->eventNetRecv_StartStun(), FFatalError);
}

TEST_F(ControllerEvents, AScriptFunctionMayDeclareTheLeadingParametersOnly)
{
	// As a script that ignores the rest; nothing is read past its block.
	Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_PlayerMessage, FScriptLayout());
	// Declares the first of the two values raised below; the recorder then sees "ok" and never the
	// 7.
	Events.Attach(AClientController::StaticClass(), ZORVANTHA_NetRecv_LoginResult,
		FScriptLayout().Str(FName(TEXT("Result"))));
	Controller->eventNetRecv_PlayerMessage(1, TEXT("a"), TEXT("b"), TEXT("c"), 2.f, 3.f, TEXT("a"));
	Controller->eventNetRecv_LoginResult(TEXT("ok"), 7);
	// Both events must still arrive, even the one whose handler declares no parameters at all.
	ASSERT_EQ(Events.GetEvents().Num(), 2);
	EXPECT_EQ(Events.GetEvents()(0).Params.Num(), 0);
	ASSERT_EQ(Events.GetEvents()(1).Params.Num(), 1);
	EXPECT_TEXTEQ(Events.GetEvents()(1).Params(0).Value.String, TEXT("ok"));
}

TEST_F(ControllerEvents, AnOutParameterComesBackToTheRaiser)
{
	Events.Attach(AClientController::StaticClass(), ZORVANTHA_ShakingView);
	// The recorder will write this value into the parameter when the event reaches it. The record
	// keeps what came in, (9, 9, 9), and the caller's variable ends up as (1, 2, 3).
	Events.SetOut(ZORVANTHA_ShakingView, FName(TEXT("Shake")), FScriptValue(FVector(1.f, 2.f, 3.f)));
	FVector Shake(9.f, 9.f, 9.f);
	Controller->eventShakingView(Shake);
	EXPECT_EQ(Events.FindLast(ZORVANTHA_ShakingView)->Find(FName(TEXT("Shake")))->Vector, FVector(9.f, 9.f, 9.f));
	EXPECT_EQ(Shake, FVector(1.f, 2.f, 3.f));
}

TEST_F(ControllerEvents, AMissingScriptFunctionIsAFatalError)
{
	// Nothing here attaches a handler for this event, and raising it must throw instead of being
	// silently skipped.
	EXPECT_THROW(Controller->eventPreMapChange(), FFatalError);
}
