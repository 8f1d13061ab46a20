/*
 * Logs in against the test server before each test, then lets a test run a call and read what the
 * server recorded or what the log gained. Each observation works by difference: it counts requests
 * or log lines beforehand and looks only past that count, so traffic from the login or from
 * earlier calls does not disturb it.
 */
#include "RequestSession.h"

#include <cstdio>
#include <cstdlib>

namespace ZorRequestTest
{
	// Digits are read in pairs and spaces are skipped only between pairs, so "6A 00 03" gives
	// 0x6A, 0x00, 0x03. Every group must consist of whole pairs, because At moves two characters
	// at a time.
	AreaTest::Bytes Hex(const char* Text)
	{
		AreaTest::Bytes Out;
		for (const char* At = Text; *At;)
		{
			if (*At == ' ')
			{
				At++;
				continue;
			}
			char Pair[3] = {At[0], At[1], 0};
			Out.push_back((uint8_t)std::strtoul(Pair, nullptr, 16));
			At += 2;
		}
		return Out;
	}

	std::string HexOf(const AreaTest::Bytes& Bytes)
	{
		std::string Out;
		// Room for a space, two digits and the terminator.
		char Pair[4];
		for (uint8_t Byte : Bytes)
		{
			std::snprintf(Pair, sizeof(Pair), Out.empty() ? "%02X" : " %02X", Byte);
			Out += Pair;
		}
		return Out;
	}

	void FRequestSession::SetUp()
	{
		FLoopbackTest::SetUp();
		Connect(StartServer());
		ASSERT_TRUE(TickUntilEvent(ZORVANTHA_NetRecv_LoginResult));
		ASSERT_EQ(LastCode(), 0);
		ASSERT_NE(Interface(), nullptr);
	}

	APlayerServerInfo* FRequestSession::GiveOwnRecord(const TCHAR* Name)
	{
		APlayerServerInfo* Record = Cast<APlayerServerInfo>(Level->SpawnActor(APlayerServerInfo::StaticClass()));
		EXPECT_NE(Record, nullptr);
		Record->PlayerName = FName(Name);
		Controller->PSI = Record;
		return Record;
	}

	size_t FRequestSession::CountOf(_WORD Id) const
	{
		size_t Count = 0;
		for (const AreaTest::AppDataRequest& Request : Server->Requests())
			Count += Request.Id == Id;
		return Count;
	}

	AreaTest::Bytes FRequestSession::NextRecorded(_WORD Id, const std::function<void()>& Call)
	{
		const size_t Before = CountOf(Id);
		Call();
		if (!TickUntil([&] { return CountOf(Id) > Before; }))
			return {};
		size_t Seen = 0;
		// Seen counts the matches passed over: with 2 earlier requests of this id, the third match
		// is the new one.
		for (const AreaTest::AppDataRequest& Request : Server->Requests())
			if (Request.Id == Id && Seen++ == Before)
				return Request.Data;
		return {};
	}

	bool FRequestSession::SendsNothing(_WORD Id, const std::function<void()>& Call)
	{
		// A probe of its own id after the call: once it is in, anything the call sent is too.
		constexpr _WORD ProbeId = 100;
		// Id must differ from ProbeId, or the probe itself would be counted.
		const size_t Before = CountOf(Id);
		const AreaTest::Bytes Probe = NextRecorded(ProbeId, [&] {
			Call();
			appCallNative(Interface(), TEXT("NotiArmed"), {});
		});
		EXPECT_FALSE(Probe.empty()) << "the probe came through";
		return CountOf(Id) == Before;
	}

	std::vector<std::string> FRequestSession::LinesOf(const std::function<void()>& Call)
	{
		const INT Before = Log.Lines.Num();
		Call();
		std::vector<std::string> Lines;
		for (INT i = Before; i < Log.Lines.Num(); i++)
			Lines.push_back(appToUtf8(*Log.Lines[i].Text));
		return Lines;
	}
}
