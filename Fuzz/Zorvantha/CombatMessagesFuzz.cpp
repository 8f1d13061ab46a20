// The combat message readers of both controllers on a small world: the own player, another
// player and a monster with pawns and records, and a game manager with one skill book. The
// choice byte picks the reader (low five bits) and what the world lacks or holds (top bits).
#include "FuzzSeeds.h"
#include "MessageFuzz.h"
#include "Player/ZorCombatMessages.h"

using namespace ZorTest;

namespace
{
	enum
	{
		// The seeds name these ids as targets and sources, so they must stay distinct and match
		// the records the world makes.
		OWN_ID = 7,
		REMOTE_ID = 20,
		MONSTER_ID = 30,
	};

	// The scripts' side: every event the readers raise does nothing.
	void AttachQuietEvents()
	{
		auto Nothing = [](UObject*, UFunction*, void*) {};
		UClass* Client = AClientController::StaticClass();
		UClass* Server = AServerController::StaticClass();
// The layout is looked up by the event's name and dereferenced at once, so every event in the two
// lists must have one.
#define ZOR_FUZZ_CLIENT_EVENT(Name, ...)                                                                             \
	Client->AddScriptFunction(ZORVANTHA_##Name, *ZORVANTHA::FindEventLayout(Client, ZORVANTHA_##Name), Nothing);
#define ZOR_FUZZ_SERVER_EVENT(Name, ...)                                                                             \
	Server->AddScriptFunction(ZORVANTHA_##Name, *ZORVANTHA::FindEventLayout(Server, ZORVANTHA_##Name), Nothing);
		// Each list macro applies the macro it is given to every event in it, so an event added to
		// a list gets its empty handler here without further code.
		ZORVANTHA_CLIENT_CONTROLLER_EVENTS(ZOR_FUZZ_CLIENT_EVENT)
		ZORVANTHA_SERVER_CONTROLLER_EVENTS(ZOR_FUZZ_SERVER_EVENT)
#undef ZOR_FUZZ_CLIENT_EVENT
#undef ZOR_FUZZ_SERVER_EVENT
		for (FName Name : {ZORVANTHA_NetRecv_PlayMelee, ZORVANTHA_NetRecv_Cast, ZORVANTHA_NetRecv_Fire,
				 ZORVANTHA_NetRecv_ActRange})
			ACreature::StaticClass()->AddScriptFunction(Name, Nothing);
	}

	// The small world of one input. The constructor fills globals as well as its own fields, and
	// the destructor resets them, so it must outlive the reader's run and be gone before the next
	// input builds another.
	struct FCombatWorld
	{
		ULevel* Level = nullptr;
		AClientController* Own = nullptr;
		AClientController* Remote = nullptr;
		AServerController* Monster = nullptr;

		// Bit 0x20 leaves out the game manager and sets GRecordNextHit, 0x40 sets the own record's
		// BoothState to 1, and 0x80 leaves the own controller without a pawn. The low five bits
		// are not used here. Choice 0x26, for example, gives reader 6 in a world with no manager.
		explicit FCombatWorld(uint8_t Choice)
		{
			ZORVANTHA::InitZorvantha();
			AttachQuietEvents();
			Level = new (UObject::CreatePackage(nullptr, TEXT("FuzzWorld")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			GNetInterface = ConstructObject<UZorNetInterface>();
			if (!(Choice & 0x20))
			{
				AGameManager* Manager = Spawn<AGameManager>();
				Level->GetLevelInfo()->Game = Manager;
				USkillBook* Book = ConstructObject<USkillBook>();
				// The names are those the cast, hit and range seeds carry, so these seeds name
				// skills the book holds.
				for (const TCHAR* Name : {TEXT("FireBall"), TEXT("Arrow")})
				{
					USkill* Skill = ConstructObject<USkill>();
					Skill->SkillName = Name;
					Skill->SkillKind = 4;
					Book->Skills.AddItem(Skill);
				}
				Manager->SkillBooks.AddItem(Book);
			}
			Own = Spawn<AClientController>();
			Own->PSI = Spawn<APlayerServerInfo>();
			// Unlike the other two records, this one is not put into GServerInfoMap here; it gets
			// its id and owner by hand.
			Own->PSI->ServerId = OWN_ID;
			Own->PSI->Owner = Own;
			Own->PSI->BoothState = (Choice & 0x40) ? 1 : 0;
			if (!(Choice & 0x80))
				Own->Possess(Spawn<AHero>());
			// Needs the interface made above, and comes once the own controller has its record
			// and, if the choice allows, its pawn.
			GNetInterface->SetController(Own);

			Remote = Spawn<AClientController>();
			Remote->Possess(Spawn<AHero>());
			Remote->PSI = Spawn<APlayerServerInfo>();
			Register(Remote->PSI, REMOTE_ID, Remote);

			Monster = Spawn<AServerController>();
			Monster->Possess(Spawn<ACreature>());
			AMonsterServerInfo* Record = Spawn<AMonsterServerInfo>();
			Record->ModelName = FName(TEXT("WallStone"));
			Record->ServerLocation = FVector(100.f, 50.f, 0.f);
			Register(Record, MONSTER_ID, Monster);
			Monster->ServerRecord = Record;
			GRecordNextHit = Choice & 0x20 ? 1 : 0;
		}
		// The map holds plain pointers to this world's records, and the next input would find them
		// there if it were not emptied. This also runs when a reader throws, since the error is
		// caught inside the world's lifetime.
		~FCombatWorld()
		{
			GRecordNextHit = 0;
			GServerInfoMap.Empty();
			GNetInterface = nullptr;
		}
		template <class T>
		T* Spawn()
		{
			return Cast<T>(Level->SpawnActor(T::StaticClass()));
		}
		// Sets the id on the record and uses the same one as the map's key, so a lookup by id and
		// the record itself agree.
		static void Register(AServerInfo* Record, INT Id, AController* Owner)
		{
			Record->ServerId = Id;
			Record->Owner = Owner;
			GServerInfoMap.Set(Id, Record);
		}
	};

	void RunReader(FCombatWorld& World, uint8_t Reader, InPMsg* Msg)
	{
		// Reader is 0 to 31 and wraps at 20. Values 0 to 11 run the client readers on the own
		// controller; 20 to 31 run the same twelve on the remote one, as bit 0x10 is then set: 26
		// gives case 6 on Remote. Values 12 to 19 go to the monster, whatever that bit says.
		AClientController* Client = Reader & 0x10 ? World.Remote : World.Own;
		switch (Reader % 20)
		{
		case 0: Client->SerializeFromSkillAssign(Msg); break;
		case 1: Client->SerializeFromActMeleeCombo(Msg); break;
		case 2: Client->SerializeFromActMeleeFinish(Msg); break;
		case 3: Client->SerializeFromCast(Msg); break;
		case 4: Client->SerializeFromFire(Msg); break;
		case 5: Client->SerializeFromFireFail(Msg); break;
		case 6: Client->SerializeFromHit(Msg); break;
		case 7: Client->SerializeFromHitGround(Msg); break;
		case 8: Client->SerializeFromAttackResult(Msg); break;
		case 9: Client->SerializeFromActRange(Msg); break;
		case 10: Client->SerializeFromActSolo(Msg); break;
		case 11: Client->SerializeFromSpiritCast(Msg); break;
		case 12: World.Monster->SerializeFromActMeleeFinish(Msg); break;
		case 13: World.Monster->SerializeFromCast(Msg); break;
		case 14: World.Monster->SerializeFromFire(Msg); break;
		case 15: World.Monster->SerializeFromFireFail(Msg); break;
		case 16: World.Monster->SerializeFromHit(Msg); break;
		case 17: World.Monster->SerializeFromHitGround(Msg); break;
		case 18: World.Monster->SerializeFromAttackResult(Msg); break;
		default: World.Monster->SerializeFromActRange(Msg); break;
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	// Built outside the try, so an error while making the world is not swallowed as a refused
	// message.
	FCombatWorld World(Input.Choice);
	try
	{
		RunReader(World, Input.Choice & 0x1F, &Input.Msg);
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FMessageBuilder Assign(3505);
	Assign.Byte(1).Str("Slash").Int(2).Int(3);
	FMessageBuilder Combo(24007);
	Combo.Str("Combo1").Int(REMOTE_ID).Int(1).Int(2).Int(3).Float(1.5f).Byte(2);
	FMessageBuilder Cast(24009);
	Cast.Str("FireBall").Int(MONSTER_ID).Int(1).Int(2).Int(3).Float(0.5f);
	FMessageBuilder Hit(24012);
	Hit.Str("FireBall").Int(MONSTER_ID).Int(2).Str("a").Str("b").Byte(1).Int(0).Int(1).Int(2).Bool(true);
	FMessageBuilder Result(24014);
	Result.Int(0).Int(0).Bool(true).Int(50).Bool(true).Int(3).Int(9);
	FMessageBuilder Range(24017);
	Range.Str("Arrow").Float(2.f).Int(2).Int(0).Int(1).Int(2).Int(3).Int(REMOTE_ID).Int(4).Int(5).Int(6);
	FMessageBuilder Solo(24019);
	// This seed and the next share a message number but differ after the name: an Int follows
	// here, a Float there.
	Solo.Str("BowAttackFire 30").Int(0);
	FMessageBuilder Potion(24019);
	Potion.Str("DrinkPotion").Float(1.f);
	FMessageBuilder Finish(24008);
	Finish.Str("Finish").Int(OWN_ID).Int(0).Int(0).Int(0).Int(0);
	// The first argument is the choice byte, which alone picks the reader; the builder's message
	// number does not. So one message can serve several readers: Cast goes to the own controller
	// with 3 and to the monster with 13.
	return {ZorFuzz::Seed(0, Assign), ZorFuzz::Seed(1, Combo), ZorFuzz::Seed(3, Cast), ZorFuzz::Seed(13, Cast),
		ZorFuzz::Seed(6, Hit), ZorFuzz::Seed(0x26, Hit), ZorFuzz::Seed(16, Hit), ZorFuzz::Seed(8, Result),
		ZorFuzz::Seed(18, Result), ZorFuzz::Seed(9, Range), ZorFuzz::Seed(19, Range), ZorFuzz::Seed(10, Solo),
		ZorFuzz::Seed(10, Potion), ZorFuzz::Seed(12, Finish)};
}
