// Sends and receives whole packets over one connection, which it owns.
#pragma once

#include <memory>

class Packet;
class SocketConnection;

class PacketChannel
{
public:
	// Takes ownership of an established connection.
	explicit PacketChannel(std::unique_ptr<SocketConnection> connection);
	virtual ~PacketChannel();
	PacketChannel(const PacketChannel&) = delete;
	PacketChannel& operator=(const PacketChannel&) = delete;

	// Sends one packet; false when there is no connection or it refused the bytes.
	bool Send(Packet& packet);
	// The next complete packet, or null while none is complete.
	std::unique_ptr<Packet> Receive();
	// Takes back a received packet that its taker is done with, so that a later packet is
	// received into the same memory.
	void Recycle(std::unique_ptr<Packet> packet);
	// Sends bytes still queued by earlier sends; false when the connection is broken.
	bool FlushUnsent();
	void Close();

	SocketConnection* GetConnection() const { return Connection.get(); }

private:
	std::unique_ptr<SocketConnection> Connection;
	std::unique_ptr<Packet> Partial;
	std::unique_ptr<Packet> Spare;
};
