// The stream cipher of an area-server connection: a shuffled table and two counters per
// direction; every second byte of each direction's stream is shifted by two table entries.
#pragma once

#include <cstddef>
#include <cstdint>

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

private:
	struct Counter
	{
		int SendPosition;
		int RecvPosition;
		int Restart;
		int Bound;
	};

	static void Shuffle(uint8_t table[256], uint8_t key);
	// One direction's run: the counters' positions for that direction and its parity.
	template <bool Decode>
	void Run(uint8_t* data, size_t length, int Counter::*position, int& parity);
	static void Step(int& position, const Counter& counter)
	{
		if (++position > counter.Bound)
			position = counter.Restart;
	}

	uint8_t Table[256] = {};
	Counter A = {};
	Counter B = {};
	int SendParity = 0;
	int RecvParity = 0;
};
