// Game message bodies for tests: from hex text, or built field by field with
// the codec's wire rules written out here on their own (little-endian, strings
// as an int32 count that includes the terminating 0 byte).
#pragma once

#include "Zorvantha.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace ZorTest
{
	// Bytes of hex text; blanks between the pairs are ignored.
	inline std::string Hex(const char* Text)
	{
		std::string Bytes;
		auto Digit = [](char C) -> int {
			if (C >= '0' && C <= '9')
				return C - '0';
			if (C >= 'a' && C <= 'f')
				return C - 'a' + 10;
			if (C >= 'A' && C <= 'F')
				return C - 'A' + 10;
			throw std::invalid_argument("not a hex digit");
		};
		for (const char* P = Text; *P;)
		{
			if (*P == ' ')
			{
				P++;
				continue;
			}
			if (!P[1])
				throw std::invalid_argument("odd number of hex digits");
			Bytes.push_back((char)(Digit(P[0]) * 16 + Digit(P[1])));
			P += 2;
		}
		return Bytes;
	}

	inline std::unique_ptr<AppData> MakeAppData(const std::string& Body)
	{
		auto Data = std::make_unique<AppData>();
		if (!Data->SetSize((uint32_t)Body.size()))
			throw std::runtime_error("AppData too large");
		std::memcpy(Data->GetBody(), Body.data(), Body.size());
		return Data;
	}

	class FMessageBuilder
	{
	public:
		explicit FMessageBuilder(uint16_t Id = 0) { Raw(&Id, 2); }

		FMessageBuilder& Byte(uint8_t V) { return Raw(&V, 1); }
		FMessageBuilder& Bool(bool V) { return Byte(V ? 1 : 0); }
		FMessageBuilder& Int(int32_t V) { return Raw(&V, 4); }
		FMessageBuilder& Int64(int64_t V) { return Raw(&V, 8); }
		FMessageBuilder& Float(float V) { return Raw(&V, 4); }
		// The text's bytes as they are (already in the code page), with the 0 byte.
		FMessageBuilder& Str(const std::string& S)
		{
			Int((int32_t)S.size() + 1);
			Body += S;
			Body.push_back('\0');
			return *this;
		}
		FMessageBuilder& Bytes(const std::string& S)
		{
			Body += S;
			return *this;
		}
		FMessageBuilder& Raw(const void* P, size_t N)
		{
			Body.append((const char*)P, N);
			return *this;
		}

		// Offset of the next field, counted from the first field byte.
		int32_t FieldOffset() const { return (int32_t)Body.size() - 2; }
		const std::string& GetBody() const { return Body; }
		std::unique_ptr<AppData> Make() const { return MakeAppData(Body); }
		// The body cut to its id and the first FieldBytes field bytes.
		std::unique_ptr<AppData> MakeCut(int32_t FieldBytes) const
		{
			return MakeAppData(Body.substr(0, 2 + FieldBytes));
		}

	private:
		std::string Body;
	};

	// The body bytes of a writer's result.
	inline std::string BodyOf(AppData* Data)
	{
		return Data ? std::string(Data->GetBody(), Data->GetSize()) : std::string();
	}
}
