// Message sequences of every kind, with bodies, ids and places from the input,
// fed to the interface's Client and dispatched by its tick with play on, on a
// small world: a level with ground and a game manager, the own controller with
// its HUD, pawn and record, an engine whose first viewport shows that controller
// and which takes every console command without running it, the interface with
// its driver. Ticks go on while they take messages; every message left is freed
// with the queue.
#include "FuzzSeeds.h"
#include "Net/DispatchQueue.h"
#include "QuietScriptEvents.h"
#include "Support/PlayerRecords.h"

#include <cstring>

using namespace ZorTest;

namespace
{
	constexpr size_t MaxMessages = 64;
	constexpr uint8_t KindCount = 15; // 0 to 14: the client's kinds and ones it lacks
	constexpr uint16_t NoBody = 0xFFFF;

	class UDispatchFuzzEngine : public UGameEngine
	{
		DECLARE_CLASS(UDispatchFuzzEngine, UGameEngine, CLASS_Transient, ZorvanthaFuzz)

	public:
		UDispatchFuzzEngine() = default;
		UBOOL Exec(const TCHAR* Cmd, FOutputDevice& Ar) override
		{
			(void)Cmd;
			(void)Ar;
			return 1;
		}
	};
	IMPLEMENT_CLASS(UDispatchFuzzEngine)

	// A kind the client library has no message class for.
	class FUnknownKindMsg : public ClientMsg
	{
	public:
		explicit FUnknownKindMsg(INT Kind) : ClientMsg((ClientMsgType)Kind) {}
	};

	// Little-endian fields from the input; past its end every field reads 0.
	class FInputReader
	{
	public:
		FInputReader(const uint8_t* InData, size_t InSize) : Data(InData), Size(InSize) {}
		bool AtEnd() const { return Pos >= Size; }
		template <class T>
		T Read()
		{
			T Value{};
			const size_t Take = Size - Pos < sizeof(T) ? Size - Pos : sizeof(T);
			std::memcpy(&Value, Data + Pos, Take);
			Pos += Take;
			return Value;
		}
		AppData* ReadBody()
		{
			const uint16_t Length = Read<uint16_t>();
			if (Length == NoBody)
				return nullptr;
			const size_t Take = Size - Pos < Length ? Size - Pos : Length;
			AppData* Body = NewBody(std::string((const char*)Data + Pos, Take));
			Pos += Take;
			return Body;
		}

	private:
		const uint8_t* Data;
		size_t Size;
		size_t Pos = 0;
	};

	ClientMsg* ReadMessage(FInputReader& In)
	{
		const INT Kind = In.Read<uint8_t>() % KindCount;
		const uint32_t Id = In.Read<uint32_t>();
		const Pos At(In.Read<int32_t>(), In.Read<int32_t>());
		const float Direction = In.Read<float>();
		const uint16_t Map = In.Read<uint16_t>();
		switch (Kind)
		{
		case ClientToldType: return new ClientTold(In.ReadBody());
		case ClientBoundTheAvatarType: return new ClientBoundTheAvatar(Id, In.ReadBody());
		case ClientUnboundTheAvatarType: return new ClientUnboundTheAvatar(Id);
		case ClientNearOccupantMovedInType:
			return new ClientNearOccupantMovedIn(Id, Map, At, Direction, In.ReadBody());
		case ClientNearOccupantMovedOutType: return new ClientNearOccupantMovedOut(Id);
		case ClientDisconnectedType: return new ClientDisconnected((int32_t)Id);
		case TheAvatarActivatedType: return new TheAvatarActivated(Id, Map, At, Direction);
		case TheAvatarDeactivatedType: return new TheAvatarDeactivated(Id);
		case TheAvatarMovedType: return new TheAvatarMoved(Id, Map & 1, At, Direction, (int32_t)Map, In.ReadBody());
		case TheAvatarMovedToOtherMapType: return new TheAvatarMovedToOtherMap(Id, Map, At, Direction, In.ReadBody());
		case NearOccupantToldType: return new NearOccupantTold(Id, In.ReadBody());
		case NearOccupantMovedType: return new NearOccupantMoved(Id, At, Direction, In.ReadBody());
		case ClientToldAtType: return new ClientToldAt(At, In.ReadBody());
		default: return new FUnknownKindMsg(Kind);
		}
	}

	struct FDispatchWorld
	{
		UZorNetInterface* Interface = nullptr;
		UClientNetDriver* Driver = nullptr;

		explicit FDispatchWorld(uint8_t Flags)
		{
			ZORVANTHA::InitZorvantha();
			ZorFuzz::AttachQuietScriptEvents();
			AHUD::StaticClass()->AddScriptFunction(FName(TEXT("AddMessage")), [](UObject*, UFunction*, void*) {});
			ULevel* Level =
				new (UObject::CreatePackage(nullptr, TEXT("FuzzWorld")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Level->SetActorCollision(1);
			AActor* Floor = Level->SpawnActor(AActor::StaticClass(), NAME_None, FVector(0.f, 0.f, -50.f));
			Floor->bWorldGeometry = 1;
			Floor->CollisionRadius = 100000.f;
			Floor->CollisionHeight = 50.f;
			Floor->SetCollision(1, 0, 0);
			AGameManager* Manager = Cast<AGameManager>(Level->SpawnActor(AGameManager::StaticClass()));
			Level->GetLevelInfo()->Game = Manager;
			GModelCache = ConstructObject<UModelCache>();

			Interface = ConstructObject<UZorNetInterface>();
			Driver = ConstructObject<UClientNetDriver>();
			Driver->Level = Level;
			Driver->GameInfo = Manager;
			Driver->Interface = Interface;
			Interface->Driver = Driver;
			Interface->LogFlags = Flags;

			AClientController* Own = Cast<AClientController>(Level->SpawnActor(AClientController::StaticClass()));
			Own->myHUD = Cast<AHUD>(Level->SpawnActor(AHUD::StaticClass()));
			Own->PSI = Cast<APlayerServerInfo>(Level->SpawnActor(APlayerServerInfo::StaticClass()));
			Own->Possess(Cast<APawn>(Level->SpawnActor(AHero::StaticClass())));
			Manager->PlayerOwner = Own;
			Interface->SetController(Own);
			Interface->PlayerInfo = Own->PSI;

			UDispatchFuzzEngine* Engine = ConstructObject<UDispatchFuzzEngine>();
			Engine->Client = ConstructObject<UClient>();
			UViewport* Viewport = ConstructObject<UViewport>();
			Viewport->Client = Engine->Client;
			Viewport->Actor = Own;
			Engine->Client->Viewports.AddItem(Viewport);
			Interface->Engine = Engine;

			GSessionConnected = 1;
			GSessionPlaying = 1;
		}
		~FDispatchWorld()
		{
			// The object system's end frees the interface; the driver must not end it again.
			if (Driver->Interface == Interface)
				Driver->Interface = nullptr;
			if (GNetInterface == Interface)
			{
				Interface->Driver = nullptr;
				Interface->Engine = nullptr;
			}
			// The queue the Client was fed from goes before the Client does.
			if (Alive())
				Interface->Client->SetMessageFeed(nullptr);
			GModelCache = nullptr;
			GServerInfoMap.Empty();
			GItemInfoMap.Empty();
			appResetSession();
			GNetInterface = nullptr;
		}
		// Whether the interface is still the live one (a callback may have ended it).
		bool Alive() const { return GNetInterface == Interface && Interface->Client; }
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FOutputDeviceNull Quiet;
	GLog = &Quiet;
	GWarn = &Quiet;
	UObject::StaticInit();
	{
		FInputReader In(Data, Size);
		FDispatchQueue Queue;
		try
		{
			FDispatchWorld World(In.Read<uint8_t>() & 7);
			Queue.Feed(*World.Interface->Client);
			for (size_t i = 0; i < MaxMessages && !In.AtEnd(); i++)
				Queue.Push(ReadMessage(In));
			while (Queue.Num() && World.Alive())
			{
				const size_t Before = Queue.Num();
				World.Interface->TickDispatch(1.f / 30.f);
				if (Queue.Num() == Before)
					break;
			}
		}
		catch (const FError&)
		{
		}
	}
	UObject::StaticExit();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	auto Message = [](uint8_t Kind, uint32_t Id, const std::string& Body) {
		std::string Bytes(1, (char)Kind);
		Bytes += FMessageBuilder().Int((int32_t)Id).GetBody().substr(2);
		Bytes += FMessageBuilder().Int(64000).Int(64000).Float(0.5f).GetBody().substr(2);
		Bytes += std::string("\x01\x00", 2);
		const uint16_t Length = (uint16_t)Body.size();
		Bytes.append((const char*)&Length, 2);
		return Bytes + Body;
	};
	FMessageBuilder Player(3400);
	AppendNearPlayer(Player, FNearPlayerRecord());
	const std::string Heartbeat = FMessageBuilder(30002).GetBody();
	const std::string Tell = FMessageBuilder(3455).Str("hello").GetBody();
	const std::string LogAll(1, (char)7);
	return {
		LogAll + Message(0, 0, Heartbeat) + Message(10, 77, Tell),
		std::string(1, 0) + Message(3, 77, Player.GetBody()) + Message(11, 77, Heartbeat) + Message(4, 77, ""),
		std::string(1, 2) + Message(1, 5, FMessageBuilder(3003).GetBody()) + Message(6, 5, "") + Message(0, 0, Tell),
		std::string(1, 0) + Message(12, 0, "") + Message(13, 0, Heartbeat) + Message(9, 0, "") + Message(5, 0, ""),
	};
}
