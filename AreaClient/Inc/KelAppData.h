// AppData: the buffer that carries one game message inside an area-server packet.
// The layout is shared with the game module, which reads the size directly.
#pragma once

#include <cstdint>

class AppData
{
public:
	enum
	{
		InlineSize = 256
	};

	AppData();
	explicit AppData(uint32_t n);
	AppData(const AppData& other);
	AppData& operator=(const AppData& other);
	~AppData();

	// Sets the message size, growing the buffer (doubling) when needed; false when it cannot grow.
	bool SetSize(uint32_t n);
	// Copies size bytes from src into the buffer in use; returns size.
	uint32_t SetBody(const char* src);

	char* GetBody() { return HeapBuffer ? HeapBuffer : InlineBuffer; }
	const char* GetBody() const { return HeapBuffer ? HeapBuffer : InlineBuffer; }
	uint32_t GetSize() const { return Size; }
	uint32_t GetMaxSize() const { return MaxSize; }

private:
	char InlineBuffer[InlineSize];
	char* HeapBuffer;
	uint32_t Size;
	uint32_t MaxSize;
};
