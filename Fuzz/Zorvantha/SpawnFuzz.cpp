// Occupant bodies of the record kinds and ground items, through their readers into the game
// manager's spawns, on a small world of its own: a level with ground, the own player, a
// model cache and the classes it names. After each input every live pawn and ground model
// is in the manager's lists, every controller drives one of them or the own pawn, and no
// package of a path that is not plain came into being.
#include "FuzzSeeds.h"
#include "MessageFuzz.h"
#include "QuietScriptEvents.h"
#include "Support/ItemRecords.h"
#include "Support/PlayerRecords.h"

#include <cstdio>
#include <cstdlib>

using namespace ZorTest;

namespace
{
	class AFuzzOrc : public ACreature
	{
		DECLARE_CLASS(AFuzzOrc, ACreature, 0, FuzzModels)

	public:
		AFuzzOrc() { ControllerClass = AServerController::StaticClass(); }
	};
	class AFuzzArena : public AMatchStone
	{
		DECLARE_CLASS(AFuzzArena, AMatchStone, 0, FuzzModels)

	public:
		AFuzzArena() { ControllerClass = AServerController::StaticClass(); }
	};
	class AFuzzItem : public AAttachment
	{
		DECLARE_CLASS(AFuzzItem, AAttachment, 0, FuzzModels)

	public:
		AFuzzItem() = default;
	};
	// Found as "GuardStoneFx.Gate" and "Heroes.HumanMale".
	class AGate : public AGuardStone
	{
		DECLARE_CLASS(AGate, AGuardStone, 0, GuardStoneFx)

	public:
		AGate() { ControllerClass = AServerController::StaticClass(); }
	};
	class AHumanMale : public AHero
	{
		DECLARE_CLASS(AHumanMale, AHero, 0, Heroes)

	public:
		AHumanMale() { ControllerClass = AClientController::StaticClass(); }
	};
	IMPLEMENT_CLASS(AFuzzOrc)
	IMPLEMENT_CLASS(AFuzzArena)
	IMPLEMENT_CLASS(AFuzzItem)
	IMPLEMENT_CLASS(AGate)
	IMPLEMENT_CLASS(AHumanMale)

	void Fail(const char* What)
	{
		// Aborts instead of throwing: an FError would be swallowed by the entry point's catch and
		// the broken rule would pass unseen.
		std::fprintf(stderr, "SpawnFuzz: %s\n", What);
		std::abort();
	}

	struct FSpawnWorld
	{
		ULevel* Level = nullptr;
		AGameManager* Manager = nullptr;
		AClientController* Own = nullptr;

		// Choice shapes the world by bits: bit 0 lays the floor, bit 1 adds the own player, the
		// top four bits give the model height. Bits 2 and 3 are left to the entry point for the
		// spot. So 0x13 means floor, own player, height 1, and the near spot.
		explicit FSpawnWorld(uint8_t Choice)
		{
			ZORVANTHA::InitZorvantha();
			ZorFuzz::AttachQuietScriptEvents();
			Level = new (UObject::CreatePackage(nullptr, TEXT("FuzzWorld")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			Level->SetActorCollision(1);
			if (Choice & 1)
			{
				// Centred at -50 with a height of 50 to each side, the floor has its top at z = 0.
				// Its radius of 100000 covers the near spot at x = 1500, but not the far ones
				// beyond 260000.
				AActor* Floor = Level->SpawnActor(AActor::StaticClass(), NAME_None, FVector(0.f, 0.f, -50.f));
				Floor->bWorldGeometry = 1;
				Floor->CollisionRadius = 100000.f;
				Floor->CollisionHeight = 50.f;
				Floor->SetCollision(1, 0, 0);
			}
			Manager = Cast<AGameManager>(Level->SpawnActor(AGameManager::StaticClass()));
			if (Choice & 2)
			{
				// Without bit 1 Own stays null, and CheckListed then exempts no pawn. The clan
				// name is the string the guard stone seed carries, and that seed's choice 2 makes
				// this player exist.
				Own = Cast<AClientController>(Level->SpawnActor(AClientController::StaticClass()));
				Own->PSI = Cast<APlayerServerInfo>(Level->SpawnActor(APlayerServerInfo::StaticClass()));
				Own->PSI->ClanName = TEXT("Wolves");
				Own->Possess(Cast<APawn>(Level->SpawnActor(AHero::StaticClass())));
				Manager->PlayerOwner = Own;
			}
			GItemGradeEffects[1] = AEmitter::StaticClass();
			// Deliberately no emitter class: CheckListed fails if an actor of it is still alive
			// after the spawn.
			GItemGradeEffects[2] = AInfo::StaticClass();
			GModelCache = ConstructObject<UModelCache>();
			const TCHAR* Entries[][2] = {
				{TEXT("Orc"), TEXT("FuzzModels.FuzzOrc")}, {TEXT("Merchant"), TEXT("FuzzModels.FuzzOrc")},
				{TEXT("Arena"), TEXT("FuzzModels.FuzzArena")}, {TEXT("Sword"), TEXT("FuzzModels.FuzzItem")},
				{TEXT("AxeHM"), TEXT("FuzzModels.FuzzItem")}, {TEXT("BowNML"), TEXT("FuzzModels.FuzzItem")},
				{TEXT("Crooked"), TEXT("../FuzzModels.FuzzOrc")}, {TEXT("Wrong"), TEXT("FuzzModels.FuzzItem")},
			};
			for (const auto& [Name, Class] : Entries)
			{
				FModelObjectCache Entry;
				Entry.Name = Name;
				Entry.Class = Class;
				// The top four bits give heights from 0 to 15.
				Entry.Height = (INT)(Choice >> 4);
				GModelCache->Model.AddItem(Entry);
			}
			GModelCache->VerifyModelCache(0);
		}
		// The cache and the grade effects are globals that outlive the world, so they are cleared
		// before the next input. The world is a local of the try block, so this also runs when a
		// reader throws.
		~FSpawnWorld()
		{
			GModelCache = nullptr;
			for (UClass*& Effect : GItemGradeEffects)
				Effect = nullptr;
		}

		// Nothing spawned is left out of the lists.
		void CheckListed() const
		{
			const TArray<AHero*> Heroes = Manager->LiveHeroes();
			const TArray<ACreature*> Creatures = Manager->LiveCreatures();
			const TArray<AAttachment*> Items = Manager->LiveItemActors();
			// The own pawn was spawned by this world and not from a record, so it need not be in
			// the hero list.
			APawn* OwnPawn = Own ? Own->Pawn : nullptr;
			for (AActor* Actor : Level->Actors)
			{
				if (!Actor || Actor->bDeleteMe)
					continue;
				if (AHero* Hero = Cast<AHero>(Actor); Hero && Hero != OwnPawn && !Heroes.ContainsItem(Hero))
					Fail("a hero left unlisted");
				if (ACreature* Creature = Cast<ACreature>(Actor); Creature && !Creatures.ContainsItem(Creature))
					Fail("a creature left unlisted");
				// A hero's equipment is its hero's.
				if (AAttachment* Item = Cast<AAttachment>(Actor); Item && !Items.ContainsItem(Item)
					&& !(Item->Owner && (Item->Owner == OwnPawn || Heroes.ContainsItem(Cast<AHero>(Item->Owner)))))
					Fail("a ground model left unlisted");
				// Even the own controller must have a pawn. For any other, the cast to the wrong
				// kind gives null, so the pawn has to be found in one of the two lists.
				if (AController* Controller = Cast<AController>(Actor))
					if (!Controller->Pawn
						|| (Controller != Own && !Heroes.ContainsItem(Cast<AHero>(Controller->Pawn))
							&& !Creatures.ContainsItem(Cast<ACreature>(Controller->Pawn))))
						Fail("a controller without a listed pawn");
				// Compares the exact class, since actors of classes derived from AInfo belong in
				// the level.
				if (Actor->GetClass() == AInfo::StaticClass())
					Fail("a grade effect that is no emitter kept");
			}
		}
	};

	// Every package in memory has a plain name: no load made one of a crooked path.
	void CheckPackagesPlain()
	{
		// Walks the packages of the whole process, not just those of this world.
		for (TObjectIterator<UPackage> It; It; ++It)
			if (!appIsPlainPackageName(It->GetName()))
				Fail("a package of a path that is not plain");
	}

	// The kind is the body's first two bytes, low byte first, read as a signed 16-bit number: 0x49
	// 0x0D gives 0x0D49 = 3401. A missing or shorter body gives 0, which spawns nothing.
	INT OccupantKind(const AppData* Data)
	{
		if (!Data || Data->GetSize() < 2)
			return 0;
		const BYTE* Body = (const BYTE*)Data->GetBody();
		return (INT)(SWORD)(Body[0] | (Body[1] << 8));
	}

	// The spot is set after the read, so it replaces whatever x and y the reader stored; z is left
	// alone. The record is in the level before the read and stays there if the read throws.
	template <class T>
	T* ReadRecord(FSpawnWorld& World, InPMsg* Msg, FLOAT X, FLOAT Y)
	{
		T* Record = Cast<T>(World.Level->SpawnActor(T::StaticClass()));
		Record->SerializeFrom(Msg);
		Record->ServerLocation.X = X;
		Record->ServerLocation.Y = Y;
		return Record;
	}

	// Reads the record first and hands it to the manager only once complete. An unknown kind does
	// nothing, and the checks then run on the bare world.
	void SpawnFromBody(FSpawnWorld& World, INT Kind, InPMsg* Msg, FLOAT X, FLOAT Y)
	{
		AGameManager* Manager = World.Manager;
		switch (Kind)
		{
		case 3400:
		{
			APlayerServerInfo* Record = Cast<APlayerServerInfo>(World.Level->SpawnActor(APlayerServerInfo::StaticClass()));
			// Players have a reader of their own, so this case can't go through ReadRecord.
			Record->SerializeFromNewPlr(Msg);
			Record->ServerLocation = FVector(X, Y, 0.f);
			Manager->NewPlayer(Record);
			break;
		}
		case 3401: Manager->NewCreature(ReadRecord<AMonsterServerInfo>(World, Msg, X, Y)); break;
		case 3402:
		case 3403: Manager->NewCreature(ReadRecord<ANpcServerInfo>(World, Msg, X, Y)); break;
		case 3404:
		{
			// An item is a plain object, constructed without being spawned into the level.
			UZorvanthaItem* Item = ConstructObject<UZorvanthaItem>();
			Item->SerializeExt(Msg);
			Item->Location = FVector(X, Y, 0.f);
			Manager->NewItem(Item);
			break;
		}
		case 3407: Manager->NewCreature(ReadRecord<AGuardStoneServerInfo>(World, Msg, X, Y)); break;
		case 3409: Manager->NewCreature(ReadRecord<AMatchStoneServerInfo>(World, Msg, X, Y)); break;
		default: break;
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	try
	{
		FSpawnWorld World(Input.Choice);
		// The spot: near the own pawn or far from it, in the fixed-floor cell or not.
		const FLOAT X = (Input.Choice & 4) ? -5 * 65024.f + 10.f : 1500.f;
		// The far spot is x = -325110 with bit 2 and y = 260106 with bit 3, each chosen on its
		// own.
		const FLOAT Y = (Input.Choice & 8) ? 4 * 65024.f + 10.f : 0.f;
		SpawnFromBody(World, OccupantKind(Input.Body.get()), &Input.Msg, X, Y);
		// Reached only when reading and spawning return normally; an FError skips both checks.
		World.CheckListed();
		CheckPackagesPlain();
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FMessageBuilder Monster(3401);
	Monster.Byte(5).Str("Orc").Str("Grunt").Int(3).Float(1.5f).Int(-120).Int(12).Int(2).Str("Fast").Str("Poison");
	FMessageBuilder Npc(3402);
	Npc.Byte(1).Byte(2).Str("Event_NPC_Gate").Str("Hans").Int(64).Str("hello").Float(0.75f);
	FMessageBuilder Guard(3407);
	Guard.Str("Gate").Str("Gate").Int(250).Int(3).Str("Wolves").Int(40).Int(100);
	FMessageBuilder Match(3409);
	Match.Str("Blue Stone").Str("Arena").Int(30).Str("st").Str("BlueDragon").Str("Dragons").Int(7).Int(9);
	// Between them the choices cover floor and own player together (3), floor alone (1), own
	// player alone (2), and both with a model height of 1 (0x13).
	std::vector<std::string> Seeds = {ZorFuzz::Seed(3, Monster), ZorFuzz::Seed(1, Npc), ZorFuzz::Seed(2, Guard),
		ZorFuzz::Seed(0x13, Match)};
	FNearPlayerRecord Near;
	Near.Race = "Human";
	Near.Sex = 1;
	Near.Hair = "Hair01#FF8000";
	FMessageBuilder Player(3400);
	AppendNearPlayer(Player, Near);
	FExtItemRecord Ground;
	Ground.ModelName = "Bow";
	Ground.ModelVariant = 2;
	Ground.Grade = 1;
	FMessageBuilder Item(3404);
	AppendExtItem(Item, Ground);
	Seeds.push_back(ZorFuzz::Seed(3, Player));
	Seeds.push_back(ZorFuzz::Seed(3, Item));
	return Seeds;
}
