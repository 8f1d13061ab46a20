// The own player's handlers (3003, 3500 to 3507) on a small world: a driver whose level has a
// game manager with an environment, the own hero with its record, worn set and a skill, a near
// player with its hero, record and worn set, and a guard stone. The choice byte picks the
// handler (low four bits), the sender (bits 4 and 5: the server, the near player, an unknown
// id, the own id) and what the world lacks (bit 6: the game manager, bit 7: the own record).
#include "FuzzSeeds.h"
#include "MessageFuzz.h"
#include "Net/ZorPendingValues.h"
#include "QuietScriptEvents.h"
#include "Support/PlayerRecords.h"

using namespace ZorTest;

namespace
{
	// OWN_ID goes on the own record but is never put into GServerInfoMap here, unlike NEAR_ID and
	// STONE_ID. UNKNOWN_ID has no record at all, so a lookup by it finds nothing.
	enum
	{
		OWN_ID = 7,
		NEAR_ID = 20,
		STONE_ID = 31,
		UNKNOWN_ID = 99,
	};

	// The scripts' side: every event the handlers raise does nothing.
	void AttachQuietEvents()
	{
		ZorFuzz::AttachQuietScriptEvents();
		AHUD::StaticClass()->AddScriptFunction(FName(TEXT("AddMessage")), [](UObject*, UFunction*, void*) {});
	}

	struct FOwnPlayerWorld
	{
		ULevel* Level = nullptr;
		UZorNetInterface* Interface = nullptr;
		UClientNetDriver* Driver = nullptr;

		// The level comes first because Spawn uses it, and the interface comes before the
		// controller and movement manager that are hung on it. Objects left out by bits 6 and 7
		// stay null for the whole run.
		explicit FOwnPlayerWorld(uint8_t Choice)
		{
			ZORVANTHA::InitZorvantha();
			AttachQuietEvents();
			Level = new (UObject::CreatePackage(nullptr, TEXT("FuzzWorld")), FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
			Level->GetLevelInfo()->bBegunPlay = 1;
			GGameEngine = ConstructObject<UGameEngine>();
			Interface = ConstructObject<UZorNetInterface>();
			GNetInterface = Interface;
			Driver = ConstructObject<UClientNetDriver>();
			Driver->Level = Level;
			Interface->Driver = Driver;
			// The level info and the driver share one manager, so a choice such as 0x40 leaves
			// both without it.
			if (!(Choice & 0x40))
			{
				AGameManager* Manager = Spawn<AGameManager>();
				Manager->Environments.AddItem(Spawn<AEnvironment>());
				Level->GetLevelInfo()->Game = Manager;
				Driver->GameInfo = Manager;
			}

			AClientController* Own = Spawn<AClientController>();
			Own->myHUD = Spawn<AHUD>();
			Own->Possess(Spawn<AHero>());
			Own->PetController = Spawn<APetController>();
			Interface->SetController(Own);
			// Allocated with plain new, so the destructor has to delete it.
			Interface->MoveManager = new MoveManager(ZOR_MOVE_INTERVAL, ZOR_MOVE_SCALE, nullptr);
			Interface->MoveManager->Pawn = Own->Pawn;
			if (!(Choice & 0x80))
			{
				Own->PSI = Spawn<APlayerServerInfo>();
				Own->PSI->ServerId = OWN_ID;
				Own->PSI->Owner = Own;
				AddWornItem(Own->PSI, 5);
				USkillBook* Book = ConstructObject<USkillBook>();
				USkill* Skill = ConstructObject<USkill>();
				// The seeds for message 3501 carry this same skill name, so they can name a skill
				// the own record has.
				Skill->SkillName = TEXT("FireBall");
				Book->Skills.AddItem(Skill);
				Own->PSI->SkillBooks.AddItem(Book);
			}

			AClientController* Near = Spawn<AClientController>();
			Near->Possess(Spawn<AHero>());
			Near->PSI = Spawn<APlayerServerInfo>();
			Register(Near->PSI, NEAR_ID, Near);
			AddWornItem(Near->PSI, 4);

			AGuardStoneServerInfo* Stone = Spawn<AGuardStoneServerInfo>();
			Stone->SetStonePawn(Spawn<AGuardStone>());
			Register(Stone, STONE_ID, nullptr);
		}
		// The globals outlive this object, and many inputs run in one process. Clearing the map,
		// the pointers and the two pending values keeps one input from seeing what another left
		// behind.
		~FOwnPlayerWorld()
		{
			delete Interface->MoveManager;
			Interface->MoveManager = nullptr;
			Interface->Driver = nullptr;
			GServerInfoMap.Empty();
			GNetInterface = nullptr;
			GGameEngine = nullptr;
			GPendingDiff46 = FPendingDiff46();
			GPendingMatchInfo = FPendingMatchInfo();
		}
		template <class T>
		T* Spawn()
		{
			return Cast<T>(Level->SpawnActor(T::StaticClass()));
		}
		// The record's ServerId and its map key are set from the same Id, so the two agree.
		static void Register(AServerInfo* Record, INT Id, AController* Owner)
		{
			Record->ServerId = Id;
			Record->Owner = Owner;
			GServerInfoMap.Set(Id, Record);
		}
		// Each call gives the record a new worn set, so a second call on the same record would
		// drop the first item.
		static void AddWornItem(APlayerServerInfo* Record, INT Slot)
		{
			Record->WornItems = ConstructObject<UWornItems>();
			UZorvanthaItem* Item = Record->WornItems->AddItem();
			Item->Place = Slot;
			Item->ItemValue5 = 2;
		}
	};

	using FHandler = void (UZorNetInterface::*)(AppData*, INT);
	// The position is the low part of the choice byte: 0 takes message 3003, and 1 to 8 take 3500
	// to 3507 in order. Reordering the table would send the seeds' bodies to the wrong handlers.
	const FHandler GHandlers[] = {&UZorNetInterface::CBSNotiPlrInfo, &UZorNetInterface::CBSNotiPDie,
		&UZorNetInterface::CBSNotiPDiff, &UZorNetInterface::CBSNotiPExDiff, &UZorNetInterface::CBSNotiLevelup,
		&UZorNetInterface::CBSNotiResurrectAt, &UZorNetInterface::CBSNotiSkillAssign, &UZorNetInterface::CBSNotiPAlive,
		&UZorNetInterface::CBSNotiServerTime};
	// Two bits choose the entry, so the table must keep exactly four.
	constexpr INT GSenders[] = {0, NEAR_ID, UNKNOWN_ID, OWN_ID};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	FOwnPlayerWorld World(Input.Choice);
	// Choice 0x13 gives handler 3, CBSNotiPExDiff, and sender NEAR_ID. Low bits 9 to 15 wrap
	// round, so 9 picks handler 0 again.
	const FHandler Handler = GHandlers[(Input.Choice & 0x0F) % (sizeof(GHandlers) / sizeof(GHandlers[0]))];
	const INT Sender = GSenders[(Input.Choice >> 4) & 3];
	// An FError counts as a normal refusal of a bad body. The world was built before the try, so
	// its destructor runs on return whether or not the handler threw.
	try
	{
		(World.Interface->*Handler)(Input.Body.get(), Sender);
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FMessageBuilder Record(3003);
	AppendFullPlayer(Record, FPlayerRecord());
	Record.Bool(true).Str("puppy_brown").Str("t1").Int(1).Int(2).Int(3).Bool(true).Int(4).Int(5).Int(6).Int(7);
	Record.Str("t2").Int(8).Int(9).Int(10).Int(11).Int(12).Int(21);
	AppendBag(Record, 22, 2, FItemRecord());
	Record.Int(81).Int(91);
	// Each choice byte has to fit its message: 0x05 sends 3504 as the server, 0x15 sends it as the
	// near player. The id inside a 3500 body is separate from the sender.
	std::vector<std::string> Seeds = {ZorFuzz::Seed(0, Record),
		ZorFuzz::Seed(0x11, FMessageBuilder(3500).Int(NEAR_ID).Bool(true)),
		ZorFuzz::Seed(0x01, FMessageBuilder(3500).Int(OWN_ID).Bool(true)),
		ZorFuzz::Seed(0x01, FMessageBuilder(3500).Int(STONE_ID).Bool(false)),
		ZorFuzz::Seed(0x04, FMessageBuilder(3503).Int(45).Int(6).Int64(0).Int64(30).Int64(120)),
		ZorFuzz::Seed(0x05, FMessageBuilder(3504).Int(5000).Int(6000).Int(5000)),
		ZorFuzz::Seed(0x15, FMessageBuilder(3504).Int(100).Int(200).Int(300)),
		ZorFuzz::Seed(0x06, FMessageBuilder(3505).Byte(1).Str("Slash").Int(3).Int(4)),
		ZorFuzz::Seed(0x17, FMessageBuilder(3506)), ZorFuzz::Seed(0x08, FMessageBuilder(3507).Int(2000000000)),
		ZorFuzz::Seed(0x13,
			FMessageBuilder(3502).Byte(32).Byte(4).Str("Cap").Str("D").Str("M").Int(1).Byte(2).Int(3).Bool(true).Int(
				4)),
		ZorFuzz::Seed(0x13, FMessageBuilder(3502).Byte(33).Byte(4)),
		ZorFuzz::Seed(0x13, FMessageBuilder(3502).Byte(7).Str("Hair05#0000FF"))};
	// One own diff per code, with a few fields of each kind behind it.
	for (int Code = 0; Code <= 65; Code++)
		Seeds.push_back(ZorFuzz::Seed(0x02 | (Code & 1 ? 0x80 : 0),
			FMessageBuilder(3501)
				.Byte((uint8_t)Code)
				.Byte(5)
				.Int(2)
				.Str("FireBall")
				.Str("x")
				.Float(19.5f)
				.Float(100.f)));
	// The 13 seeds of the list and the 66 of the loop make 79. Odd codes also set bit 7: code 3
	// gets choice 0x82 and runs without the own record, while code 4 gets 0x02 and runs with it.
	return Seeds;
}
