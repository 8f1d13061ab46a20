// Messages for the dispatch, fed to a Client through its message feed: a queue
// the test fills and the Client's GetMsg empties, and makers of the messages.
// Messages still queued go with the queue.
#pragma once

#include "Support/MessageBuilder.h"

#include <deque>
#include <string>

namespace ZorTest
{
	class FDispatchQueue
	{
	public:
		FDispatchQueue() = default;
		FDispatchQueue(const FDispatchQueue&) = delete;
		FDispatchQueue& operator=(const FDispatchQueue&) = delete;
		~FDispatchQueue() { Clear(); }

		// The Client takes its messages from this queue from now on.
		void Feed(Client& Target)
		{
			Target.SetMessageFeed([this]() -> ClientMsg* {
				if (Queue.empty())
					return nullptr;
				ClientMsg* Msg = Queue.front();
				Queue.pop_front();
				return Msg;
			});
		}
		void Push(ClientMsg* Msg) { Queue.push_back(Msg); }
		size_t Num() const { return Queue.size(); }
		void Clear()
		{
			for (ClientMsg* Msg : Queue)
				DeleteClientMsg(Msg);
			Queue.clear();
		}

	private:
		std::deque<ClientMsg*> Queue;
	};

	// A body of the given bytes; one that is only the id.
	inline AppData* NewBody(const std::string& Bytes)
	{
		return MakeAppData(Bytes).release();
	}
	inline AppData* NewIdBody(int16_t Id)
	{
		return FMessageBuilder((uint16_t)Id).Make().release();
	}
	inline ClientMsg* NewServerTold(int16_t Id)
	{
		return new ClientTold(NewIdBody(Id));
	}
	inline ClientMsg* NewOccupantTold(uint32_t Sender, int16_t Id)
	{
		return new NearOccupantTold(Sender, NewIdBody(Id));
	}
}
