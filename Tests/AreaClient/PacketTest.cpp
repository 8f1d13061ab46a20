/*
 * Tests packets at three levels: the body buffer with its read cursor, the field helpers and check
 * word, and whole packets passing through a PacketChannel. Expected wire bytes are put together by
 * local helpers instead of the library's own writers, so an error in the library cannot hide in
 * both sides of a comparison. Channel tests script the fake socket with Feed, call Receive until a
 * packet is complete, and read sent bytes back from Api.Sent. Receive gives null while a packet is
 * partial and keeps what it has for the next call.
 */
#include "ConnectionHelpers.h"
#include "KelAppData.h"
#include "KelConfig.h"
#include "Net/Packet.h"
#include "Net/PacketChannel.h"
#include "Net/PacketFields.h"
#include "Net/PacketTypes.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
	// Shifting puts the low byte first whatever the host's byte order: 0x0102 becomes 02 01.
	void PutU16(std::vector<uint8_t>& out, uint16_t v)
	{
		out.push_back(uint8_t(v));
		out.push_back(uint8_t(v >> 8));
	}

	void PutU32(std::vector<uint8_t>& out, uint32_t v)
	{
		for (int i = 0; i < 4; ++i)
			out.push_back(uint8_t(v >> (8 * i)));
	}

	// A wire header written out from the format table; check -1 computes the right word.
	std::vector<uint8_t> WireHeader(uint16_t type, uint16_t bodyLength, uint32_t appLength, int check = -1)
	{
		std::vector<uint8_t> out;
		PutU16(out, type);
		PutU16(out, bodyLength);
		PutU32(out, appLength);
		PutU32(out, 0xDEADBEEF); // reserved words are not inspected
		PutU32(out, 0x01020304);
		// The check word is the XOR of the type, the body length and both halves of the app data
		// length. For type 5131, body 600 and app data 300 that is 0x140B ^ 0x0258 ^ 0x012C =
		// 0x177F.
		const uint16_t word = uint16_t(type ^ bodyLength ^ (appLength & 0xFFFF) ^ (appLength >> 16));
		PutU16(out, check < 0 ? word : uint16_t(check));
		return out;
	}

	std::vector<uint8_t> Filled(size_t count, uint8_t first)
	{
		std::vector<uint8_t> out(count);
		for (size_t i = 0; i < count; ++i)
			out[i] = uint8_t(first + i);
		return out;
	}

	struct ChannelFixture : testing::Test
	{
		// Declared before Channel so that it is destroyed after it: the channel's connection works
		// on this socket until it is gone.
		FakeSocketApi Api;
		std::unique_ptr<PacketChannel> Channel;

		// This plaintext opens the connection with the cipher off, so tests can feed and compare
		// wire bytes as they stand.
		void SetUp() override { Channel = std::make_unique<PacketChannel>(OpenConnection(Api, {0})); }

		// An error packet is type 1 with everything else zero or null; nothing of the refused
		// header or of a partly received body may show through.
		void ExpectError(std::unique_ptr<Packet> packet)
		{
			ASSERT_NE(packet, nullptr);
			EXPECT_EQ(packet->GetType(), 1);
			EXPECT_EQ(packet->GetBodyLength(), 0);
			EXPECT_EQ(packet->GetAppDataLength(), 0u);
			EXPECT_EQ(packet->GetCheck(), 0);
			EXPECT_EQ(packet->GetAppData(), nullptr);
		}
	};
}

TEST(PacketBody, GrowsInSteps512AndRefusesPast8192)
{
	Packet packet(5129);
	std::vector<uint8_t> bytes(8192, 1);
	ASSERT_TRUE(packet.Append(bytes.data(), 508));
	EXPECT_FALSE(packet.HasHeapBody()) << "bodies up to 512 bytes stay inline";
	// 508 + 8 = 516 passes the 512 inline bytes, so the body moves to the heap and the capacity
	// becomes the next multiple of 512, 1024.
	ASSERT_TRUE(packet.Append(bytes.data(), 8));
	EXPECT_TRUE(packet.HasHeapBody());
	EXPECT_EQ(packet.GetCapacity(), 1024u);
	ASSERT_TRUE(packet.Append(bytes.data(), 8192 - 516));
	EXPECT_EQ(packet.GetBodyLength(), 8192) << "exactly 8192 can be built";
	EXPECT_FALSE(packet.Append(bytes.data(), 1));
	// A refused append must leave the length alone, so the packet keeps its earlier contents.
	EXPECT_EQ(packet.GetBodyLength(), 8192);
}

TEST(PacketBody, ReadsInOrderAndRefusesPastTheEnd)
{
	Packet packet(5129);
	const std::vector<uint8_t> bytes = Filled(7, 1);
	packet.Append(bytes.data(), 7);
	uint32_t word = 0;
	ASSERT_TRUE(packet.Read(&word, 4));
	EXPECT_EQ(word, 0x04030201u);
	uint32_t untouched = 0xCAFEBABE;
	// A read is all or nothing: it neither copies the 3 bytes that are there nor moves the cursor,
	// which is why the 3-byte read below still starts at value 5.
	EXPECT_FALSE(packet.Read(&untouched, 4)) << "4 bytes with 3 left";
	EXPECT_EQ(untouched, 0xCAFEBABEu);
	uint8_t three[3];
	ASSERT_TRUE(packet.Read(three, 3)) << "the cursor stayed where it was";
	EXPECT_EQ(three[0], 5);
}

TEST(PacketBody, FieldHelpersWriteLittleEndianAndLeaveTargetsPastTheEnd)
{
	Packet packet(5138);
	const uint16_t id[2] = {0x0102, 0x0304};
	WriteIdPair(packet, id);
	WritePos(packet, Pos(-2, 70000));
	WriteInt32(packet, 0x11223344);
	const float direction = 1.5f;
	packet.Append(&direction, 4);
	const uint32_t address = 0x7F000001;
	const uint16_t port = 9000;
	packet.Append(&address, 4);
	packet.Append(&port, 2);

	// The expected body has 4 + 8 + 4 + 4 + 4 + 2 = 26 bytes. 0x3FC00000 is 1.5 as an IEEE 754
	// single, and -2 goes out in two's complement.
	std::vector<uint8_t> expected;
	PutU16(expected, 0x0102);
	PutU16(expected, 0x0304);
	PutU32(expected, uint32_t(-2));
	PutU32(expected, 70000);
	PutU32(expected, 0x11223344);
	PutU32(expected, 0x3FC00000);
	PutU32(expected, 0x7F000001);
	PutU16(expected, 9000);
	ASSERT_EQ(packet.GetBodyLength(), expected.size());
	EXPECT_EQ(memcmp(packet.Body(), expected.data(), expected.size()), 0);

	uint16_t readId[2] = {};
	Pos pos;
	int32_t skipped;
	float readDirection = 0;
	ZSID server;
	ReadIdPair(packet, readId);
	ReadPos(packet, pos);
	// Fields carry no tags, so the integer must be read past to bring the cursor to the direction.
	packet.Read(&skipped, 4);
	ReadFloat(packet, readDirection);
	ReadZSID(packet, server);
	EXPECT_EQ(readId[1], 0x0304);
	EXPECT_TRUE(pos == Pos(-2, 70000));
	EXPECT_EQ(readDirection, 1.5f);
	EXPECT_EQ(server.Address, 0x7F000001u);
	EXPECT_EQ(server.Port, 9000);

	// All 26 bytes are used up by now, so ReadPos has nothing to read and must keep the caller's
	// value.
	Pos past(5, 6);
	ReadPos(packet, past);
	EXPECT_TRUE(past == Pos(5, 6));
}

TEST(PacketHeader, CheckWordAndValidity)
{
	// The app data length 0x00050001 splits into the halves 5 and 1.
	EXPECT_EQ(Packet::CheckWord(5130, 3, 0x00050001), uint16_t(5130 ^ 3 ^ 1 ^ 5));
	EXPECT_EQ(PacketTypeName(5121), std::string("CZNewClientPacket"));
	EXPECT_EQ(PacketTypeName(10254), std::string("OccuTellNearNonClientsPacket"));
	EXPECT_EQ(PacketTypeName(1), std::string("ErrorPacket"));
	for (int unnamed : {0, 1031, 5143, 30001, 10255})
		EXPECT_EQ(PacketTypeName(unnamed), std::string("Uknown Packet")) << unnamed;
}

TEST_F(ChannelFixture, HeaderOnlyPacketCompletesAfterEighteenBytesEvenOneAtATime)
{
	const std::vector<uint8_t> header = WireHeader(5125, 0, 0);
	// Feeds all but the last of the 18 bytes. Once its one byte is taken, the fake socket answers
	// would-block, which must count as "not yet" and not as an error.
	for (size_t i = 0; i + 1 < header.size(); ++i)
	{
		Api.Feed(std::vector<uint8_t>{header[i]});
		ASSERT_EQ(Channel->Receive(), nullptr) << i;
	}
	Api.Feed(std::vector<uint8_t>{header.back()});
	std::unique_ptr<Packet> packet = Channel->Receive();
	ASSERT_NE(packet, nullptr);
	EXPECT_EQ(packet->GetType(), 5125);
	EXPECT_EQ(packet->GetReserved1(), 0xDEADBEEFu);
	EXPECT_EQ(packet->GetAppData(), nullptr);
	EXPECT_EQ(Channel->Receive(), nullptr) << "the next call starts the next packet";
}

TEST_F(ChannelFixture, BodyAndAppDataArriveAcrossCalls)
{
	std::vector<uint8_t> wire = WireHeader(5131, 600, 300);
	const std::vector<uint8_t> body = Filled(600, 3);
	const std::vector<uint8_t> app = Filled(300, 9);
	wire.insert(wire.end(), body.begin(), body.end());
	wire.insert(wire.end(), app.begin(), app.end());
	// The wire holds 18 + 600 + 300 = 918 bytes. The cuts fall inside the header (10), inside the
	// body (400) and just before the last app data byte, so each stage has to resume from a
	// partial state.
	Api.Feed(std::vector<uint8_t>(wire.begin(), wire.begin() + 10));
	EXPECT_EQ(Channel->Receive(), nullptr);
	Api.Feed(std::vector<uint8_t>(wire.begin() + 10, wire.begin() + 400));
	EXPECT_EQ(Channel->Receive(), nullptr);
	Api.Feed(std::vector<uint8_t>(wire.begin() + 400, wire.end() - 1));
	EXPECT_EQ(Channel->Receive(), nullptr);
	Api.Feed(std::vector<uint8_t>(wire.end() - 1, wire.end()));
	std::unique_ptr<Packet> packet = Channel->Receive();
	ASSERT_NE(packet, nullptr);
	EXPECT_EQ(packet->GetCapacity(), 600u) << "a heap body of exactly the body length";
	EXPECT_EQ(memcmp(packet->Body(), body.data(), 600), 0);
	// TakeAppData hands ownership to the caller, hence the delete at the end.
	AppData* data = packet->TakeAppData();
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(data->GetSize(), 300u);
	EXPECT_EQ(memcmp(data->GetBody(), app.data(), 300), 0);
	delete data;
}

TEST_F(ChannelFixture, OneReceiveServesManyPackets)
{
	std::vector<uint8_t> wire;
	for (int i = 0; i < 50; ++i)
	{
		const std::vector<uint8_t> header = WireHeader(5131, 4, 100);
		const std::vector<uint8_t> rest = Filled(104, uint8_t(i));
		wire.insert(wire.end(), header.begin(), header.end());
		wire.insert(wire.end(), rest.begin(), rest.end());
	}
	// 50 packets of 18 + 4 + 100 = 122 bytes make 6100 bytes in one scripted answer. Counting the
	// calls shows that the channel reads ahead and serves later packets from its buffer.
	Api.Feed(wire);
	const int before = Api.RecvCalls;
	for (int i = 0; i < 50; ++i)
	{
		std::unique_ptr<Packet> packet = Channel->Receive();
		ASSERT_NE(packet, nullptr) << i;
		std::unique_ptr<AppData> data(packet->TakeAppData());
		ASSERT_NE(data, nullptr);
		// Packet i is filled with values counting up from i; the body takes the first four, so its
		// app data begins with i + 4.
		EXPECT_EQ(uint8_t(data->GetBody()[0]), uint8_t(i + 4)) << "in order, whole";
	}
	EXPECT_EQ(Api.RecvCalls - before, 1) << "one system call for all of them";
	EXPECT_EQ(Channel->Receive(), nullptr);
}

TEST_F(ChannelFixture, InvalidHeadersBecomeErrorPackets)
{
	struct Case
	{
		const char* Name;
		std::vector<uint8_t> Header;
	};
	// The last three carry a correct check word, so it is the length that gets them refused. A
	// body of 8192 can be built for sending but is too long to receive: the limit is exclusive
	// here.
	const Case cases[] = {
		{"wrong check", WireHeader(5130, 0, 4, 0x1234)},
		{"body length 8192", WireHeader(5130, 8192, 0)},
		{"app data 0x40000000", WireHeader(5130, 0, 0x40000000)},
		{"app data over the cap", WireHeader(5130, 0, KelDefaultAppDataLimit + 1)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// The cases share one channel, so each also shows that a refused header leaves nothing
		// behind to upset the next.
		Api.Feed(c.Header);
		ExpectError(Channel->Receive());
	}
}

TEST_F(ChannelFixture, TheAppDataCapIsConfigurable)
{
	KelSetAppDataLimit(100);
	Api.Feed(WireHeader(5130, 0, 101));
	ExpectError(Channel->Receive());
	std::vector<uint8_t> wire = WireHeader(5130, 0, 100);
	wire.resize(wire.size() + 100, 7);
	Api.Feed(wire);
	std::unique_ptr<Packet> packet = Channel->Receive();
	// The limit is global and is put back before the assertion, which would otherwise leave the
	// test early and pass a limit of 100 on to later tests.
	KelSetAppDataLimit(KelDefaultAppDataLimit);
	ASSERT_NE(packet, nullptr);
	EXPECT_EQ(packet->GetType(), 5130);
}

TEST_F(ChannelFixture, PeerClosingMidPacketGivesAnErrorPacketAndFreesTheAppData)
{
	std::vector<uint8_t> wire = WireHeader(5130, 2, 50);
	// The whole body but only 20 of the 50 app data bytes arrive, so the AppData is already under
	// way when the peer closes.
	wire.resize(wire.size() + 2 + 20, 1);
	Api.Feed(wire);
	EXPECT_EQ(Channel->Receive(), nullptr);
	Api.FeedClose();
	ExpectError(Channel->Receive());

	Api.Feed(WireHeader(5130, 10, 0));
	Api.Feed(Filled(4, 0));
	EXPECT_EQ(Channel->Receive(), nullptr);
	Api.FeedError(104);
	ExpectError(Channel->Receive());
}

TEST_F(ChannelFixture, SendGathersHeaderBodyAndAppData)
{
	AppData data;
	data.SetSize(5);
	memcpy(data.GetBody(), "hello", 5);
	Packet packet(5132);
	const uint16_t sequence = 7;
	packet.Append(&sequence, 2);
	// The AppData is on the stack, so neither the send nor the packet's destructor may free it.
	packet.SetAppData(&data);
	ASSERT_TRUE(Channel->Send(packet));
	std::vector<uint8_t> expected = WireHeader(5132, 2, 5);
	// Bytes 8 to 15 are the two reserved words. WireHeader fills them with a pattern, but the
	// library sends zeros.
	for (int i = 8; i < 16; ++i)
		expected[size_t(i)] = 0;
	expected.push_back(7);
	expected.push_back(0);
	for (char c : std::string("hello"))
		expected.push_back(uint8_t(c));
	EXPECT_EQ(Api.Sent, expected);
	EXPECT_EQ(Api.SendCalls, 1) << "one gathered send";

	Api.Sent.clear();
	// An AppData of size 0 adds no bytes: the packet goes out as the bare 18-byte header.
	AppData empty;
	Packet tell(5129);
	tell.SetAppData(&empty);
	ASSERT_TRUE(Channel->Send(tell));
	std::vector<uint8_t> header = WireHeader(5129, 0, 0);
	for (int i = 8; i < 16; ++i)
		header[size_t(i)] = 0;
	EXPECT_EQ(Api.Sent, header);
}
