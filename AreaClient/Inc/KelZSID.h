// ZSID: a server address as carried in packet bodies.
#pragma once

#include <cstdint>

struct ZSID
{
	uint32_t Address = 0; // a.b.c.d as a*2^24 + b*2^16 + c*2^8 + d
	uint16_t Port = 0;
};
