// The fields of the game's messages, little-endian, as the client writes and reads them: a
// text is a 32-bit count that includes its terminating zero, the bytes, the zero.
#pragma once

#include "AreaTestServer.h"

#include <cstring>
#include <string>

namespace AreaTest
{

	// The 16-bit id that starts a message; 0 for app data too short to hold one.
	inline uint16_t MessageId(const Bytes& appData)
	{
		return appData.size() < 2 ? 0 : uint16_t(appData[0] | appData[1] << 8);
	}

	struct RecordWriter
	{
		Bytes& Out;

		void Byte(uint8_t value) { Out.push_back(value); }
		void Word(uint16_t value) { Put(value, 2); }
		void Int(int32_t value) { Put(uint32_t(value), 4); }
		void Long(int64_t value) { Put(uint64_t(value), 8); }
		void Text(const std::string& text)
		{
			Put(uint32_t(text.size() + 1), 4);
			Out.insert(Out.end(), text.begin(), text.end());
			Out.push_back(0);
		}

	private:
		void Put(uint64_t value, size_t size)
		{
			for (size_t i = 0; i < size; i++)
				Out.push_back(uint8_t(value >> (8 * i)));
		}
	};

	// Reads fields from start on; a field past the end reads as false.
	class FieldReader
	{
	public:
		FieldReader(const Bytes& appData, size_t start) : In(appData), Cursor(start) {}

		bool Byte(uint8_t& value)
		{
			if (Cursor >= In.size())
				return false;
			value = In[Cursor++];
			return true;
		}

		bool Int(int32_t& value)
		{
			if (Cursor > In.size() || In.size() - Cursor < 4)
				return false;
			std::memcpy(&value, In.data() + Cursor, 4);
			Cursor += 4;
			return true;
		}

		// The text runs to its first zero.
		bool Text(std::string& text)
		{
			int32_t count = 0;
			if (!Int(count))
				return false;
			if (count <= 0 || size_t(count) > In.size() - Cursor)
				return false;
			const char* start = reinterpret_cast<const char*>(In.data() + Cursor);
			text.assign(start, strnlen(start, size_t(count)));
			Cursor += size_t(count);
			return true;
		}

	private:
		const Bytes& In;
		size_t Cursor;
	};

}
