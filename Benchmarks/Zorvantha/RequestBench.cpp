// Each first-family request native through the table's frame, against the same
// message written with OutPMsg (or the move sent) by hand, logging off. The
// native is called as the script machine calls a bound native: its function
// found once, a frame over the parameters. The Client has no connection, so
// Client::Tell refuses at once and the figures are the frame's own cost.
#include "Zorvantha.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace
{
	// One row of the comparison. The same Args feed the frame in BM_RequestFrame and ByHand in
	// BM_RequestByHand, so both sides carry equal values.
	struct FBenchRequest
	{
		// Only the end of the bound name: BM_RequestFrame puts "intUZorNetInterfaceexec" before
		// it, so "NotiRun" is looked up as "intUZorNetInterfaceexecNotiRun".
		const TCHAR* Native;
		TArray<FScriptValue> Args;
		// The same message built and sent by hand.
		void (*ByHand)(UZorNetInterface& Interface, const TArray<FScriptValue>& Args);
	};

	// The common last step of the hand-written messages. When GetAppData returns null, nothing is
	// handed to the Client.
	void Tell(UZorNetInterface& Interface, OutPMsg& Msg)
	{
		if (AppData* Data = Msg.GetAppData())
			Interface.Client->Tell(Data);
	}

	// With Id as a template parameter each message gets its own plain function, whose address fits
	// the ByHand pointer without any captured state.
	template <_WORD Id>
	void NoFields(UZorNetInterface& Interface, const TArray<FScriptValue>&)
	{
		OutPMsg Msg(Id);
		Tell(Interface, Msg);
	}

	// A byte (bByte) or an int, then a text.
	template <_WORD Id, bool bByte>
	void FieldAndText(UZorNetInterface& Interface, const TArray<FScriptValue>& Args)
	{
		// The fields are put in the order of the arguments, number first and text second. bByte
		// must match the type the row gave Args[0], since it selects which member of the value is
		// read.
		OutPMsg Msg(Id);
		if (bByte)
			Msg.PutByte(Args[0].Byte);
		else
			Msg.PutInt(Args[0].Int);
		Msg.PutString(appWideCharToAnsi(*Args[1].String));
		Tell(Interface, Msg);
	}

	template <_WORD Id>
	void OneInt(UZorNetInterface& Interface, const TArray<FScriptValue>& Args)
	{
		OutPMsg Msg(Id);
		Msg.PutInt(Args[0].Int);
		Tell(Interface, Msg);
	}

	// Needs Interface.MoveManager to be set, as it is dereferenced unchecked; FRequestWorld
	// provides it along with its Pawn.
	void SendMove(UZorNetInterface& Interface, EMoveKind Kind)
	{
		MoveManager& Manager = *Interface.MoveManager;
		// The state is taken from the pawn before sending, because the send is a call on LastSent
		// itself. Any kind other than MOVE_Jump goes out as a plain move.
		Manager.LastSent = MakeMoveState(Manager.Pawn);
		if (Kind == MOVE_Jump)
			Manager.LastSent.SendJump(Interface.Client, ZOR_MOVE_SCALE);
		else
			Manager.LastSent.SendMove(Interface.Client, ZOR_MOVE_SCALE);
		Manager.LastSendTime = Manager.Time;
	}

	// The rows are addressed by position: both benchmarks take State.range(0) as the index, so row
	// 6 is NotiTell in either of them.
	const std::vector<FBenchRequest>& Requests()
	{
		// Built once, on the first call, so references to its rows stay valid for the rest of the
		// run. The lambdas capture nothing, which lets them convert to the plain ByHand pointer.
		// Each must read the member its row's values were made with: (BYTE)2 through Byte, 5
		// through Int.
		static const std::vector<FBenchRequest> List = {
			{TEXT("NotiArmed"), {}, &NoFields<100>},
			{TEXT("NotiDisarmed"), {}, &NoFields<101>},
			{TEXT("NotiRun"), {}, &NoFields<102>},
			{TEXT("NotiWalk"), {}, &NoFields<103>},
			{TEXT("NotiPK"), {}, &NoFields<104>},
			{TEXT("NotiNotPK"), {}, &NoFields<105>},
			{TEXT("NotiTell"), {FScriptValue((BYTE)1), FScriptValue(TEXT("Hello there, how are you?"))},
				&FieldAndText<106, true>},
			{TEXT("NotiUsePoint"), {FScriptValue((BYTE)2), FScriptValue(5)},
				[](UZorNetInterface& Interface, const TArray<FScriptValue>& Args) {
					OutPMsg Msg(107);
					Msg.PutByte(Args[0].Byte);
					Msg.PutInt(Args[1].Int);
					Tell(Interface, Msg);
				}},
			{TEXT("NotiResurrectAt"), {FScriptValue((BYTE)1), FScriptValue((BYTE)2)},
				[](UZorNetInterface& Interface, const TArray<FScriptValue>& Args) {
					OutPMsg Msg(108);
					Msg.PutByte(Args[0].Byte);
					Msg.PutByte(Args[1].Byte);
					Tell(Interface, Msg);
				}},
			{TEXT("NotiWhisper"), {FScriptValue(TEXT("Someone")), FScriptValue(TEXT("A quiet word"))},
				[](UZorNetInterface& Interface, const TArray<FScriptValue>& Args) {
					OutPMsg Msg(109);
					Msg.PutString(appWideCharToAnsi(*Args[0].String));
					Msg.PutString(appWideCharToAnsi(*Args[1].String));
					Tell(Interface, Msg);
				}},
			{TEXT("NotiPortalSave"), {FScriptValue(3), FScriptValue(TEXT("North gate"))}, &FieldAndText<110, false>},
			{TEXT("NotiPortalMemo"), {FScriptValue(3), FScriptValue(TEXT("Home"))}, &FieldAndText<111, false>},
			{TEXT("NotiPortalInfo"), {FScriptValue(3)}, &OneInt<112>},
			{TEXT("NotiPortalMove"), {FScriptValue(3)}, &OneInt<113>},
			{TEXT("NotiSkillAssign"), {FScriptValue((BYTE)4), FScriptValue(TEXT("FireBall"))}, &FieldAndText<114, true>},
			{TEXT("NotiPortalRemove"), {FScriptValue(3)}, &OneInt<115>},
			{TEXT("NotiGoLobby"), {},
				[](UZorNetInterface& Interface, const TArray<FScriptValue>&) {
					// Uses the lobby message type, unlike the other rows, and still passes through
					// the same Tell.
					OutLobbyPMsg Msg(1007);
					Tell(Interface, Msg);
				}},
			{TEXT("NotiCommand"), {FScriptValue(TEXT("/who all"))},
				[](UZorNetInterface& Interface, const TArray<FScriptValue>& Args) {
					OutPMsg Msg(23000);
					Msg.PutString(appWideCharToAnsi(*Args[0].String));
					Tell(Interface, Msg);
				}},
			{TEXT("NotiUserReport"), {FScriptValue(TEXT("Someone is shouting"))},
				[](UZorNetInterface& Interface, const TArray<FScriptValue>& Args) {
					AClientController* Controller = Interface.LookUpController();
					// Without a controller and its record there is no name to report, and the row
					// would time only this test. FRequestWorld sets both, so the whole message is
					// built.
					if (!Controller || !Controller->PSI)
						return;
					// The reporter's own name goes first, then the text from the arguments.
					OutPMsg Msg(29999);
					Msg.PutString(appWideCharToAnsi(*Controller->PSI->PlayerName));
					Msg.PutString(appWideCharToAnsi(*Args[0].String));
					Tell(Interface, Msg);
				}},
			{TEXT("NotiMove"), {}, [](UZorNetInterface& Interface, const TArray<FScriptValue>&) { SendMove(Interface, MOVE_Walk); }},
			{TEXT("NotiJump"), {}, [](UZorNetInterface& Interface, const TArray<FScriptValue>&) { SendMove(Interface, MOVE_Jump); }},
		};
		return List;
	}

	// An interface with an unconnected Client, a controller with the own record and a
	// movement manager with a pawn on a level with a game manager; logging off.
	class FRequestWorld
	{
	public:
		// The order follows the dependencies: the level before the actors spawned in it, the
		// record before the controller that refers to it, and the movement manager last because it
		// needs both the Client and the pawn.
		FRequestWorld()
		{
			ZORVANTHA::InitZorvantha();
			UPackage* Package = UObject::CreatePackage(nullptr, TEXT("RequestBenchWorld"));
			Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Level->GetLevelInfo()->Game = Cast<AGameInfo>(Level->SpawnActor(AGameManager::StaticClass()));
			Interface = ConstructObject<UZorNetInterface>();
			Interface->LogFlags = 0;
			AClientController* Controller =
				Cast<AClientController>(Level->SpawnActor(AClientController::StaticClass()));
			APlayerServerInfo* Record = Cast<APlayerServerInfo>(Level->SpawnActor(APlayerServerInfo::StaticClass()));
			Record->PlayerName = FName(TEXT("Reporter"));
			Controller->PSI = Record;
			Interface->SetController(Controller);
			APawn* Pawn = Cast<APawn>(Level->SpawnActor(APawn::StaticClass()));
			Controller->Possess(Pawn);
			Pawn->Location = FVector(1000.f, 2000.f, 300.f);
			Pawn->GroundSpeed = 440.f;
			Interface->MoveManager = new MoveManager(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, Interface->Client);
			Interface->MoveManager->Pawn = Pawn;
		}
		~FRequestWorld()
		{
			// ConditionalDestroy has to run while the object still exists, so it precedes delete.
			// GNetInterface is then cleared so that it cannot keep the address of the freed
			// interface.
			Interface->ConditionalDestroy();
			delete Interface;
			GNetInterface = nullptr;
		}

		ULevel* Level = nullptr;
		UZorNetInterface* Interface = nullptr;
	};
}

static void BM_RequestFrame(benchmark::State& State)
{
	FRequestWorld World;
	const FBenchRequest& Request = Requests()[(size_t)State.range(0)];
	// Looked up once, outside the timed loop, so the search by name does not count in the figures.
	const Native Func = appFindNative(*(FString(TEXT("intUZorNetInterfaceexec")) + Request.Native));
	// Leaves before the loop, since calling through a null member pointer is undefined.
	if (!Func)
	{
		State.SkipWithError("no such native");
		return;
	}
	// A copy of its own, because the rows from Requests() are const.
	TArray<FScriptValue> Args = Request.Args;
	for (auto _ : State)
	{
		// The frame is built anew each round, so its construction is part of the measured cost.
		FFrame Stack(World.Interface, Request.Native, Args);
		(World.Interface->*Func)(Stack, nullptr);
	}
	State.SetLabel(appToUtf8(Request.Native));
	State.SetItemsProcessed(State.iterations());
}
// Both ends are included, so 0 to 20 covers the 21 rows. A new row in Requests() needs a higher
// end here and in BM_RequestByHand.
BENCHMARK(BM_RequestFrame)->DenseRange(0, 20);

static void BM_RequestByHand(benchmark::State& State)
{
	FRequestWorld World;
	const FBenchRequest& Request = Requests()[(size_t)State.range(0)];
	const TArray<FScriptValue> Args = Request.Args;
	for (auto _ : State)
	{
		// Forces the argument pointer to be produced each round, so the compiler cannot reduce the
		// arguments to values it already knows.
		benchmark::DoNotOptimize(Args.GetData());
		Request.ByHand(*World.Interface, Args);
	}
	State.SetLabel(appToUtf8(Request.Native));
	State.SetItemsProcessed(State.iterations());
}
// The same range as BM_RequestFrame, so equal indices name the same request in both results.
BENCHMARK(BM_RequestByHand)->DenseRange(0, 20);

// The first-family rows, for the ratios the program prints.
INT ZorRequestBenchCount()
{
	return (INT)Requests().size();
}
const TCHAR* ZorRequestBenchName(INT Index)
{
	// Index is not checked: it must lie from 0 to ZorRequestBenchCount() - 1. A negative one would
	// turn into a huge size_t.
	return Requests()[(size_t)Index].Native;
}
