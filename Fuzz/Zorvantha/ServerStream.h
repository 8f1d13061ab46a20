// What the targets share that play a server's stream at the network interface: their four
// servers, and seeds of byte 0 (the target's choice) followed by whole packets in their wire form.
#pragma once

#include "AreaTestServer.h"
#include "KelConfig.h"
#include "Net/NetTestSupport.h"
#include "Net/ZorLoginCipher.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace ZorFuzz
{
	// The object system and a login world on the test key, a quiet log and a fake clock, whose
	// sleeps take no real time: the interface's polls follow each other at once.
	inline void BootLoginWorld(FOutputDevice& Quiet, FFakeClock& Clock,
		std::unique_ptr<ZorNetTest::FScopedConfig>& Config, ZorNetTest::FLoginWorld& Login)
	{
		GLog = &Quiet;
		appSetClock(&Clock);
		Config = std::make_unique<ZorNetTest::FScopedConfig>(ZorNetTest::LoginEngineIni);
		setenv("KEL_HANDSHAKE_KEY_FILE", ZOR_TEST_KEY_FILE, 1);
		KelSetHandshakeKeyFile(ZOR_TEST_KEY_FILE);
		InitLoginKey();
		UObject::StaticInit();
		ZORVANTHA::InitZorvantha();
		Login.Make(TEXT("FuzzWorld"));
	}

	// Started from Base, by index: bit 0 gives no connect answer, bit 1 turns the cipher on.
	inline void StartStreamServers(
		std::unique_ptr<AreaTest::AreaTestServer> (&Servers)[4], const AreaTest::ServerOptions& Base)
	{
		for (int i = 0; i < 4; i++)
		{
			AreaTest::ServerOptions Options = Base;
			Options.Cipher = (i & 2) != 0;
			if (i & 1)
				Options.ConnectAnswer = std::vector<AreaTest::OutPacket>();
			Servers[i] = std::make_unique<AreaTest::AreaTestServer>(Options);
			if (!Servers[i]->Start())
				__builtin_trap();
		}
	}

	inline std::string StreamSeed(uint8_t Choice, std::initializer_list<AreaTest::OutPacket> Packets)
	{
		std::string Text(1, (char)Choice);
		for (const AreaTest::OutPacket& Packet : Packets)
		{
			const AreaTest::Bytes Wire = AreaTest::EncodePacket(Packet);
			Text.append(Wire.begin(), Wire.end());
		}
		return Text;
	}

	// A login reply of success, one refused with RefusalCode (with the cipher bit 4), the reply
	// behind a bind (BindChoice), the connect answer and the reply in place of the connect answer
	// (bit 1), a disconnect, and a reply cut short.
	inline std::vector<std::string> LoginReplyStreamSeeds(int RefusalCode, uint8_t BindChoice)
	{
		using namespace AreaTest;
		LoginAccount Account;
		Account.ServerSetName = "Aster Reach";
		Account.ServerSetId = 7;
		const OutPacket Success = MakeTell(LoginReplyAppData(0, &Account));
		const OutPacket Refusal = MakeTell(LoginReplyAppData(RefusalCode, nullptr));
		std::string Truncated = StreamSeed(0, {Success});
		Truncated.resize(Truncated.size() - 3);
		return {
			StreamSeed(0, {Success}),
			StreamSeed(4, {Refusal}),
			StreamSeed(BindChoice, {MakeBindOccu(3), Success}),
			StreamSeed(1, {MakeConnectOK({1, 1}), Success}),
			StreamSeed(5, {MakeDisconnect()}),
			Truncated,
		};
	}
}
