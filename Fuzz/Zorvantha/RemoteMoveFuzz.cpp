// Other players' moves: any body, twice with the choice byte as position, through the
// near-occupant move into a remote pawn with its client controller and record.
#include "FuzzSeeds.h"
#include "MessageFuzz.h"

using namespace ZorTest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	try
	{
		ZORVANTHA::InitZorvantha();
		// The scripts' move event, doing nothing.
		AClientController::StaticClass()->AddScriptFunction(
			ZORVANTHA_NetRecv_PlayerMove, [](UObject*, UFunction*, void*) {});
		UPackage* Package = UObject::CreatePackage(nullptr, TEXT("FuzzWorld"));
		ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
		Level->GetLevelInfo()->bBegunPlay = 1;
		UZorNetInterface* Interface = ConstructObject<UZorNetInterface>();
		Interface->Driver = ConstructObject<UClientNetDriver>();
		APawn* Pawn = (APawn*)Level->SpawnActor(APawn::StaticClass());
		AClientController* Controller = (AClientController*)Level->SpawnActor(AClientController::StaticClass());
		APlayerServerInfo* Record = (APlayerServerInfo*)Level->SpawnActor(APlayerServerInfo::StaticClass());
		// The links must be complete before the moves: id 9 leads to the record, its Owner to the
		// controller, and the controller to the pawn.
		Controller->Possess(Pawn);
		Controller->PSI = Record;
		Record->Owner = Controller;
		GServerInfoMap.Set(9, Record);
		for (INT Step = 0; Step < 2; Step++)
		{
			// Choice 40 gives X -24000 and Y 40, then X -23000 and Y 80, so the second move starts
			// from a changed position. X stays within -64000 and 192000.
			const INT X = (Input.Choice + Step) * 1000 - 64000;
			NearOccupantMoved Msg(9, Pos(X, Input.Choice << Step), 0.f, Input.Body.get());
			ZOR_NearOccupantMoved(Interface, Msg);
		}
		Interface->Driver = nullptr;
	}
	catch (const FError&)
	{
	}
	// Placed after the catch so that entry 9 leaves the global map even when a move threw.
	GServerInfoMap.Empty();
	GNetInterface = nullptr;
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	// Kind 1 carries two more floats than kind 0, so the seeds cover both lengths of the body.
	auto Payload = [](uint8_t Kind) {
		FMessageBuilder Move(1);
		Move.Int(50).Int(1000);
		for (INT i = 0; i < 9; i++)
			Move.Int(i * 100);
		Move.Byte(Kind).Float(500.f).Float(0.f);
		if (Kind == 1)
			Move.Float(3.f).Float(420.f);
		return Move;
	};
	return {ZorFuzz::Seed(0, Payload(0)), ZorFuzz::Seed(40, Payload(1)), ZorFuzz::Seed(1, Payload(0))};
}
