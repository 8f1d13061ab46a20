// A file descriptor closed with its owner (the stand-in's file handle).
#pragma once

#include <unistd.h>
#include <utility>

class FUniqueFd
{
public:
	FUniqueFd() = default;
	explicit FUniqueFd(int InFd) : Fd(InFd) {}
	FUniqueFd(FUniqueFd&& Other) noexcept : Fd(std::exchange(Other.Fd, -1)) {}
	FUniqueFd& operator=(FUniqueFd&& Other) noexcept
	{
		if (this != &Other)
		{
			Close();
			Fd = std::exchange(Other.Fd, -1);
		}
		return *this;
	}
	FUniqueFd(const FUniqueFd&) = delete;
	FUniqueFd& operator=(const FUniqueFd&) = delete;
	~FUniqueFd() { Close(); }

	bool IsValid() const { return Fd >= 0; }
	int Get() const { return Fd; }
	// Closes now; false when the close reports an error (for a written file: data not kept).
	bool Close()
	{
		if (Fd < 0)
			return true;
		const int Result = ::close(std::exchange(Fd, -1));
		return Result == 0;
	}

private:
	int Fd = -1;
};

// Reads up to Size bytes, again after an interruption; -1 on error.
ssize_t ReadSome(int Fd, void* Buffer, size_t Size);
// Writes all Size bytes; false on error.
bool WriteAll(int Fd, const void* Buffer, size_t Size);
