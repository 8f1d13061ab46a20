// The five model records' readers: monster, NPC, guard stone, match stone and pet.
#include "FuzzSeeds.h"
#include "MessageFuzz.h"

using namespace ZorTest;

namespace
{
	// Gives every record class a plain function of the same signature, so that they fit one table.
	// The record is dropped after reading and goes with the object system.
	template <class T>
	void ReadRecord(InPMsg* Msg)
	{
		ConstructObject<T>()->SerializeFrom(Msg);
	}

	// The seeds choose by position, 0 for monster up to 4 for pet, so a new reader belongs at the
	// end.
	void (*const Readers[])(InPMsg*) = {&ReadRecord<AMonsterServerInfo>, &ReadRecord<ANpcServerInfo>,
		&ReadRecord<AGuardStoneServerInfo>, &ReadRecord<AMatchStoneServerInfo>, &ReadRecord<APetServerInfo>};
	// Taken from the table, so the modulo below follows when a reader is added. With five readers,
	// choice 7 reads a guard stone (7 % 5 = 2).
	constexpr uint8_t ReaderCount = (uint8_t)(sizeof(Readers) / sizeof(Readers[0]));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	ZorFuzz::FInput Input(Data, Size);
	try
	{
		Readers[Input.Choice % ReaderCount](&Input.Msg);
	}
	catch (const FError&)
	{
	}
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	FMessageBuilder Monster(3401);
	Monster.Byte(5).Str("DeathLine").Str("Reaper").Int(3).Float(1.5f).Int(-120).Int(12).Int(2).Str("Fast").Str("Poison");
	FMessageBuilder Npc(3402);
	Npc.Byte(1).Byte(2).Str("Smith").Str("Hans").Int(64).Str("hello").Float(0.75f);
	FMessageBuilder Guard(3407);
	Guard.Str("Gate").Str("TidalStone").Int(250).Int(2).Str("Wolves").Int(40).Int(100);
	FMessageBuilder Match(3409);
	Match.Str("Blue Stone").Str("MatchStone").Int(30).Str("st").Str("BlueDragon").Str("Dragons").Int(7).Int(9);
	FMessageBuilder Pet(3400);
	Pet.Str("puppy_brown").Str("t1").Int(10).Int(11).Int(12).Bool(true);
	// The numbers run on from 10 to 21, broken by a flag after 12 and a text after 16.
	for (int i = 13; i <= 16; i++)
		Pet.Int(i);
	Pet.Str("t2");
	for (int i = 17; i <= 21; i++)
		Pet.Int(i);
	return {ZorFuzz::Seed(0, Monster), ZorFuzz::Seed(1, Npc), ZorFuzz::Seed(2, Guard), ZorFuzz::Seed(3, Match),
		ZorFuzz::Seed(4, Pet)};
}
