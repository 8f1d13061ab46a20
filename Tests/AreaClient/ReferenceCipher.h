// The stream cipher written out again from the protocol's rules, as the peer would, so the
// library's cipher is checked against an independent form.
#pragma once

#include <cstdint>
#include <vector>

class ReferenceCipher
{
public:
	// server: the server's plaintext (missing bytes are 0); client: the 12 reply bytes.
	ReferenceCipher(std::vector<uint8_t> server, const std::vector<uint8_t>& client)
	{
		server.resize(13, 0);
		for (int i = 0; i < 256; ++i)
			Table[i] = i;
		for (int r = 1; r <= 10; ++r)
			Round(server[r]);
		for (int t = 0; t < 10; ++t)
			Round(client[t]);
		RestartA = server[11];
		BoundA = server[12];
		RestartB = client[10];
		BoundB = client[11];
		for (int d = 0; d < 2; ++d)
		{
			PosA[d] = RestartA;
			PosB[d] = RestartB;
		}
	}

	// Direction 0: client to server; 1: server to client. Position counts from the first byte.
	uint8_t Encode(int direction, uint8_t byte) { return Apply(direction, byte, +1); }
	uint8_t Decode(int direction, uint8_t byte) { return Apply(direction, byte, -1); }

	std::vector<uint8_t> EncodeAll(int direction, std::vector<uint8_t> bytes)
	{
		for (uint8_t& b : bytes)
			b = Encode(direction, b);
		return bytes;
	}
	std::vector<uint8_t> DecodeAll(int direction, std::vector<uint8_t> bytes)
	{
		for (uint8_t& b : bytes)
			b = Decode(direction, b);
		return bytes;
	}

private:
	void Round(int key)
	{
		for (int k = 0; k < 256; ++k)
		{
			int other = (key + 2 * k) % 256;
			int held = Table[k];
			Table[k] = Table[other];
			Table[other] = held;
		}
	}

	static void Advance(int& position, int restart, int bound)
	{
		position = position + 1 > bound ? restart : position + 1;
	}

	uint8_t Apply(int direction, uint8_t byte, int sign)
	{
		const bool shifted = Stream[direction]++ % 2 == 0;
		if (!shifted)
			return byte;
		// The sender adds A then B; the receiver takes off B then A. Both sums are the same.
		int a = Table[PosA[direction]];
		int b = Table[PosB[direction]];
		Advance(PosA[direction], RestartA, BoundA);
		Advance(PosB[direction], RestartB, BoundB);
		return uint8_t((byte + sign * (a + b)) & 0xFF);
	}

	int Table[256];
	int RestartA, BoundA, RestartB, BoundB;
	int PosA[2], PosB[2];
	long Stream[2] = {0, 0};
};
