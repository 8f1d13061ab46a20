// A logged-in session against the in-process test area server, for sending
// requests: what the server records of each, and the lines a call logs.
#pragma once

#include "Net/LoopbackFixture.h"

#include <string>
#include <vector>

namespace ZorRequestTest
{
	// "6A 00 03" as bytes.
	AreaTest::Bytes Hex(const char* Text);
	std::string HexOf(const AreaTest::Bytes& Bytes);

	class FRequestSession : public ZorNetTest::FLoopbackTest
	{
	protected:
		void SetUp() override;

		// The own player record, named Name, held by the player controller.
		APlayerServerInfo* GiveOwnRecord(const TCHAR* Name);

		// How many requests of Id the server has recorded.
		size_t CountOf(_WORD Id) const;
		// The request of Id the server records next, once Call has run (ticking the
		// session until it comes); empty when none comes.
		AreaTest::Bytes NextRecorded(_WORD Id, const std::function<void()>& Call);
		// Whether anything of Id reaches the server after Call, once a later probe request has.
		bool SendsNothing(_WORD Id, const std::function<void()>& Call);

		// The engine log's lines written while Call ran.
		std::vector<std::string> LinesOf(const std::function<void()>& Call);
	};
}
