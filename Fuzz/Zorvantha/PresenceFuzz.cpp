// Sequences of presence messages through the network interface's callbacks on a tiled
// world of its own (a main level with two loaded tiles, a game manager, the own player):
// occupants of every kind moving in with any body, moving out, remote players walking
// across the tiles, tiles torn down under them, the scripts dropping effect actors. After
// each step every map entry names a live occupant of its id, and after the input every
// freed id has left its map.
#include "FuzzSeeds.h"
#include "QuietScriptEvents.h"
#include "Support/ItemRecords.h"
#include "Support/MessageBuilder.h"
#include "Support/PlayerRecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace ZorTest;

namespace
{
	// The model cache maps the name "Orc" to this class, which is how a monster body that names a
	// model gets a pawn to spawn. The controller class is set here so that the pawn brings its own
	// kind of controller.
	class AFuzzOrc : public ACreature
	{
		DECLARE_CLASS(AFuzzOrc, ACreature, 0, FuzzModels)

	public:
		AFuzzOrc() { ControllerClass = AServerController::StaticClass(); }
	};
	class AFuzzItem : public AAttachment
	{
		DECLARE_CLASS(AFuzzItem, AAttachment, 0, FuzzModels)

	public:
		AFuzzItem() = default;
	};
	// Reached through the EffectClass of the "Bolt" skill and not through the model cache.
	class AFuzzSplash : public AMagicSplash
	{
		DECLARE_CLASS(AFuzzSplash, AMagicSplash, 0, FuzzModels)

	public:
		AFuzzSplash() = default;
	};
	class AHumanMale : public AHero
	{
		DECLARE_CLASS(AHumanMale, AHero, 0, Heroes)

	public:
		AHumanMale() { ControllerClass = AClientController::StaticClass(); }
	};
	IMPLEMENT_CLASS(AFuzzOrc)
	IMPLEMENT_CLASS(AFuzzItem)
	IMPLEMENT_CLASS(AFuzzSplash)
	IMPLEMENT_CLASS(AHumanMale)

	void Fail(const char* What)
	{
		// The abort is not an FError, so the catch in the entry point cannot swallow it and the
		// fuzzer keeps the input as a failure.
		std::fprintf(stderr, "PresenceFuzz: %s\n", What);
		std::abort();
	}

	// The seeds pick by position: 0 for the player, 1 the monster, 4 the item, 5 the effect. The
	// closing 0 stands for an occupant that arrives with no body.
	const INT Kinds[] = {3400, 3401, 3402, 3403, 3404, 3406, 3407, 3409, 3405, 0};

	// The input, read byte by byte; 0 past its end.
	struct FReader
	{
		const uint8_t* Data;
		size_t Size;
		size_t At = 0;
		bool More() const { return At < Size; }
		uint8_t Byte() { return At < Size ? Data[At++] : 0; }
		int16_t Short()
		{
			// The low byte is read in a statement of its own because the operands of | have no
			// fixed order of evaluation. Bytes FA 00 give 250.
			const uint8_t Low = Byte();
			return (int16_t)(Low | (Byte() << 8));
		}
		std::string Bytes(size_t Count)
		{
			// The count is cut to what is left: with 10 bytes, At at 8 and a Count of 5, two bytes
			// are taken.
			const size_t Taken = std::min(Count, Size - std::min(At, Size));
			std::string Out((const char*)Data + At, Taken);
			At += Taken;
			return Out;
		}
	};

	struct FPresenceWorld
	{
		ULevel* Main = nullptr;
		ULevel* Tiles[2] = {};
		AGameManager* Manager = nullptr;
		AClientController* Own = nullptr;
		UZorNetInterface* Interface = nullptr;
		UClientNetDriver* Driver = nullptr;

		// The levels all bear the name MyLevel, so each needs a package of its own to stay
		// distinct.
		static ULevel* NewLevel(const TCHAR* Package)
		{
			ULevel* Level = new (UObject::CreatePackage(nullptr, Package), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			return Level;
		}

		FPresenceWorld()
		{
			ZORVANTHA::InitZorvantha();
			ZorFuzz::AttachQuietScriptEvents();
			Main = NewLevel(TEXT("FuzzWorld"));
			Manager = Cast<AGameManager>(Main->SpawnActor(AGameManager::StaticClass()));
			Own = Cast<AClientController>(Main->SpawnActor(AClientController::StaticClass()));
			Own->PSI = Cast<APlayerServerInfo>(Main->SpawnActor(APlayerServerInfo::StaticClass()));
			Own->Possess(Cast<APawn>(Main->SpawnActor(AHero::StaticClass())));
			Manager->PlayerOwner = Own;
			for (INT i = 0; i < 2; i++)
			{
				// The two tiles sit side by side at (40, 40) and (41, 40). Each is linked to the
				// main level in both directions and entered in the engine's static grid as loaded.
				Tiles[i] = NewLevel(*ZOR_TilePackageName(40 + i, 40));
				Tiles[i]->MainLevel = Main;
				Main->TileLevels[i] = Tiles[i];
				FDynamicLevel& Grid = UGameEngine::DynamicLevels[40 + i][40];
				Grid.Level = Tiles[i];
				Grid.State = ZOR_TILE_LOADED;
			}
			Interface = ConstructObject<UZorNetInterface>();
			GNetInterface = Interface;
			Interface->SetController(Own);
			Driver = ConstructObject<UClientNetDriver>();
			Driver->Level = Main;
			Driver->GameInfo = Manager;
			Interface->Driver = Driver;
			GModelCache = ConstructObject<UModelCache>();
			// These are the model names the monster and item seeds write; the second column is the
			// class path, without the A prefix.
			const TCHAR* Entries[][2] = {
				{TEXT("Orc"), TEXT("FuzzModels.FuzzOrc")}, {TEXT("Sword"), TEXT("FuzzModels.FuzzItem")}};
			for (const auto& [Name, Class] : Entries)
			{
				FModelObjectCache Entry;
				Entry.Name = Name;
				Entry.Class = Class;
				GModelCache->Model.AddItem(Entry);
			}
			GModelCache->VerifyModelCache(0);
			USkillBook* Book = ConstructObject<USkillBook>();
			USkill* Skill = ConstructObject<USkill>();
			Skill->SkillName = TEXT("Bolt");
			Skill->EffectClass = AFuzzSplash::StaticClass();
			Book->Skills.AddItem(Skill);
			Manager->SkillBooks.AddItem(Book);
		}
		// The grid and the maps are global, so entries left here would point at objects of a
		// finished input. This runs before StaticExit because the world lives inside the try
		// block.
		~FPresenceWorld()
		{
			for (INT i = 0; i < 2; i++)
				UGameEngine::DynamicLevels[40 + i][40].Reset();
			Interface->Driver = nullptr;
			GNetInterface = nullptr;
			GModelCache = nullptr;
			GServerInfoMap.Empty();
			GItemInfoMap.Empty();
			GEffectOccupants.clear();
			GEffectActors.clear();
		}

		// A tile goes as its teardown frees it.
		void TearDown(ULevel* Tile)
		{
			// The first two slots of an Unreal level hold its level info and default brush, which
			// stay. The emptied slots are null, so a second teardown skips them.
			for (INT i = 2; i < Tile->Actors.Num(); i++)
				if (AActor* Actor = Tile->Actors(i))
				{
					// The unload comes last because the three calls before it still use the actor,
					// and the slot is then cleared so that nothing reaches it through the level.
					Tile->DestroyActor(Actor);
					Tile->ForgetDestroyed(Actor);
					Actor->ClearBaseLinks();
					UObject::ZOR_UnloadObject(Actor);
					Tile->Actors(i) = nullptr;
				}
		}

		void Check() const
		{
			for (const auto& Pair : GServerInfoMap)
			{
				const INT Id = Pair.Key;
				AServerInfo* Record = Pair.Value;
				// The handle is tested first, so ServerId is not read from a record that is gone.
				if (!FObjectHandle(Record).IsValid() || Record->ServerId != Id)
					Fail("a record entry that names no record of its id");
				if (AController* Owner = Cast<AController>(Record->Owner))
				{
					if (!FObjectHandle(Owner).IsValid())
						Fail("a record whose controller is gone");
					// Levels are compared only when the pawn and both levels exist; a pawn already
					// marked for deletion may differ.
					if (Owner->Pawn && Owner->Pawn->XLevel && Record->XLevel && Owner->Pawn->XLevel != Record->XLevel
						&& !Owner->Pawn->bDeleteMe)
						Fail("a record in another level than its pawn");
				}
			}
			for (const auto& Pair : GItemInfoMap)
				if (!FObjectHandle(Pair.Value).IsValid() || Pair.Value->ItemID != Pair.Key)
					Fail("an item entry that names no item of its id");
			// The rule runs one way: an occupant may lack an actor, but an actor entry must have
			// its occupant.
			for (const auto& Entry : GEffectActors)
				if (!GEffectOccupants.count(Entry.first))
					Fail("an effect actor without its occupant");
		}
	};

	// Takes a kind byte, X, Y, a direction byte, a length byte and the body from the input, in
	// that order. Step in the seeds writes the same layout, so the two must change together.
	void MoveIn(FPresenceWorld& World, FReader& In, INT Id)
	{
		const INT Kind = Kinds[In.Byte() % (sizeof(Kinds) / sizeof(Kinds[0]))];
		// The factor 4 widens the reach of a 16-bit value to -131072 through 131068.
		const INT X = (INT)In.Short() * 4;
		const INT Y = (INT)In.Short() * 4;
		const FLOAT Direction = (FLOAT)(int8_t)In.Byte() / 16.f;
		FMessageBuilder Body((uint16_t)Kind);
		Body.Bytes(In.Bytes(In.Byte()));
		// The message gets only a raw pointer, so Data must live until the callback returns.
		std::unique_ptr<AppData> Data = Kind ? Body.Make() : nullptr;
		ClientNearOccupantMovedIn Msg((uint32_t)Id, 0, Pos(X, Y), Direction, Data.get());
		World.Interface->CBClientNearOccupantMovedIn(&Msg);
	}

	// Uses seven input bytes: X, Y, one short for the body and one byte whose lowest bit is kept.
	void Walk(FPresenceWorld& World, FReader& In, INT Id)
	{
		const INT X = (INT)In.Short() * 4;
		const INT Y = (INT)In.Short() * 4;
		FMessageBuilder Move(1);
		Move.Int(In.Short()).Int(0);
		for (INT i = 0; i < 9; i++)
			Move.Int(0);
		Move.Byte(In.Byte() & 1).Float(500.f).Float(0.f).Float(0.f).Float(300.f);
		std::unique_ptr<AppData> Data = Move.Make();
		NearOccupantMoved Msg((uint32_t)Id, Pos(X, Y), 0.f, Data.get());
		World.Interface->CBNearOccupantMoved(&Msg);
	}

	void DropEffect(FPresenceWorld& World)
	{
		// The scripts destroy an effect actor and report it.
		for (const auto& Entry : GEffectActors)
			if (AActor* Effect = Entry.second.Get<AActor>())
			{
				World.Own->NetInterface = World.Interface;
				// The actor is destroyed before it is reported, and the loop ends after one, since
				// the report may change the map being walked.
				Effect->XLevel->DestroyActor(Effect);
				appCallNative(World.Own, TEXT("LostChild_Check"), {FScriptValue((UObject*)Effect)}, CPT_Bool);
				return;
			}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static FOutputDeviceNull Quiet;
	GLog = &Quiet;
	UObject::StaticInit();
	try
	{
		FPresenceWorld World;
		FReader In{Data, Size};
		// The cap of 64 steps bounds the run time of long inputs.
		for (INT Steps = 0; In.More() && Steps < 64; Steps++)
		{
			const uint8_t Op = In.Byte();
			// Only ids 1 to 8 occur, so steps often meet an id already in use. A byte of 1 gives
			// id 2.
			const INT Id = 1 + In.Byte() % 8;
			switch (Op % 5)
			{
			case 0: MoveIn(World, In, Id); break;
			case 1:
			{
				ClientNearOccupantMovedOut Msg((uint32_t)Id);
				World.Interface->CBClientNearOccupantMovedOut(&Msg);
				break;
			}
			case 2: Walk(World, In, Id); break;
			// Byte 0 gives id 1 and so tile 1; byte 1 gives id 2 and tile 0.
			case 3: World.TearDown(World.Tiles[Id % 2]); break;
			default: DropEffect(World); break;
			}
			World.Check();
		}
	}
	catch (const FError&)
	{
	}
	UObject::StaticExit();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	auto Step = [](uint8_t Op, uint8_t Id, uint8_t KindIndex, int16_t X, int16_t Y, const FMessageBuilder& Body) {
		std::string Out{(char)Op, (char)Id, (char)KindIndex, (char)(X & 0xFF), (char)(X >> 8), (char)(Y & 0xFF),
			(char)(Y >> 8), 0};
		// MoveIn builds the body with its own kind in front, so the two leading bytes are dropped
		// here.
		const std::string Fields = Body.GetBody().substr(2);
		// The length must fit one byte, and the body is cut to the same 255, or the next step
		// would start in the wrong place.
		Out.push_back((char)std::min<size_t>(Fields.size(), 255));
		return Out + Fields.substr(0, 255);
	};
	FNearPlayerRecord Near;
	Near.Race = "Human";
	Near.Sex = 1;
	Near.Worn.clear();
	FMessageBuilder Player(3400);
	AppendNearPlayer(Player, Near);
	Player.Bool(true).Str("PuppyBrown").Str("Rex");
	FMessageBuilder Monster(3401);
	Monster.Byte(0).Str("Orc").Str("Grunt").Int(0).Float(1.f).Int(0).Int(3).Int(0);
	FExtItemRecord Ground;
	Ground.ModelName = "Sword";
	FMessageBuilder Item(3404);
	AppendExtItem(Item, Ground);
	FMessageBuilder Effect(3406);
	Effect.Int(40).Str("Bolt").Int(90);
	const std::string Walk{2, 1, 0x10, 0x00, 0x10, 0x00, 0, 0, 0};
	// X is 0x3FF0, 16368, which Walk turns into 65472; the nearer walk reaches only 64.
	const std::string WalkFar{2, 1, (char)0xF0, 0x3F, 0x10, 0x00, 0, 0, 0};
	// The second and third sequences bring a new kind of occupant in under an id still in use. The
	// third then moves that id out twice, so the last step meets an id already gone.
	return {
		Step(0, 1, 0, 250, 250, Player) + Walk + WalkFar + std::string{3, 0} + std::string{1, 1},
		Step(0, 2, 1, 300, 250, Monster) + Step(0, 2, 0, 300, 250, Player) + std::string{3, 1},
		Step(0, 3, 4, 100, 100, Item) + Step(0, 3, 1, 100, 100, Monster) + std::string{1, 3} + std::string{1, 3},
		Step(0, 4, 5, 10, 10, Effect) + std::string{4, 0} + std::string{1, 4},
	};
}
