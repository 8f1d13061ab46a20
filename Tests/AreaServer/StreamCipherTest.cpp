/*
 * Checks the server's stream cipher against known answers in both directions, and its table
 * against a separate reference model. A helper sets up the cipher from the two handshake messages,
 * and each way of splitting the data starts with a new instance.
 */
#include "RawAreaClient.h"
#include "StreamCipher.h"
#include "Wire/WireReference.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace AreaTest;

namespace
{
	StreamCipher ServerCipher(Bytes plain, const Bytes& reply)
	{
		// Index 12 is read below, so a plaintext under 13 bytes is filled up with zeros. The reply
		// is not padded and must hold at least 12.
		plain.resize(std::max<size_t>(plain.size(), 13), 0);
		StreamCipher cipher;
		cipher.Init(&plain[1], plain[11], plain[12], reply.data(), reply[10], reply[11]);
		return cipher;
	}
}

TEST(AreaStreamCipher, KnownAnswersInBothDirectionsWhateverTheRuns)
{
	for (const ZorWire::CipherKnownAnswer& answer : ZorWire::CipherKnownAnswers())
	{
		SCOPED_TRACE(answer.Name);
		const Bytes cipherText = ZorWire::FromHex(answer.Cipher);
		const Bytes plain = ZorWire::PatternBytes(cipherText.size());
		for (const std::vector<size_t>& runs : ZorWire::SplitPatterns(plain.size()))
		{
			StreamCipher server = ServerCipher(answer.Server, answer.Client);
			EXPECT_EQ(ZorWire::RunInPieces(plain, runs, [&](uint8_t* data, size_t n) { server.Encipher(data, n); }),
				cipherText);
			// The same instance has just enciphered the whole pattern, so deciphering must not
			// depend on how far enciphering has gone.
			EXPECT_EQ(
				ZorWire::RunInPieces(cipherText, runs, [&](uint8_t* data, size_t n) { server.Decipher(data, n); }),
				plain);
		}
	}
}

TEST(AreaStreamCipher, ServerAndModelTablesAgree)
{
	const ZorWire::CipherKnownAnswer& typical = ZorWire::CipherKnownAnswers().front();
	StreamCipher server = ServerCipher(typical.Server, typical.Client);
	ZorWire::ReferenceCipher model(typical.Server, typical.Client);
	EXPECT_EQ(Bytes(server.GetTable(), server.GetTable() + 256), Bytes(model.GetTable(), model.GetTable() + 256));
	// Still a permutation.
	Bytes sorted(model.GetTable(), model.GetTable() + 256);
	std::sort(sorted.begin(), sorted.end());
	for (int i = 0; i < 256; i++)
		EXPECT_EQ(sorted[i], i);
}
