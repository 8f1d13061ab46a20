// A scripted socket behind the library's socket seam: tests say what connect, select, receive
// and send answer, and read back every byte the connection sent.
#pragma once

#include "Platform/SocketApi.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

class FakeSocketApi : public SocketApi
{
public:
	// One scripted answer of Recv: bytes (taken as far as the request goes), or an error code,
	// or the peer closing (0 bytes).
	struct RecvStep
	{
		std::vector<uint8_t> Bytes;
		int Error = SocketErrorNone;
		bool Closed = false;
	};

	// One scripted answer of Send or SendGathered: take at most Budget bytes, or fail with Error.
	struct SendStep
	{
		int Budget = -1; // -1: everything
		int Error = SocketErrorNone;
	};

	struct SelectStep
	{
		int Result = 0;
		bool Writable = false;
		bool Except = false;
	};

	// Scripts.
	bool OpenFails = false;
	bool NonBlockingFails = false;
	int ConnectResult = 0; // 0: connected at once
	int ConnectError = SocketErrorNone;
	std::deque<SelectStep> Selects;
	int PendingErrorValue = 0;
	bool PendingErrorFails = false;
	std::deque<RecvStep> Recvs; // empty: would-block
	std::deque<SendStep> Sends; // empty: everything is taken

	// Records.
	std::vector<uint8_t> Sent;
	int SendCalls = 0;
	int RecvCalls = 0;
	int ClosedSockets = 0;

	void Feed(const std::vector<uint8_t>& bytes) { Recvs.push_back({bytes}); }
	void Feed(const std::string& text) { Feed(std::vector<uint8_t>(text.begin(), text.end())); }
	void FeedClose() { Recvs.push_back({{}, SocketErrorNone, true}); }
	void FeedError(int error) { Recvs.push_back({{}, error, false}); }
	void WouldBlockSends(int count)
	{
		for (int i = 0; i < count; ++i)
			Sends.push_back({0, SocketErrorWouldBlock});
	}

	KelSocketHandle OpenStream() override { return OpenFails ? Fail(10050, InvalidSocket) : 7; }
	bool SetNonBlocking(KelSocketHandle) override { return NonBlockingFails ? Fail(10050, false) : true; }
	int Connect(KelSocketHandle, uint32_t, uint16_t) override
	{
		return ConnectResult == 0 ? 0 : Fail(ConnectError, SocketFailure);
	}
	int SelectConnect(KelSocketHandle, bool& writable, bool& except) override
	{
		if (Selects.empty())
		{
			writable = except = false;
			return 0;
		}
		SelectStep step = Selects.front();
		Selects.pop_front();
		writable = step.Writable;
		except = step.Except;
		return step.Result == SocketFailure ? Fail(10022, SocketFailure) : step.Result;
	}
	int PendingError(KelSocketHandle, int& error) override
	{
		if (PendingErrorFails)
			return Fail(10022, SocketFailure);
		error = PendingErrorValue;
		return 0;
	}
	int Recv(KelSocketHandle, char* buffer, int length) override
	{
		++RecvCalls;
		if (Recvs.empty())
			return Fail(SocketErrorWouldBlock, SocketFailure);
		RecvStep& step = Recvs.front();
		if (step.Closed)
		{
			Recvs.pop_front();
			return 0;
		}
		if (step.Error != SocketErrorNone)
		{
			int error = step.Error;
			Recvs.pop_front();
			return Fail(error, SocketFailure);
		}
		int n = std::min(length, int(step.Bytes.size()));
		memcpy(buffer, step.Bytes.data(), size_t(n));
		step.Bytes.erase(step.Bytes.begin(), step.Bytes.begin() + n);
		if (step.Bytes.empty())
			Recvs.pop_front();
		return n;
	}
	int Send(KelSocketHandle, const char* buffer, int length) override
	{
		SocketBuffer one{const_cast<char*>(buffer), length};
		int sent = 0;
		return SendGathered(7, &one, 1, sent) == 0 ? sent : SocketFailure;
	}
	int SendGathered(KelSocketHandle, const SocketBuffer* buffers, int count, int& sent) override
	{
		++SendCalls;
		sent = 0;
		SendStep step;
		if (!Sends.empty())
		{
			step = Sends.front();
			Sends.pop_front();
		}
		if (step.Error != SocketErrorNone)
			return Fail(step.Error, SocketFailure);
		for (int i = 0; i < count; ++i)
		{
			for (int j = 0; j < buffers[i].Length; ++j)
			{
				if (step.Budget >= 0 && sent >= step.Budget)
					return 0;
				Sent.push_back(uint8_t(buffers[i].Data[j]));
				++sent;
			}
		}
		return 0;
	}
	void Close(KelSocketHandle) override { ++ClosedSockets; }
	int LastError() override { return Error; }

private:
	template <typename T>
	T Fail(int error, T result)
	{
		Error = error;
		return result;
	}

	int Error = SocketErrorNone;
};
