// Decoding whole messages into the game's records: messages per second.
#include "Support/PlayerRecords.h"

#include <benchmark/benchmark.h>

using namespace ZorTest;

static void BM_DecodeBag200(benchmark::State& State)
{
	FMessageBuilder B(3003);
	AppendBag(B, 0, 200, FItemRecord());
	auto Data = B.Make();
	UZorvanthaInventory* Bag = ConstructObject<UZorvanthaInventory>();
	for (auto _ : State)
	{
		InPMsg Msg(Data.get());
		Bag->SerializeFrom(&Msg);
		benchmark::DoNotOptimize(Bag->Items.Num());
		Bag->Clear();
	}
	State.SetItemsProcessed(State.iterations());
	Bag->ConditionalDestroy();
	delete Bag;
}
BENCHMARK(BM_DecodeBag200);

namespace
{
	void Free(UObject* Object)
	{
		Object->ConditionalDestroy();
		delete Object;
	}

	// The books and their skills stay with the script packages in the game; here
	// each round frees what it loaded.
	template <class TBook>
	void FreeBook(TBook* Book)
	{
		if (!Book)
			return;
		for (auto* Skill : Book->Skills)
			Free(Skill);
		Free(Book);
	}
}

// The own player's record as message 3003 opens.
static void BM_DecodePlayerRecord3003(benchmark::State& State)
{
	FMessageBuilder B(3003);
	AppendFullPlayer(B, OpeningPlayerRecord());
	auto Data = B.Make();
	auto DecodeOne = [&] {
		InPMsg Msg(Data.get());
		APlayerServerInfo* Player = ConstructObject<APlayerServerInfo>();
		Player->SerializeFrom(&Msg);
		benchmark::DoNotOptimize(Player->PkPts);
		TArray<USkillBook*> Books = Player->SkillBooks;
		USecondSkillBook* Second = Player->SkillBook2nd;
		Free(Player);
		for (USkillBook* Book : Books)
			FreeBook(Book);
		FreeBook(Second);
	};
	// The first record may add the texts it carries; the names added by the others
	// are counted.
	DecodeOne();
	const INT Names = FName::GetMaxNames();
	for (auto _ : State)
		DecodeOne();
	State.SetItemsProcessed(State.iterations());
	State.counters["bytes"] = (double)Data->GetSize();
	State.counters["names_per_record"] = (double)(FName::GetMaxNames() - Names) / (double)State.iterations();
}
BENCHMARK(BM_DecodePlayerRecord3003);
