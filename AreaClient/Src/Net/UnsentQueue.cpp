/*
 * Holds waiting bytes as one entry per Append and tracks how much of the front entry has gone.
 */
#include "Net/UnsentQueue.h"

void UnsentQueue::Append(const char* const* pieces, const size_t* lengths, int count)
{
	std::vector<char> entry;
	size_t total = 0;
	for (int i = 0; i < count; ++i)
		total += lengths[i];
	if (total == 0)
		return;
	entry.reserve(total);
	for (int i = 0; i < count; ++i)
		entry.insert(entry.end(), pieces[i], pieces[i] + lengths[i]);
	Entries.push_back(std::move(entry));
	Bytes += total;
}

void UnsentQueue::Consume(size_t sent)
{
	// Sent must not exceed what remains of the front entry, and the queue must not be empty.
	HeadOffset += sent;
	Bytes -= sent;
	if (HeadOffset >= Entries.front().size())
	{
		Entries.pop_front();
		HeadOffset = 0;
	}
}

void UnsentQueue::Clear()
{
	Entries.clear();
	HeadOffset = 0;
	Bytes = 0;
}
