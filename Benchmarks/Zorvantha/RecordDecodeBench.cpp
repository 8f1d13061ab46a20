// Decoding whole messages into the game's records: messages per second.
#include "Support/ItemRecords.h"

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
