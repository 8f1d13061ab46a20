#include "Platform/UnCodePage.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string>

static_assert(std::endian::native == std::endian::little, "UTF-16LE is the in-memory form of TCHAR");

namespace
{
	const TCHAR WideReplacement = 0xFFFD;
	const ANSICHAR NarrowReplacement = '?';
	// A thread's text buffer larger than this is let go before a short text reuses it.
	const size_t MaxKeptBufferUnits = 1 << 16;

	std::atomic<INT> SystemCodePage{CP_LATIN1};

	bool IsHighSurrogate(TCHAR C)
	{
		return C >= 0xD800 && C <= 0xDBFF;
	}
	bool IsLowSurrogate(TCHAR C)
	{
		return C >= 0xDC00 && C <= 0xDFFF;
	}

	INT ResolvePage(INT CodePage)
	{
		return CodePage == CP_ACP ? SystemCodePage.load(std::memory_order_relaxed) : CodePage;
	}

	std::string IconvName(INT CodePage)
	{
		if (CodePage == CP_UTF8)
			return "UTF-8";
		return "CP" + std::to_string(CodePage);
	}

	// One page in one direction: its descriptor (null when iconv does not know the
	// page, whose text is then treated as Latin-1 bytes), whether bytes 0-127 and
	// units 0-127 are each other there, and whether the descriptor is in its
	// initial state, so that it is reset only after a conversion that failed.
	struct FConverter
	{
		INT Page = 0;
		bool bToWide = false;
		iconv_t Cd = (iconv_t)-1;
		bool bAsciiSame = true;
		bool bClean = true;

		void Reset()
		{
			if (!bClean)
				iconv(Cd, nullptr, nullptr, nullptr, nullptr);
			bClean = true;
		}
	};

	// Whether iconv turns the 128 ASCII values into themselves through Cd.
	bool ConvertsAsciiToItself(iconv_t Cd, bool bToWide)
	{
		char Bytes[128];
		char16_t Units[128];
		for (int i = 0; i < 128; i++)
		{
			Bytes[i] = (char)i;
			Units[i] = (char16_t)i;
		}
		char16_t WideOut[130];
		char NarrowOut[260];
		char* In = bToWide ? Bytes : reinterpret_cast<char*>(Units);
		size_t InLeft = bToWide ? sizeof(Bytes) : sizeof(Units);
		char* Out = bToWide ? reinterpret_cast<char*>(WideOut) : NarrowOut;
		size_t OutLeft = bToWide ? sizeof(WideOut) : sizeof(NarrowOut);
		const size_t Result = iconv(Cd, &In, &InLeft, &Out, &OutLeft);
		iconv(Cd, nullptr, nullptr, nullptr, nullptr);
		if (Result != 0 || InLeft != 0)
			return false;
		return bToWide ? (reinterpret_cast<char16_t*>(Out) - WideOut == 128
							 && std::memcmp(WideOut, Units, sizeof(Units)) == 0)
					   : (Out - NarrowOut == 128 && std::memcmp(NarrowOut, Bytes, sizeof(Bytes)) == 0);
	}

	// The converters of this thread, one per page and direction, opened on first
	// use and closed with the thread, and the buffer decoded text goes to: no lock.
	// Past MaxConverters pages the last slot is reopened for each new one.
	class FThreadConverters
	{
	public:
		static constexpr size_t MaxConverters = 32;
		std::u16string Wide;

		FThreadConverters() = default;
		FThreadConverters(const FThreadConverters&) = delete;
		FThreadConverters& operator=(const FThreadConverters&) = delete;
		~FThreadConverters()
		{
			for (size_t i = 0; i < Count; i++)
				Close(Converters[i]);
		}

		FConverter& Get(INT Page, bool bToWide)
		{
			FConverter& Recent = Converters[Last];
			if (Last < Count && Recent.Page == Page && Recent.bToWide == bToWide)
				return Recent;
			for (Last = 0; Last < Count; Last++)
				if (Converters[Last].Page == Page && Converters[Last].bToWide == bToWide)
					return Converters[Last];
			if (Count < MaxConverters)
				Count++;
			else
				Close(Converters[--Last]);
			FConverter& C = Converters[Last];
			C = FConverter();
			C.Page = Page;
			C.bToWide = bToWide;
			const std::string Name = IconvName(Page);
			C.Cd = bToWide ? iconv_open("UTF-16LE", Name.c_str()) : iconv_open(Name.c_str(), "UTF-16LE");
			C.bAsciiSame = C.Cd == (iconv_t)-1 || ConvertsAsciiToItself(C.Cd, bToWide);
			return C;
		}

	private:
		static void Close(FConverter& C)
		{
			if (C.Cd != (iconv_t)-1)
				iconv_close(C.Cd);
			C.Cd = (iconv_t)-1;
		}

		FConverter Converters[MaxConverters];
		size_t Count = 0;
		size_t Last = 0;
	};

	// The thread's converters are reached through a plain pointer: the object itself,
	// which has a destructor, would cost a call of the thread-local wrapper each time.
	// Core is loaded with the program, so the pointer sits in the static TLS block.
	__attribute__((tls_model("initial-exec"))) thread_local FThreadConverters* ThreadConverters = nullptr;

	FThreadConverters& ThisThread()
	{
		if (!ThreadConverters) [[unlikely]]
		{
			thread_local FThreadConverters Converters;
			ThreadConverters = &Converters;
		}
		return *ThreadConverters;
	}

	bool IsAscii(const ANSICHAR* Src, size_t Count)
	{
		for (size_t i = 0; i < Count; i++)
			if ((BYTE)Src[i] >= 0x80)
				return false;
		return true;
	}

	// Whole text to UTF-16, substituting every byte that starts no valid character,
	// into this thread's buffer (good until the thread's next conversion).
	const std::u16string& DecodeAll(INT CodePage, const ANSICHAR* Src, size_t Count)
	{
		FThreadConverters& Thread = ThisThread();
		std::u16string& Out = Thread.Wide;
		if (Out.capacity() > MaxKeptBufferUnits && Count < MaxKeptBufferUnits)
			std::u16string().swap(Out);
		Out.clear();
		FConverter& C = Thread.Get(ResolvePage(CodePage), true);
		if (C.Cd == (iconv_t)-1)
		{
			Out.resize(Count);
			for (size_t i = 0; i < Count; i++)
				Out[i] = (TCHAR)(BYTE)Src[i];
			return Out;
		}
		// Bytes before the first one above 127 are whole characters of their own.
		size_t Ascii = 0;
		if (C.bAsciiSame)
			while (Ascii < Count && (BYTE)Src[Ascii] < 0x80)
				Ascii++;
		Out.resize(Ascii);
		for (size_t i = 0; i < Ascii; i++)
			Out[i] = (TCHAR)Src[i];
		if (Ascii == Count)
			return Out;
		C.Reset();
		char* In = const_cast<char*>(Src) + Ascii;
		size_t InLeft = Count - Ascii;
		while (InLeft > 0)
		{
			const size_t Used = Out.size();
			Out.resize(Used + InLeft + 16);
			char* OutPtr = reinterpret_cast<char*>(Out.data() + Used);
			size_t OutLeft = (Out.size() - Used) * sizeof(char16_t);
			const size_t Result = iconv(C.Cd, &In, &InLeft, &OutPtr, &OutLeft);
			const int Error = errno;
			Out.resize((size_t)(reinterpret_cast<char16_t*>(OutPtr) - Out.data()));
			if (Result != (size_t)-1)
				break;
			if (Error == E2BIG)
				continue;
			// EILSEQ: skip one byte; EINVAL: a character cut off by the end.
			Out.push_back(WideReplacement);
			C.bClean = false;
			if (Error == EINVAL)
				break;
			In++;
			InLeft--;
			C.Reset();
		}
		return Out;
	}

	// Encodes one code point (one unit, or a surrogate pair) into Bytes; the count.
	size_t EncodeOne(FConverter& C, const TCHAR* Unit, size_t Units, char (&Bytes)[16])
	{
		if (C.Cd == (iconv_t)-1)
		{
			Bytes[0] = Units == 1 && Unit[0] < 0x100 ? (ANSICHAR)Unit[0] : NarrowReplacement;
			return 1;
		}
		char* In = reinterpret_cast<char*>(const_cast<TCHAR*>(Unit));
		size_t InLeft = Units * sizeof(TCHAR);
		char* OutPtr = Bytes;
		size_t OutLeft = sizeof(Bytes);
		C.Reset();
		const size_t Result = iconv(C.Cd, &In, &InLeft, &OutPtr, &OutLeft);
		if (Result == (size_t)-1 || Result > 0)
		{
			// Unknown in this page (glibc may count a lossy mapping as irreversible).
			C.bClean = false;
			Bytes[0] = NarrowReplacement;
			return 1;
		}
		// Flush any shift state so each character stands on its own.
		iconv(C.Cd, nullptr, nullptr, &OutPtr, &OutLeft);
		return (size_t)(OutPtr - Bytes);
	}

	// Splits Src into code points and calls Emit(Bytes, Count) for each; stops when
	// Emit returns false.
	template <typename FEmit>
	void EncodeEach(INT CodePage, const TCHAR* Src, size_t Count, FEmit&& Emit)
	{
		FConverter& C = ThisThread().Get(ResolvePage(CodePage), false);
		char Bytes[16];
		for (size_t i = 0; i < Count;)
		{
			size_t Units = 1, Size;
			if (C.bAsciiSame && Src[i] < 0x80)
			{
				Bytes[0] = (char)Src[i];
				Size = 1;
			}
			else
			{
				if (IsHighSurrogate(Src[i]) && i + 1 < Count && IsLowSurrogate(Src[i + 1]))
					Units = 2;
				if (Units == 1 && (IsHighSurrogate(Src[i]) || IsLowSurrogate(Src[i])))
				{
					Bytes[0] = NarrowReplacement;
					Size = 1;
				}
				else
					Size = EncodeOne(C, Src + i, Units, Bytes);
			}
			if (!Emit(Bytes, Size))
				return;
			i += Units;
		}
	}

	size_t CountFor(const ANSICHAR* Src, INT SrcCount)
	{
		return SrcCount < 0 ? std::strlen(Src) + 1 : (size_t)SrcCount;
	}

	size_t CountFor(const TCHAR* Src, INT SrcCount)
	{
		if (SrcCount >= 0)
			return (size_t)SrcCount;
		size_t Len = 0;
		while (Src[Len])
			Len++;
		return Len + 1;
	}

	// Copies whole characters of Wide into Dest (at most Max units).
	INT CopyWhole(const std::u16string& Wide, TCHAR* Dest, size_t Max)
	{
		size_t Len = Wide.size() < Max ? Wide.size() : Max;
		if (Len < Wide.size() && Len > 0 && IsHighSurrogate(Wide[Len - 1]) && IsLowSurrogate(Wide[Len]))
			Len--;
		std::memcpy(Dest, Wide.data(), Len * sizeof(TCHAR));
		return (INT)Len;
	}
}

void appSetSystemCodePage(INT CodePage)
{
	SystemCodePage.store(CodePage == CP_ACP ? CP_LATIN1 : CodePage, std::memory_order_relaxed);
}

INT appGetSystemCodePage()
{
	return SystemCodePage.load(std::memory_order_relaxed);
}

INT MultiByteToWideChar(INT CodePage, DWORD, const ANSICHAR* Src, INT SrcCount, TCHAR* Dest, INT DestCount)
{
	if (!Src || DestCount < 0 || (DestCount > 0 && !Dest))
		return 0;
	const size_t Count = CountFor(Src, SrcCount);
	// Text whose first DestCount bytes (or all, for a size query) are ASCII goes
	// straight into Dest: those bytes are whole characters, the first of the
	// text's. Otherwise the text is decoded whole below, over what was written.
	if (ThisThread().Get(ResolvePage(CodePage), true).bAsciiSame)
	{
		if (DestCount == 0)
		{
			if (IsAscii(Src, Count))
				return (INT)Count;
		}
		else
		{
			const size_t Len = Count < (size_t)DestCount ? Count : (size_t)DestCount;
			size_t i = 0;
			for (; i < Len && (BYTE)Src[i] < 0x80; i++)
				Dest[i] = (TCHAR)Src[i];
			if (i == Len)
				return (INT)Len;
		}
	}
	const std::u16string& Wide = DecodeAll(CodePage, Src, Count);
	if (DestCount == 0)
		return (INT)Wide.size();
	return CopyWhole(Wide, Dest, (size_t)DestCount);
}

INT WideCharToMultiByte(INT CodePage, DWORD, const TCHAR* Src, INT SrcCount, ANSICHAR* Dest, INT DestCount)
{
	if (!Src || DestCount < 0 || (DestCount > 0 && !Dest))
		return 0;
	size_t Written = 0;
	EncodeEach(CodePage, Src, CountFor(Src, SrcCount), [&](const char* Bytes, size_t Size) {
		if (DestCount > 0)
		{
			if (Written + Size > (size_t)DestCount)
				return false;
			std::memcpy(Dest + Written, Bytes, Size);
		}
		Written += Size;
		return true;
	});
	return (INT)Written;
}

INT appCodePageToUnicode(INT CodePage, const ANSICHAR* Src, TCHAR* Dest, INT DestSize)
{
	if (!Dest || DestSize <= 0)
		return 0;
	INT Len = Src ? CopyWhole(DecodeAll(CodePage, Src, std::strlen(Src)), Dest, (size_t)DestSize - 1) : 0;
	Dest[Len] = 0;
	return Len;
}

INT appUnicodeToCodePage(INT CodePage, const TCHAR* Src, ANSICHAR* Dest, INT DestSize)
{
	if (!Dest || DestSize <= 0)
		return 0;
	INT Len = 0;
	// A count of 0 would ask for the size needed: a buffer of one unit holds only the terminator.
	if (Src && DestSize > 1)
		Len = WideCharToMultiByte(CodePage, 0, Src, (INT)CountFor(Src, -1) - 1, Dest, DestSize - 1);
	Dest[Len] = 0;
	return Len;
}
