#include "Net/StreamCipher.h"

#include <utility>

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

	for (int i = 0; i < 256; ++i)
		Table[i] = uint8_t(i);
	for (int r = 1; r <= 10; ++r)
		Shuffle(Table, server[r]);
	A.Restart = A.SendPosition = A.RecvPosition = server[11];
	A.Bound = server[12];

	for (int t = 0; t < 10; ++t)
		Shuffle(Table, clientKey[t]);
	B.Restart = B.SendPosition = B.RecvPosition = clientKey[10];
	B.Bound = clientKey[11];

	SendParity = RecvParity = 0;
}

template <bool Decode>
void StreamCipher::Run(uint8_t* data, size_t length, int Counter::*position, int& parity)
{
	// Locals: the byte pointer may alias anything, so members would be reloaded every byte.
	int a = A.*position;
	int b = B.*position;
	const Counter counterA = A;
	const Counter counterB = B;
	for (size_t j = size_t(parity); j < length; j += 2)
	{
		const uint8_t shift = uint8_t(Table[a] + Table[b]);
		Step(a, counterA);
		Step(b, counterB);
		data[j] = Decode ? uint8_t(data[j] - shift) : uint8_t(data[j] + shift);
	}
	A.*position = a;
	B.*position = b;
	parity = int((size_t(parity) + length) % 2);
}

void StreamCipher::EncodeRun(uint8_t* data, size_t length)
{
	Run<false>(data, length, &Counter::SendPosition, SendParity);
}

void StreamCipher::DecodeRun(uint8_t* data, size_t length)
{
	Run<true>(data, length, &Counter::RecvPosition, RecvParity);
}
