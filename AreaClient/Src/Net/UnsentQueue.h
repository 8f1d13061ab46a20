// Bytes a socket did not take yet, already transformed, waiting in order to be sent.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

class UnsentQueue
{
public:
	// A send that would take a non-empty queue past this is refused.
	enum : size_t
	{
		Capacity = size_t(4) << 20
	};

	bool IsEmpty() const { return Entries.empty(); }
	size_t GetBytes() const { return Bytes; }
	bool CanTake(size_t more) const { return Bytes + more <= Capacity; }

	// Appends one entry made of the given pieces.
	void Append(const char* const* pieces, const size_t* lengths, int count);
	// The unsent part of the head entry.
	const char* HeadData() const { return Entries.front().data() + HeadOffset; }
	size_t HeadLength() const { return Entries.front().size() - HeadOffset; }
	// Marks bytes of the head entry as sent, dropping it when none remain.
	void Consume(size_t sent);
	void Clear();

private:
	std::deque<std::vector<char>> Entries;
	size_t HeadOffset = 0;
	size_t Bytes = 0;
};
