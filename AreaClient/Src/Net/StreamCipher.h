// The stream cipher of an area-server connection: a shuffled table and two counters per
// direction; every second byte of each direction's stream is shifted by two table entries.
//
// Both counters run through fixed cycles, so the shifts repeat: the cipher lays them out once per
// connection, for one whole period of stream positions (at most 65,280 byte pairs), and each run
// is a plain byte-add over that layout. Both directions share the layout, each at its own place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class StreamCipher
{
public:
	enum
	{
		ServerKeyLength = 13,
		ClientKeyLength = 12
	};

	// serverKey: the server's handshake plaintext (bytes past its length count as 0);
	// clientKey: the client's 12 reply bytes.
	void Init(const uint8_t* serverKey, size_t serverKeyLength, const uint8_t clientKey[ClientKeyLength]);
	// In place, one run of the outgoing stream.
	void EncodeRun(uint8_t* data, size_t length);
	// In place, the bytes of one receive.
	void DecodeRun(uint8_t* data, size_t length);

	// Adds (or takes off) shifts byte by byte.
	using ShiftLoop = void (*)(uint8_t* bytes, const uint8_t* shifts, size_t count);

private:
	// A counter's position, restart value and bound.
	struct Counter
	{
		int Position;
		int Restart;
		int Bound;

		// The table entry at the position, then one step: past the bound it restarts.
		uint8_t Take(const uint8_t table[256])
		{
			const uint8_t entry = table[Position];
			if (++Position > Bound)
				Position = Restart;
			return entry;
		}
		// Steps after which the position is back where it started (1 when it stays put).
		int Cycle() const { return Restart <= Bound ? Bound - Restart + 1 : 1; }
	};

	static void Shuffle(uint8_t table[256], uint8_t key);
	template <bool Decoding>
	void Run(uint8_t* data, size_t length, size_t& at);

	// Shifts[s] is added to the byte at stream position s (counted modulo Length); the odd
	// positions hold 0. Length is a whole number of periods and at least 64 KiB, so that a run
	// wraps around it seldom.
	std::unique_ptr<uint8_t[]> Shifts;
	size_t Length = 0;
	size_t SendAt = 0;
	size_t RecvAt = 0;
	// The widest byte loops this processor runs.
	ShiftLoop Encode = nullptr;
	ShiftLoop Decode = nullptr;
};
