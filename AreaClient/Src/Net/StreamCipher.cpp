#include "Net/StreamCipher.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace
{
	enum : size_t
	{
		// The layout is at least this long, so that short periods do not cut runs into tiny pieces.
		MinimumLayout = 64 * 1024
	};

	// The byte loop of a run, built twice: for processors with 32-byte vectors and for the rest.
	// The choice is made at run time (no load-time resolver, which sanitised builds cannot take).
	template <bool Decode>
	[[gnu::always_inline]] inline void ShiftBytes(
		uint8_t* __restrict bytes, const uint8_t* __restrict shifts, size_t count)
	{
		for (size_t i = 0; i < count; ++i)
			bytes[i] = Decode ? uint8_t(bytes[i] - shifts[i]) : uint8_t(bytes[i] + shifts[i]);
	}

	template <bool Decode>
	[[gnu::target("avx2")]] void ShiftBytesWide(uint8_t* bytes, const uint8_t* shifts, size_t count)
	{
		ShiftBytes<Decode>(bytes, shifts, count);
	}

	template <bool Decode>
	void ShiftBytesPlain(uint8_t* bytes, const uint8_t* shifts, size_t count)
	{
		ShiftBytes<Decode>(bytes, shifts, count);
	}

	template <bool Decode>
	StreamCipher::ShiftLoop ChooseShiftLoop()
	{
		return __builtin_cpu_supports("avx2") ? &ShiftBytesWide<Decode> : &ShiftBytesPlain<Decode>;
	}
}

void StreamCipher::Shuffle(uint8_t table[256], uint8_t key)
{
	for (int k = 0; k < 256; ++k)
		std::swap(table[k], table[(key + 2 * k) & 0xFF]);
}

void StreamCipher::Init(const uint8_t* serverKey, size_t serverKeyLength, const uint8_t clientKey[ClientKeyLength])
{
	uint8_t server[ServerKeyLength] = {};
	for (size_t i = 0; i < ServerKeyLength && i < serverKeyLength; ++i)
		server[i] = serverKey[i];

	uint8_t table[256];
	for (int i = 0; i < 256; ++i)
		table[i] = uint8_t(i);
	for (int r = 1; r <= 10; ++r)
		Shuffle(table, server[r]);
	Counter a = {server[11], server[11], server[12]};
	for (int t = 0; t < 10; ++t)
		Shuffle(table, clientKey[t]);
	Counter b = {clientKey[10], clientKey[10], clientKey[11]};

	// Both counters start at their restart values, so the shifts of the byte pairs repeat after
	// the least common multiple of the two cycles.
	const size_t pairs = size_t(std::lcm(a.Cycle(), b.Cycle()));
	const size_t period = 2 * pairs;
	Length = (MinimumLayout + period - 1) / period * period;
	Shifts = std::make_unique<uint8_t[]>(Length);
	for (size_t s = 0; s < Length; s += 2)
	{
		Shifts[s] = uint8_t(a.Take(table) + b.Take(table));
		Shifts[s + 1] = 0;
	}
	SendAt = RecvAt = 0;
	Encode = ChooseShiftLoop<false>();
	Decode = ChooseShiftLoop<true>();
}

template <bool Decoding>
void StreamCipher::Run(uint8_t* data, size_t length, size_t& at)
{
	if (!Shifts)
		return;
	while (length > 0)
	{
		const size_t n = std::min(length, Length - at);
		(Decoding ? Decode : Encode)(data, Shifts.get() + at, n);
		data += n;
		length -= n;
		at += n;
		if (at == Length)
			at = 0;
	}
}

void StreamCipher::EncodeRun(uint8_t* data, size_t length)
{
	Run<false>(data, length, SendAt);
}

void StreamCipher::DecodeRun(uint8_t* data, size_t length)
{
	Run<true>(data, length, RecvAt);
}
