// The app data of login requests and replies, built from the protocol's rules.
#pragma once

#include "AreaTestServer.h"

#include <string>
#include <vector>

namespace AreaTest
{
	// A lobby-form login request: id, int32 0, the version bytes, then counted texts.
	inline Bytes LoginAppData(uint16_t id, const std::vector<std::string>& texts, uint8_t major = 0, uint8_t minor = 108)
	{
		Bytes out = BodyWriter().U16(id).U32(0).Take();
		out.push_back(major);
		out.push_back(minor);
		for (const std::string& text : texts)
		{
			const Bytes count = BodyWriter().U32(uint32_t(text.size() + 1)).Take();
			out.insert(out.end(), count.begin(), count.end());
			out.insert(out.end(), text.begin(), text.end());
			out.push_back(0);
		}
		return out;
	}

	// The reply's app data: id 5001, int32 0, then the fields.
	inline Bytes LoginReply(const Bytes& fields)
	{
		Bytes out = BodyWriter().U16(5001).U32(0).Take();
		out.insert(out.end(), fields.begin(), fields.end());
		return out;
	}
}
