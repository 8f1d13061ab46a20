// The area client's incremental receive and header checks, fed through the socket seam: the input
// is what a server sends after the handshake, handed to the connection in receives of varied sizes
// (with would-blocks between them), until the peer closes.
//
// Input: byte 0 seeds the cut into receives, byte 1 picks the app-data cap, the rest is the stream.
#include "FuzzSeeds.h"
#include "KelAppData.h"
#include "KelConfig.h"
#include "KelHandshake.h"
#include "Net/Packet.h"
#include "Net/PacketChannel.h"
#include "Net/PacketFields.h"
#include "Net/SocketConnection.h"
#include "Platform/SocketApi.h"
#include "Wire/PacketWire.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{
	// The server's handshake text for a plaintext that turns the cipher off.
	const std::string& HandshakeText()
	{
		static const std::string text = [] {
			KelSetHandshakeKeyFile(ZOR_TEST_KEY_FILE);
			const uint8_t plain[1] = {0};
			std::string made;
			if (!HandshakeEncrypt(GetHandshakeKey(), plain, sizeof(plain), made))
				__builtin_trap();
			return made;
		}();
		return text;
	}

	class StreamSocket : public SocketApi
	{
	public:
		StreamSocket(const uint8_t* data, size_t size, uint8_t cutSeed)
			: Stream(HandshakeText().size() + size), Cut(cutSeed | 1u)
		{
			memcpy(Stream.data(), HandshakeText().data(), HandshakeText().size());
			if (size)
				memcpy(Stream.data() + HandshakeText().size(), data, size);
		}

		bool Closed() const { return At == Stream.size(); }

		KelSocketHandle OpenStream() override { return 3; }
		bool SetNonBlocking(KelSocketHandle) override { return true; }
		int Connect(KelSocketHandle, uint32_t, uint16_t) override { return 0; }
		int SelectConnect(KelSocketHandle, bool& writable, bool& except) override
		{
			writable = true;
			except = false;
			return 1;
		}
		int PendingError(KelSocketHandle, int& error) override
		{
			error = 0;
			return 0;
		}
		int Recv(KelSocketHandle, char* buffer, int length) override
		{
			if (Closed())
				return 0;
			// A small generator cuts the stream: mostly short receives, now and then a would-block.
			Cut = Cut * 1103515245u + 12345u;
			const uint32_t draw = Cut >> 16;
			if (draw % 7 == 0)
			{
				Error = SocketErrorWouldBlock;
				return SocketFailure;
			}
			size_t n = draw % 5 == 0 ? size_t(length) : 1 + draw % 61;
			n = std::min({n, size_t(length), Stream.size() - At});
			memcpy(buffer, Stream.data() + At, n);
			At += n;
			return int(n);
		}
		int Send(KelSocketHandle, const char*, int length) override { return length; }
		int SendGathered(KelSocketHandle, const SocketBuffer* buffers, int count, int& sent) override
		{
			sent = 0;
			for (int i = 0; i < count; ++i)
				sent += buffers[i].Length;
			return 0;
		}
		void Close(KelSocketHandle) override {}
		int LastError() override { return Error; }

	private:
		std::vector<uint8_t> Stream;
		size_t At = 0;
		uint32_t Cut;
		int Error = SocketErrorNone;
	};

	// What a received packet must look like, whatever the stream held.
	void CheckPacket(Packet& packet)
	{
		AppData* data = packet.TakeAppData();
		const std::unique_ptr<AppData> owned(data);
		if (packet.GetType() == 1 && packet.GetBodyLength() == 0 && packet.GetAppDataLength() == 0)
		{
			if (data)
				__builtin_trap();
			return;
		}
		if (!packet.CheckHeader() || packet.GetAppDataLength() > KelGetAppDataLimit())
			__builtin_trap();
		if ((packet.GetAppDataLength() != 0) != (data != nullptr)
			|| (data && data->GetSize() != packet.GetAppDataLength()))
			__builtin_trap();
		// The body readers the messages use stop cleanly at the end of any body.
		uint16_t id[2] = {0, 0};
		ZSID server;
		Pos position;
		float direction = 0;
		uint32_t word = 0;
		ReadIdPair(packet, id);
		ReadZSID(packet, server);
		ReadPos(packet, position);
		ReadFloat(packet, direction);
		while (packet.Read(&word, sizeof(word)))
		{
		}
	}
}

std::vector<std::string> ZorFuzzSeeds()
{
	AppData hello;
	hello.SetSize(5);
	memcpy(hello.GetBody(), "hello", 5);
	Packet tell(5130);
	tell.SetAppData(&hello);

	Packet grant(5133);
	const uint16_t sequence = 1;
	grant.Append(&sequence, sizeof(sequence));
	WritePos(grant, Pos(100, -200));
	WriteInt32(grant, 0x3FC00000);
	WriteInt32(grant, 77);

	Packet prepare(5138);
	const uint16_t id[2] = {2, 3};
	WriteIdPair(prepare, id);
	const uint32_t address = 0x7F000001;
	const uint16_t port = 9000;
	prepare.Append(&address, sizeof(address));
	prepare.Append(&port, sizeof(port));

	AppData large(3000);
	large.SetSize(3000);
	memset(large.GetBody(), 'x', 3000);
	Packet occupant(5137);
	std::string body(600, 'b');
	occupant.Append(body.data(), uint32_t(body.size()));
	occupant.SetAppData(&large);

	Packet unbind(5125);
	std::string badCheck = ZorWire::PacketWireBytes(unbind, nullptr);
	badCheck[16] ^= 0x5A;

	const std::string head("\x2a\x00", 2);
	return {
		head + ZorWire::PacketWireBytes(tell, &hello),
		head + ZorWire::PacketWireBytes(grant, nullptr) + ZorWire::PacketWireBytes(prepare, nullptr),
		std::string("\x07\x01", 2) + ZorWire::PacketWireBytes(occupant, &large)
			+ ZorWire::PacketWireBytes(unbind, nullptr),
		head + badCheck,
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 2)
		return 0;
	const uint32_t caps[4] = {KelDefaultAppDataLimit, 300, 70000, 0};
	KelSetAppDataLimit(caps[data[1] % 4]);
	StreamSocket socket(data + 2, size - 2, data[0]);

	auto connection = std::make_unique<SocketConnection>(socket);
	connection->StartConnect(0x7F000001, 9000);
	int polled = SocketConnection::PollInProgress;
	for (int i = 0; i < 1000 && polled == SocketConnection::PollInProgress; ++i)
		polled = connection->Poll();
	if (polled != SocketConnection::PollDone || connection->IsCipherOn())
		__builtin_trap();

	PacketChannel channel(std::move(connection));
	// Every receive either completes a packet or takes at least part of one; the close at the
	// end of the stream turns up as an error packet.
	for (size_t calls = 0; calls < 16 * size + 1024; ++calls)
	{
		const std::unique_ptr<Packet> packet = channel.Receive();
		if (!packet)
			continue;
		CheckPacket(*packet);
		if (socket.Closed() && packet->GetType() == 1)
			return 0;
	}
	__builtin_trap();
}
