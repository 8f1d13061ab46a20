// The codec's field reads against a plain copy of the same bytes.
#include "Support/MessageBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ZorTest;

namespace
{
	const INT FieldCount = 1024;

	// The values are 0, 7, 14 and so on up to 7161. Their sum, 3666432, fits an INT, so the
	// readers can add them up without overflow.
	std::unique_ptr<AppData> IntMessage()
	{
		FMessageBuilder B(1);
		for (INT i = 0; i < FieldCount; i++)
			B.Int(i * 7);
		return B.Make();
	}

	std::unique_ptr<AppData> StringMessage()
	{
		FMessageBuilder B(1);
		for (INT i = 0; i < FieldCount; i++)
			B.Str("abcdefg");
		return B.Make();
	}
}

static void BM_CodecReadInts(benchmark::State& State)
{
	auto Data = IntMessage();
	for (auto _ : State)
	{
		// A new reader for each iteration starts again at the first field; each read then moves
		// Cursor on to the next one.
		InPMsg Msg(Data.get());
		INT Sum = 0;
		for (INT i = 0; i < FieldCount; i++)
			Sum += Msg.ReadInt(Msg.Cursor);
		benchmark::DoNotOptimize(Sum);
	}
	State.SetItemsProcessed(State.iterations() * FieldCount);
}
BENCHMARK(BM_CodecReadInts);

static void BM_MemcpyInts(benchmark::State& State)
{
	auto Data = IntMessage();
	for (auto _ : State)
	{
		// The fields start after the first two bytes of the body. The baseline steps over them by
		// hand.
		const char* Fields = Data->GetBody() + 2;
		INT Sum = 0;
		for (INT i = 0; i < FieldCount; i++)
		{
			INT Value;
			std::memcpy(&Value, Fields + i * 4, 4);
			// Forces each value to be produced on its own, so the compiler cannot turn the loop
			// into one vectorised sum, which would be no match for field-by-field reads.
			benchmark::DoNotOptimize(Value);
			Sum += Value;
		}
		benchmark::DoNotOptimize(Sum);
	}
	State.SetItemsProcessed(State.iterations() * FieldCount);
}
BENCHMARK(BM_MemcpyInts);

static void BM_CodecReadStrings(benchmark::State& State)
{
	auto Data = StringMessage();
	for (auto _ : State)
	{
		InPMsg Msg(Data.get());
		for (INT i = 0; i < FieldCount; i++)
		{
			// The text lives for one turn of the loop, so both making and destroying it are part
			// of the measured time.
			FPMsgText Text = Msg.ReadString(Msg.Cursor);
			benchmark::DoNotOptimize(*Text);
		}
	}
	State.SetItemsProcessed(State.iterations() * FieldCount);
}
BENCHMARK(BM_CodecReadStrings);

static void BM_MemcpyStrings(benchmark::State& State)
{
	auto Data = StringMessage();
	for (auto _ : State)
	{
		const char* Field = Data->GetBody() + 2;
		for (INT i = 0; i < FieldCount; i++)
		{
			INT Count;
			std::memcpy(&Count, Field, 4);
			// Count is not checked against the buffer, so the literal in StringMessage has to stay
			// short enough for 16 bytes.
			char Text[16];
			std::memcpy(Text, Field + 4, (size_t)Count);
			benchmark::DoNotOptimize(Text);
			// A string is a four-byte count followed by that many bytes: with a count of 8 the
			// next field starts 12 bytes further on.
			Field += 4 + Count;
		}
	}
	State.SetItemsProcessed(State.iterations() * FieldCount);
}
BENCHMARK(BM_MemcpyStrings);
