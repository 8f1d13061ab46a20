// The code-page conversions, from bytes: 8-bit text of a page (the first byte picks it)
// to UTF-16 and UTF-16 text back, into every destination size. Each result must lie
// inside its buffer, be terminated where the form says so, and begin the whole result.
#include "Core.h"
#include "FuzzSeeds.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
	const INT Pages[] = {CP_ACP, CP_KOREAN, CP_GBK, CP_BIG5, CP_SHIFTJIS, CP_LATIN1, CP_UTF8, 12345};
	constexpr INT MaxSize = 96;

	void Expect(bool bHolds)
	{
		if (!bHolds)
			std::abort();
	}

	void Narrow(INT Page, const std::string& Text)
	{
		const INT Needed = MultiByteToWideChar(Page, 0, Text.data(), (INT)Text.size(), nullptr, 0);
		std::vector<TCHAR> Full((size_t)Needed + 1);
		Expect(MultiByteToWideChar(Page, 0, Text.data(), (INT)Text.size(), Full.data(), Needed) == Needed);
		const std::string Terminated(Text.c_str());
		for (INT Size = 1; Size <= Needed + 2 && Size <= MaxSize; Size++)
		{
			// Exactly Size units, so that a write past them is seen.
			std::unique_ptr<TCHAR[]> Dest(new TCHAR[Size]);
			const INT Count = MultiByteToWideChar(Page, 0, Text.data(), (INT)Text.size(), Dest.get(), Size);
			Expect(Count >= 0 && Count <= Size && std::memcmp(Dest.get(), Full.data(), Count * sizeof(TCHAR)) == 0);
			const INT Len = appCodePageToUnicode(Page, Terminated.c_str(), Dest.get(), Size);
			Expect(Len >= 0 && Len < Size && Dest[Len] == 0);
		}
	}

	void Wide(INT Page, const std::u16string& Text)
	{
		const INT Needed = WideCharToMultiByte(Page, 0, Text.data(), (INT)Text.size(), nullptr, 0);
		std::vector<ANSICHAR> Full((size_t)Needed + 1);
		Expect(WideCharToMultiByte(Page, 0, Text.data(), (INT)Text.size(), Full.data(), Needed) == Needed);
		const std::u16string Terminated(Text.c_str());
		const INT WholeLen = WideCharToMultiByte(Page, 0, Terminated.data(), (INT)Terminated.size(), nullptr, 0);
		std::vector<ANSICHAR> Whole((size_t)WholeLen + 1);
		WideCharToMultiByte(Page, 0, Terminated.data(), (INT)Terminated.size(), Whole.data(), WholeLen);
		for (INT Size = 1; Size <= Needed + 2 && Size <= MaxSize; Size++)
		{
			std::unique_ptr<ANSICHAR[]> Dest(new ANSICHAR[Size]);
			const INT Count = WideCharToMultiByte(Page, 0, Text.data(), (INT)Text.size(), Dest.get(), Size);
			Expect(Count >= 0 && Count <= Size && std::memcmp(Dest.get(), Full.data(), Count) == 0);
			const INT Len = appUnicodeToCodePage(Page, Terminated.c_str(), Dest.get(), Size);
			Expect(Len >= 0 && Len < Size && Dest[Len] == 0 && Len <= WholeLen);
			Expect(std::memcmp(Dest.get(), Whole.data(), Len) == 0);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size == 0)
		return 0;
	const INT Page = Pages[Data[0] % (sizeof(Pages) / sizeof(Pages[0]))];
	const std::string Bytes((const char*)Data + 1, Size - 1);
	Narrow(Page, Bytes);
	std::u16string Units;
	for (size_t i = 0; i + 1 < Bytes.size(); i += 2)
		Units.push_back((char16_t)((BYTE)Bytes[i] | ((BYTE)Bytes[i + 1] << 8)));
	Wide(Page, Units);
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	// Korean, Chinese and Japanese text, with a surrogate pair and a lone surrogate as UTF-16.
	return {
		std::string("\x01", 1) + "\xC7\xD1\xB1\xB9 abc",
		std::string("\x02", 1) + "\xD6\xD0\xCE\xC4",
		std::string("\x04", 1) + "\x93\xFA\x96\x7B\x8C\xEA",
		std::string("\x06", 1) + "\x3D\xD8\x00\xDE\x41\x00\x00\xD8\x42\x00",
		std::string("\x05", 1) + "caf\xE9",
	};
}
