// The app data of lobby requests and replies, and a writer of expected fields, built from the
// protocol's rules.
#pragma once

#include "AreaTestServer.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace AreaTest
{
	// Fields in the lobby's little-endian layout, written out one by one.
	struct Expected
	{
		Bytes Out;

		Expected& Byte(uint8_t value)
		{
			Out.push_back(value);
			return *this;
		}
		Expected& Word(uint16_t value) { return Byte(uint8_t(value)).Byte(uint8_t(value >> 8)); }
		Expected& Int(int32_t value)
		{
			for (int i = 0; i < 4; i++)
				Byte(uint8_t(uint32_t(value) >> (8 * i)));
			return *this;
		}
		Expected& Text(const std::string& text)
		{
			Int(int32_t(text.size() + 1));
			Out.insert(Out.end(), text.begin(), text.end());
			return Byte(0);
		}
		Expected& Zeros(size_t count)
		{
			Out.insert(Out.end(), count, 0);
			return *this;
		}
		// One worn item: name, value, no named values, model, text, value, code, value, three
		// skipped ints, no skipped texts, the two flags clear.
		Expected& Equip(const std::string& model)
		{
			Text(model).Int(0).Byte(0).Text(model).Text("").Int(0).Byte(0).Int(0);
			return Int(0).Int(0).Int(0).Int(0).Byte(0).Byte(0);
		}
	};

	// A character record up to its body places: name, race, sex, job, skipped int, last time,
	// clan name and title, hair, two extra names, alignment, castle, level, 16 skipped bytes.
	inline Expected& CharacterHead(Expected& out, const std::string& name, const std::string& race, bool male,
		const std::string& job, int32_t last, int32_t level, const std::string& hair = "",
		const std::string& castle = "")
	{
		out.Text(name).Text(race).Int(male ? 1 : 0).Text(job).Int(0).Int(last);
		out.Text("").Text("").Text(hair).Text("").Text("").Int(0).Text(castle).Int(level);
		return out.Zeros(16);
	}

	inline Bytes Request(uint16_t id, const std::vector<std::string>& texts, std::optional<uint8_t> trailing = {})
	{
		Expected out;
		out.Word(id).Int(0);
		for (const std::string& text : texts)
			out.Text(text);
		if (trailing)
			out.Byte(*trailing);
		return out.Out;
	}

	// Name, race, sex byte, hair, two texts, castle, job.
	inline Bytes CreateRequest(const std::string& name, uint8_t sex = 1, const std::string& hair = "Hair02",
		const std::string& castle = "Keep", const std::string& job = "Mage")
	{
		Expected out;
		out.Word(1002).Int(0).Text(name).Text("Human").Byte(sex).Text(hair).Text("t5").Text("t6").Text(castle).Text(job);
		return out.Out;
	}

	inline Bytes Reply(uint16_t id, std::initializer_list<uint8_t> fields)
	{
		Expected out;
		out.Word(id).Int(0);
		for (uint8_t field : fields)
			out.Byte(field);
		return out.Out;
	}
}
