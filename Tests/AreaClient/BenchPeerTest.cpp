// The benchmark's loopback peer and its ratio table: the figures are only as good as these.
#include "BenchRatios.h"
#include "SessionHelpers.h"
#include "WirePeer.h"

using namespace Loopback;

TEST_F(Session, TheBenchmarkPeerConfirmsTheConnectAndItsStreamReadsAsWholeMessages)
{
	for (WirePeer::Greeting greeting : {WirePeer::Greeting::CipherOn, WirePeer::Greeting::CipherOff})
	{
		WirePeer source(greeting, WirePeer::TellPacket(100));
		Client client(false);
		client.RegisterServer(CAddr(0x7F000001, source.Port()));
		ASSERT_FALSE(client.WaitConnect().IsNull());
		// What follows the confirmation parses: every message a whole ClientTold.
		for (int i = 0; i < 300; ++i)
		{
			MessagePtr message = NextMessage(client);
			const ClientTold* told = As<ClientTold>(message, ClientToldType);
			ASSERT_NE(told, nullptr) << i;
			ASSERT_EQ(Text(told->GetAppData()), std::string(100, 't')) << i;
		}
	}
}

TEST_F(Session, TheBenchmarkSinkCountsEveryByteAfterTheConnect)
{
	WirePeer sink(WirePeer::Greeting::CipherOn);
	Client client(false);
	client.RegisterServer(CAddr(0x7F000001, sink.Port()));
	ASSERT_FALSE(client.WaitConnect().IsNull());
	for (int i = 0; i < 10; ++i)
	{
		auto data = Payload(std::string(1000, 'x'));
		ASSERT_TRUE(client.Tell(data.get()));
	}
	EXPECT_TRUE(sink.WaitForReceived(10 * 1018, 5.0));
	EXPECT_EQ(sink.Received(), 10u * 1018);
}

TEST(BenchRatios, ComeFromTheMediansInEveryReportingMode)
{
	// Repetitions only (the console shows each run).
	BenchRatios repetitions;
	for (double seconds : {4.0, 1.0, 3.0})
		repetitions.Add("BM_Measured", "", seconds);
	for (double seconds : {1.0, 2.0, 9.0, 3.0})
		repetitions.Add("BM_Base", "", seconds);
	EXPECT_EQ(repetitions.Median("BM_Measured"), 3.0);
	EXPECT_EQ(repetitions.Median("BM_Base"), 2.5);
	EXPECT_DOUBLE_EQ(*repetitions.Speed("BM_Measured", "BM_Base"), 2.5 / 3.0);

	// Aggregates only: the median aggregate is taken, the others are not.
	BenchRatios aggregates;
	aggregates.Add("BM_Measured", "mean", 10.0);
	aggregates.Add("BM_Measured", "median", 4.0);
	aggregates.Add("BM_Measured", "stddev", 0.5);
	aggregates.Add("BM_Base", "median", 2.0);
	EXPECT_DOUBLE_EQ(*aggregates.Speed("BM_Measured", "BM_Base"), 0.5);

	// Both: the aggregate wins over the repetitions it summarises.
	repetitions.Add("BM_Measured", "median", 5.0);
	EXPECT_EQ(repetitions.Median("BM_Measured"), 5.0);

	// One run without repetitions is its own median; a missing one gives no ratio.
	BenchRatios single;
	single.Add("BM_Measured", "", 2.0);
	EXPECT_EQ(single.Median("BM_Measured"), 2.0);
	EXPECT_FALSE(single.Speed("BM_Measured", "BM_Base"));
}
