// A loopback peer that takes one connection and discards whatever arrives. With the handshake
// it plays the server's side first (cipher on) and confirms the client's connect.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class SinkServer
{
public:
	explicit SinkServer(bool handshake);
	~SinkServer();
	SinkServer(const SinkServer&) = delete;
	SinkServer& operator=(const SinkServer&) = delete;

	uint16_t Port() const { return ListenPort; }
	bool IsReady() const { return ListenSocket >= 0; }

private:
	void Serve();
	bool PlayHandshake(int peer);

	bool Handshake;
	int ListenSocket = -1;
	uint16_t ListenPort = 0;
	std::atomic<bool> Stopping{false};
	std::thread Worker;
};
