/*
 * Holds a resizable byte body that starts in inline storage and moves to the heap when it outgrows
 * that. A null HeapBuffer means inline; MaxSize is the capacity and Size the part in use.
 */
#include "KelAppData.h"

#include <cstdio>
#include <cstring>
#include <new>

AppData::AppData() : HeapBuffer(nullptr), Size(0), MaxSize(InlineSize)
{
}

AppData::AppData(uint32_t n) : HeapBuffer(nullptr), Size(0), MaxSize(InlineSize)
{
	// Only capacity is reserved here; Size stays 0 until SetSize.
	if (n > InlineSize)
	{
		HeapBuffer = new (std::nothrow) char[n];
		if (HeapBuffer)
			MaxSize = n;
	}
}

AppData::AppData(const AppData& other) : HeapBuffer(nullptr), Size(0), MaxSize(InlineSize)
{
	*this = other;
}

AppData& AppData::operator=(const AppData& other)
{
	if (this == &other)
		return *this;
	delete[] HeapBuffer;
	HeapBuffer = nullptr;
	Size = 0;
	MaxSize = InlineSize;
	if (other.HeapBuffer)
	{
		HeapBuffer = new (std::nothrow) char[other.MaxSize];
		if (!HeapBuffer)
			return *this;
		MaxSize = other.MaxSize;
	}
	Size = other.Size;
	memcpy(GetBody(), other.GetBody(), Size);
	return *this;
}

AppData::~AppData()
{
	delete[] HeapBuffer;
}

bool AppData::SetSize(uint32_t n)
{
	if (n <= MaxSize)
	{
		Size = n;
		return true;
	}
	// Doubled in 64 bits so it cannot wrap: from 1024, a request for 5000 gives 8192.
	uint64_t newMax = MaxSize;
	while (newMax < n)
		newMax *= 2;
	if (newMax > (uint64_t(1) << 31))
		return false;
	char* buffer = new (std::nothrow) char[newMax];
	if (!buffer)
	{
		fprintf(stderr, "AppData memory allocation failed : %llubytes\n", (unsigned long long)newMax);
		return false;
	}
	// Copied before the delete, while GetBody still refers to the old storage.
	memcpy(buffer, GetBody(), Size);
	delete[] HeapBuffer;
	HeapBuffer = buffer;
	MaxSize = uint32_t(newMax);
	Size = n;
	return true;
}

uint32_t AppData::SetBody(const char* src)
{
	// Size must be set beforehand, and src must hold that many bytes.
	memcpy(GetBody(), src, Size);
	return Size;
}
