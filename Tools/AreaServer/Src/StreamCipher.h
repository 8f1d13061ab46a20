// The stream cipher as the server runs it: one shuffled table, counters A and B, and
// a position and parity per direction.
#pragma once

#include <cstddef>
#include <cstdint>

namespace AreaTest
{

	struct CipherCounter
	{
		int Position = 0;
		int Restart = 0;
		int Bound = 0;

		void Step()
		{
			if (++Position > Bound)
				Position = Restart;
		}
	};

	class StreamCipher
	{
	public:
		// serverKeys and clientKeys: the ten keys of each side's shuffle rounds.
		void Init(const uint8_t serverKeys[10], uint8_t startA, uint8_t boundA, const uint8_t clientKeys[10],
			uint8_t startB, uint8_t boundB);

		// Bytes the server sends (the client subtracts the same entries).
		void Encipher(uint8_t* data, size_t length);
		// Bytes the server receives.
		void Decipher(uint8_t* data, size_t length);

		const uint8_t* GetTable() const { return Table; }

	private:
		static void Shuffle(uint8_t table[256], uint8_t key);

		uint8_t Table[256] = {};
		CipherCounter SendA, SendB, RecvA, RecvB;
		size_t SendParity = 0;
		size_t RecvParity = 0;
	};

}
