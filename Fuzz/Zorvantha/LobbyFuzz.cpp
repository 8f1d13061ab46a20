// The lobby: any sequence of character lists (3002), create, delete and start-play replies
// and lobby queries on a lobby level with collision, its viewer and the lobby heroes of the
// scripts. The input is steps: a kind byte, a 16-bit length, then that many body bytes (the
// fields behind the id). After every step no slot has two holders and a free one none (a new
// list drops the records but leaves their slots taken, as their heroes still stand there).
#include "FuzzSeeds.h"
#include "MessageFuzz.h"
#include "ZorLobbyClasses.h"
#include "Lobby/LobbyBodies.h"

#include <cstdlib>

using namespace ZorTest;

namespace
{
	// RunStep reduces the kind byte modulo StepCount, so StepCount has to stay last. Inserting a
	// step elsewhere changes what existing inputs mean.
	enum EStep : uint8_t
	{
		StepList,
		StepCreate,
		StepDelete,
		StepStartPlay,
		StepQuery,
		StepCount
	};

	// The lobby's surroundings for one input. It needs a running object system when built and when
	// torn down, so it has to live inside the lifetime of an FInput.
	struct FLobbyWorld
	{
		ULevel* Level = nullptr;
		UZorvanthaEngine* Engine = nullptr;
		UClient* EngineClient = nullptr;
		UClientNetDriver* Driver = nullptr;
		UZorNetInterface* Interface = nullptr;

		FLobbyWorld()
		{
			ZorLobbyClasses::Register();
			ZORVANTHA::InitZorvantha();
			// The scripts' side: the events the lobby raises do nothing.
			auto Nothing = [](UObject*, UFunction*, void*) {};
			// Each handler is registered with the layout looked up for its event.
			for (FName Event : {ZORVANTHA_NetRecv_NewCharacterResult, ZORVANTHA_NetRecv_DeleteCharacterResult,
					 ZORVANTHA_NetRecv_StartPlayResult})
				AClientController::StaticClass()->AddScriptFunction(
					Event, *ZORVANTHA::FindEventLayout(AClientController::StaticClass(), Event), Nothing);
			ACharacter::StaticClass()->AddScriptFunction(ZORVANTHA_SetupBasicAnims, Nothing);
			// The lobby is a global that outlives the object system of one input, so it is emptied
			// before any step runs.
			GLobby.Characters.Reset();
			Engine = ConstructObject<UZorvanthaEngine>();
			EngineClient = ConstructObject<UClient>();
			Engine->Client = EngineClient;
			Level = new (UObject::CreatePackage(nullptr, TEXT("Gray_SEL")), FName(TEXT("MyLevel"))) ULevel(Engine, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Level->SetActorCollision(1);
			APlayerController* Viewer = Cast<APlayerController>(Level->SpawnActor(
				AClientController::StaticClass(), NAME_None, FVector(2700.f, 3000.f, -4400.f), FRotator(), nullptr, 1));
			UViewport* Viewport = ConstructObject<UViewport>();
			Viewport->Client = EngineClient;
			Viewport->Actor = Viewer;
			EngineClient->Viewports.AddItem(Viewport);
			// A pawn near the second slot: its hero steps aside.
			Level->SpawnActor(APawn::StaticClass(), NAME_None, FVector(2697.f, 4084.f, -4450.f), FRotator(), nullptr, 1);
			Driver = ConstructObject<UClientNetDriver>();
			Driver->Level = Level;
			Interface = ConstructObject<UZorNetInterface>();
			Interface->Engine = Engine;
			Interface->Driver = Driver;
			Interface->LogFlags = 2;
		}
		// Runs while the object system is still up. The globals are put back so that one input's
		// list or quick start cannot leak into the next. The engine lets go of the client before
		// the client is deleted, and GNetInterface is cleared because the interface does not
		// outlast the object system.
		~FLobbyWorld()
		{
			GLobby.Characters.Reset();
			GLobbyCharacterLoaded = 0;
			GLobbyQuickStart = 0;
			delete Driver;
			Engine->Client = nullptr;
			delete EngineClient;
			GNetInterface = nullptr;
		}
	};

	// Puts the id's two bytes, in the machine's order, before the fields. The caller's temporary
	// owns the message until the handler call has returned, so a handler must not be given it for
	// longer.
	std::unique_ptr<AppData> Message(uint16_t Id, const uint8_t* Fields, size_t Size)
	{
		return MakeAppData(std::string((const char*)&Id, 2) + std::string((const char*)Fields, Size));
	}

	// The name of a listed character picked by Pick, or a name no one has.
	FString PickName(uint8_t Pick)
	{
		// The count is tested first, which keeps the modulo from dividing by zero on an empty
		// list. With three characters, Pick 5 gives index 2; 200 and above gives Nobody.
		const TArray<FLobbyCharacter*>& List = GLobby.Characters.Characters;
		return List.Num() && Pick < 200 ? List(Pick % List.Num())->Name : FString(TEXT("Nobody"));
	}

	void RunStep(FLobbyWorld& World, uint8_t Kind, const uint8_t* Fields, size_t Size)
	{
		// This byte steers the step and is also the first byte of the message body; an empty body
		// counts as 0.
		const uint8_t First = Size ? Fields[0] : 0;
		switch (Kind % StepCount)
		{
		case StepList:
			World.Interface->CBSNotiAvas(Message(3002, Fields, Size).get(), 0);
			break;
		case StepCreate:
			// The request globals are filled in before the reply is handed over, as if the player
			// had just asked. First 0 asks for New0, a Human, without quick start; bit 0 takes a
			// listed name instead, so the new name can collide with an existing one.
			GLobbyNewCharacter.Name = First & 1 ? PickName(First) : FString::Printf(TEXT("New%d"), First);
			GLobbyNewCharacter.Race = FName(First & 2 ? TEXT("Nephilim") : TEXT("Human"));
			GLobbyNewCharacter.bIsMale = First & 4;
			GLobbyQuickStart = First & 8;
			World.Interface->CBSRepNewAva(Message(5002, Fields, Size).get(), 0);
			break;
		case StepDelete:
			GLobbyDeleteCharacter.Name = PickName(First);
			World.Interface->CBSRepDelAva(Message(5003, Fields, Size).get(), 0);
			break;
		case StepStartPlay:
			World.Interface->CBSRepStartPlay(Message(5004, Fields, Size).get(), 0);
			break;
		default:
		{
			FString Cmd;
			// A zero byte becomes a space, so it cannot end the command text early.
			for (size_t i = 0; i < Size; i++)
				Cmd += FString::Printf(TEXT("%c"), (TCHAR)(Fields[i] ? Fields[i] : ' '));
			FOutputDeviceNull Out;
			World.Interface->Exec(*Cmd, Out);
			break;
		}
		}
	}

	// Zero holders pass whether the slot is free or taken. A failure aborts instead of throwing,
	// so no FError handler can hide it.
	void CheckSlots()
	{
		const FLobbyCharacterList& List = GLobby.Characters;
		if (List.Slots.Num() != FLobbyCharacterList::NumSlots)
			abort();
		for (INT Slot = 0; Slot < List.Slots.Num(); Slot++)
		{
			INT Holders = 0;
			for (const FLobbyCharacter* C : List.Characters)
				if (C->bHoldsSlot && C->SlotIndex == Slot)
					Holders++;
			if (Holders > 1 || (Holders == 1 && List.Slots(Slot).bFree))
				abort();
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Reads no input; it is here to start the object system. Being declared before World, it is
	// destroyed after it.
	ZorFuzz::FInput Input(nullptr, 0);
	FLobbyWorld World;
	size_t At = 0;
	// A step needs its three header bytes; one or two left over at the end are ignored.
	while (At + 3 <= Size)
	{
		const uint8_t Kind = Data[At];
		// Low byte first, then cut to what remains: a header of 01 05 00 with two bytes behind it
		// gives a length of 2, not 5. The body therefore stays within Data.
		const size_t Length = std::min<size_t>(Data[At + 1] | (size_t)Data[At + 2] << 8, Size - At - 3);
		try
		{
			RunStep(World, Kind, Data + At + 3, Length);
		}
		catch (const FError&)
		{
		}
		// Outside the try, so the slots must also be consistent after a handler that gave up
		// halfway with an error.
		CheckSlots();
		At += 3 + Length;
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	using namespace ZorLobbyTest;
	FCharacterSpec Ann;
	Ann.Race = "Human";
	FEquipSpec Armour;
	Armour.Place = 2;
	Armour.Model = "Robe";
	Armour.Named = {{"HP07", "x"}};
	FEquipSpec Staff;
	Staff.Place = 8;
	Staff.Model = "VastStaff";
	Ann.Equipment = {Armour, Staff};
	FCharacterSpec Bo = Ann;
	Bo.Name = "Bo";
	Bo.Race = "Nephilim";
	Bo.Male = 0;
	FCharacterSpec Cy = Ann;
	Cy.Name = "Cy";
	FCharacterSpec Dee = Ann;
	Dee.Name = "Dee";
	Dee.Race = "Elf";
	// Writes the header that the loop above reads: kind, 16-bit length, fields. The length is cast
	// to 16 bits, so fields must stay below 65536 bytes.
	auto Step = [](uint8_t Kind, const std::string& Fields) {
		const uint16_t Length = (uint16_t)Fields.size();
		return std::string(1, (char)Kind) + std::string((const char*)&Length, 2) + Fields;
	};
	// Drops the two id bytes, since Message adds the id again when the step runs.
	auto Fields = [](const FMessageBuilder& B) { return B.GetBody().substr(2); };
	const std::string Two = Fields(ListBody({Ann, Bo}));
	const std::string Four = Fields(ListBody({Dee, Ann, Bo, Cy}));
	// Five zero bytes. The leading zero also steers the step: a create asks for New0 and a delete
	// picks the first listed character.
	const std::string Ok = std::string(4, '\0') + std::string(1, '\0');
	const std::string Taken = std::string(4, '\0') + std::string("\x01\x0E", 2);
	return {
		Step(StepList, Two) + Step(StepCreate, Ok) + Step(StepDelete, Ok) + Step(StepCreate, Ok),
		Step(StepList, Four) + Step(StepQuery, "RETURNTOLOGIN") + Step(StepCreate, Ok) + Step(StepDelete, Ok),
		Step(StepList, Two) + Step(StepCreate, Taken) + Step(StepStartPlay, Ok)
			+ Step(StepQuery, "LOBBYCOMMAND Name=Ann LastGameTime"),
		Step(StepList, Two) + Step(StepQuery, "CREATECHARACTER Eve Human 1 HairShort a b c d")
			+ Step(StepQuery, "DELETECHARACTER Ann") + Step(StepDelete, Ok) + Step(StepList, Two),
	};
}
