// The area connection's stream cipher and zero escape written out once more, byte by byte, from
// the protocol's rules, with tables of known answers. Both the client library and the test area
// server are checked against them, and the raw test peers use them to speak the protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZorWire
{
	using Bytes = std::vector<uint8_t>;

	// Each direction of a connection is one stream with its own positions.
	enum Direction
	{
		ClientToServer = 0,
		ServerToClient = 1,
	};

	class ReferenceCipher
	{
	public:
		ReferenceCipher() : ReferenceCipher(Bytes(), Bytes(12, 0)) {}

		// server: the server's handshake plaintext (bytes past its end count as 0); client: the
		// client's 12 reply bytes.
		ReferenceCipher(Bytes server, const Bytes& client)
		{
			server.resize(server.size() < 13 ? 13 : server.size(), 0);
			for (int i = 0; i < 256; ++i)
				Table[i] = uint8_t(i);
			for (int r = 1; r <= 10; ++r)
				Round(server[size_t(r)]);
			for (int t = 0; t < 10; ++t)
				Round(client[size_t(t)]);
			for (int d = 0; d < 2; ++d)
			{
				A[d] = {server[11], server[11], server[12]};
				B[d] = {client[10], client[10], client[11]};
			}
		}

		// The sender's side: every byte at an even stream position gets A's entry, then B's.
		void Encode(Direction direction, uint8_t* data, size_t length)
		{
			for (size_t i = 0; i < length; ++i)
				if (Stream[direction]++ % 2 == 0)
				{
					data[i] = uint8_t(data[i] + A[direction].Take(Table));
					data[i] = uint8_t(data[i] + B[direction].Take(Table));
				}
		}

		// The receiver's side: B's entry comes off first, then A's.
		void Decode(Direction direction, uint8_t* data, size_t length)
		{
			for (size_t i = 0; i < length; ++i)
				if (Stream[direction]++ % 2 == 0)
				{
					data[i] = uint8_t(data[i] - B[direction].Take(Table));
					data[i] = uint8_t(data[i] - A[direction].Take(Table));
				}
		}

		Bytes EncodeAll(Direction direction, Bytes bytes)
		{
			Encode(direction, bytes.data(), bytes.size());
			return bytes;
		}

		Bytes DecodeAll(Direction direction, Bytes bytes)
		{
			Decode(direction, bytes.data(), bytes.size());
			return bytes;
		}

		const uint8_t* GetTable() const { return Table; }

	private:
		struct Counter
		{
			int Position = 0;
			int Restart = 0;
			int Bound = 0;

			uint8_t Take(const uint8_t* table)
			{
				const uint8_t entry = table[Position];
				Position = Position + 1 > Bound ? Restart : Position + 1;
				return entry;
			}
		};

		void Round(uint8_t key)
		{
			for (int k = 0; k < 256; ++k)
			{
				const int other = (key + 2 * k) % 256;
				const uint8_t held = Table[k];
				Table[k] = Table[other];
				Table[other] = held;
			}
		}

		uint8_t Table[256];
		Counter A[2];
		Counter B[2];
		uint64_t Stream[2] = {0, 0};
	};

	// Each byte 0 becomes the characters "00", every other byte b the character '1' and b.
	inline std::string ReferenceEscapeEncode(const Bytes& bytes)
	{
		std::string text;
		for (uint8_t b : bytes)
		{
			text += b == 0 ? '0' : '1';
			text += b == 0 ? '0' : char(b);
		}
		return text;
	}

	// The text up to its first zero byte; an odd length gives nothing.
	inline Bytes ReferenceEscapeDecode(const std::string& text)
	{
		const size_t used = text.find('\0') == std::string::npos ? text.size() : text.find('\0');
		Bytes bytes;
		if (used % 2 != 0)
			return bytes;
		for (size_t i = 0; i < used; i += 2)
			bytes.push_back(text[i] == '0' ? 0 : uint8_t(text[i + 1]));
		return bytes;
	}

	inline Bytes FromHex(const std::string& hex)
	{
		Bytes bytes;
		for (size_t i = 0; i + 1 < hex.size(); i += 2)
			bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
		return bytes;
	}

	// A stream of the given length whose bytes follow a simple pattern.
	inline Bytes PatternBytes(size_t length, uint8_t first = 3, uint8_t step = 7)
	{
		Bytes bytes(length);
		for (size_t i = 0; i < length; ++i)
			bytes[i] = uint8_t(first + step * i);
		return bytes;
	}

	// Ways of cutting a stream of the given length into runs (empty ones among them), so that a
	// cipher's state across calls is checked along with its output.
	inline std::vector<std::vector<size_t>> SplitPatterns(size_t length)
	{
		const std::vector<std::vector<size_t>> cycles = {
			{length}, {1}, {2}, {3, 0}, {1, 2, 5, 0, 4}, {7, 1, 1}, {length / 2 + 1}};
		std::vector<std::vector<size_t>> patterns;
		for (const std::vector<size_t>& cycle : cycles)
		{
			std::vector<size_t> runs;
			for (size_t i = 0, left = length; left > 0; ++i)
			{
				const size_t run = cycle[i % cycle.size()] < left ? cycle[i % cycle.size()] : left;
				runs.push_back(run);
				left -= run;
			}
			patterns.push_back(runs);
		}
		return patterns;
	}

	// Applies run (a cipher's encode or decode of one call) to the bytes cut into the given runs.
	template <typename Run>
	Bytes RunInPieces(Bytes bytes, const std::vector<size_t>& runs, Run run)
	{
		size_t at = 0;
		for (size_t length : runs)
		{
			run(bytes.data() + at, length);
			at += length;
		}
		return bytes;
	}

	// Enciphering PatternBytes(Cipher.size() / 2) from the start of a stream gives Cipher, in
	// either direction (both start from the same counters); deciphering it gives the pattern back.
	struct CipherKnownAnswer
	{
		const char* Name;
		Bytes Server; // the server's handshake plaintext
		Bytes Client; // the client's 12 reply bytes
		std::string Cipher; // hex
	};

	inline const std::vector<CipherKnownAnswer>& CipherKnownAnswers()
	{
		static const std::vector<CipherKnownAnswer> answers = {
			{"typical keys", {1, 200, 17, 3, 140, 99, 255, 0, 128, 64, 7, 30, 180},
				{20, 33, 47, 69, 21, 58, 64, 30, 41, 52, 24, 240},
				"8d0ab4185826273445425e50755e606c037a0b887e9615a4a3b2fbc0e1ce68dc22ea28f87806e8147922b330fa3ede4c"},
			{"short counter periods wrap within the stream", {1, 3, 250, 7, 0, 99, 128, 255, 1, 2, 3, 10, 13},
				{69, 20, 55, 31, 42, 67, 23, 38, 50, 61, 60, 62},
				"dd0aea189a2675343c4271505c5ed46cc37a3388bb965ba485b292c042ce1ddce4ea19f804067c146b22db30633e034c"},
			{"restarts above the bounds freeze both counters", {1, 3, 250, 7, 0, 99, 128, 255, 1, 2, 3, 200, 10},
				{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 63, 5},
				"740a821890269e34ac42ba50c85ed66ce47af28800960ea41cb22ac038ce46dc54ea62f870067e148c229a30a83eb64c"},
			{"a short plaintext counts its missing bytes as zero", {1, 77, 3},
				{20, 30, 40, 50, 60, 69, 21, 31, 41, 51, 30, 220},
				"090a83182026df349e424350f65ed96c7e7a72880d96b4a411b2c1c012ce5ddc25eac0f844069214c922a530613e8f4c"},
			{"counters at the ends of the byte range", {9, 255, 254, 0, 1, 128, 127, 64, 32, 16, 8, 0, 255},
				{255, 0, 1, 254, 2, 253, 3, 252, 4, 251, 1, 255},
				"620a3d182b261734d642fa50db5e366ca67a8a88ac9626a40ab2ccc034ce72dccfea11f8cc0698144e225130fc3e2e4c"},
		};
		return answers;
	}

	struct EscapeKnownAnswer
	{
		const char* Name;
		Bytes Plain;
		std::string Text;
		bool EncodesTo; // false: decoding only (the text is not an encoding of anything)
	};

	inline const std::vector<EscapeKnownAnswer>& EscapeKnownAnswers()
	{
		static const std::vector<EscapeKnownAnswer> answers = {
			{"zeros become pairs", {0x00, 0x41, 0x00}, std::string("\x30\x30\x31\x41\x30\x30", 6), true},
			{"nothing", {}, "", true},
			{"high and digit bytes", {0xFF, 0x30, 0x31, 0x80}, std::string("\x31\xFF\x31\x30\x31\x31\x31\x80", 8),
				true},
			{"decoding stops at the first zero byte", {'A', 'B'},
				std::string("1A1B\0"
							"1C",
					7),
				false},
			{"an odd length before the zero gives nothing", {},
				std::string("1A1\0"
							"1C",
					6),
				false},
			{"an odd length gives nothing", {}, "1A1", false},
			{"a pair starting with 0 is a zero byte whatever follows", {0, 'x'}, "0Z1x", false},
		};
		return answers;
	}
}
