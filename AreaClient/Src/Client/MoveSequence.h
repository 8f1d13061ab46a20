// The window of movement requests that wait for the server's grant.
#pragma once

#include <cstdint>

struct MoveSequence
{
	uint16_t Next = 1;
	uint16_t Confirmed = 0;

	// Requests sent but not yet confirmed, as a signed 16-bit distance.
	int Outstanding() const { return int16_t(uint16_t(Next - Confirmed)); }
	// Every sequence from the last confirmed one up to next.
	bool InWindow(uint16_t sequence) const { return Outstanding() >= int(uint16_t(Next - sequence)); }
	void Confirm(uint16_t sequence) { Confirmed = sequence; }
	void Reset(uint16_t sequence)
	{
		Confirmed = sequence;
		Next = uint16_t(sequence + 1);
	}
};
