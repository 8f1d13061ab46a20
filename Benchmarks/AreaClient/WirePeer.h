// A loopback peer of one connection for the benchmarks. It plays the server's side of the
// handshake (cipher on or off) and confirms the client's connect, or takes a raw connection
// without either; then it sinks what arrives (counting the bytes) or sends one packet over and
// over as fast as the socket takes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class WirePeer
{
public:
	enum class Greeting
	{
		None, // a raw socket: nothing before the payload bytes
		CipherOff,
		CipherOn,
	};

	// repeat: the wire bytes of one packet (unciphered) to send again and again after the
	// greeting; empty: sink.
	WirePeer(Greeting greeting, std::string repeat = {});
	~WirePeer();
	WirePeer(const WirePeer&) = delete;
	WirePeer& operator=(const WirePeer&) = delete;

	uint16_t Port() const { return ListenPort; }
	bool IsReady() const { return ListenSocket >= 0; }
	// Bytes received after the greeting.
	uint64_t Received() const { return ReceivedBytes.load(); }
	// Waits until at least the given bytes have arrived; false after the time limit.
	bool WaitForReceived(uint64_t bytes, double seconds = 30.0) const;

	// The wire form of a ZCTellPacket carrying app data of the given size.
	static std::string TellPacket(uint32_t appDataBytes);

private:
	void Serve();
	bool PlayGreeting(int peer);
	void Sink(int peer);
	void Source(int peer);

	Greeting Kind;
	std::string Repeat;
	int ListenSocket = -1;
	uint16_t ListenPort = 0;
	std::atomic<bool> Stopping{false};
	std::atomic<uint64_t> ReceivedBytes{0};
	// The server side of the cipher, for the source's stream.
	struct CipherState;
	CipherState* Cipher = nullptr;
	std::thread Worker;
};
