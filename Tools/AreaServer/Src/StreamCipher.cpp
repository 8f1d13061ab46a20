/*
 * Changes every second byte of each direction's stream by adding, or on receipt subtracting, two
 * table entries picked by counters A and B. Init must run first; counters and parity then carry
 * over, so how the stream is split into calls makes no difference.
 */
#include "StreamCipher.h"

#include <utility>

namespace AreaTest
{

	void StreamCipher::Shuffle(uint8_t table[256], uint8_t key)
	{
		for (int k = 0; k < 256; k++)
			std::swap(table[k], table[(key + 2 * k) & 0xFF]);
	}

	void StreamCipher::Init(const uint8_t serverKeys[10], uint8_t startA, uint8_t boundA, const uint8_t clientKeys[10],
		uint8_t startB, uint8_t boundB)
	{
		for (int i = 0; i < 256; i++)
			Table[i] = uint8_t(i);
		for (int r = 0; r < 10; r++)
			Shuffle(Table, serverKeys[r]);
		for (int t = 0; t < 10; t++)
			Shuffle(Table, clientKeys[t]);

		const CipherCounter a{startA, startA, boundA};
		const CipherCounter b{startB, startB, boundB};
		SendA = RecvA = a;
		SendB = RecvB = b;
		SendParity = RecvParity = 0;
	}

	void StreamCipher::Encipher(uint8_t* data, size_t length)
	{
		for (size_t j = SendParity; j < length; j += 2)
		{
			data[j] = uint8_t(data[j] + Table[SendA.Position]);
			SendA.Step();
			data[j] = uint8_t(data[j] + Table[SendB.Position]);
			SendB.Step();
		}
		// From parity 0, three bytes change 0 and 2 and leave parity 1, so the next call starts at
		// its byte 1.
		SendParity = (SendParity + length) % 2;
	}

	void StreamCipher::Decipher(uint8_t* data, size_t length)
	{
		for (size_t j = RecvParity; j < length; j += 2)
		{
			data[j] = uint8_t(data[j] - Table[RecvA.Position]);
			RecvA.Step();
			data[j] = uint8_t(data[j] - Table[RecvB.Position]);
			RecvB.Step();
		}
		RecvParity = (RecvParity + length) % 2;
	}

}
