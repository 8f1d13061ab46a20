#include "Platform/UnCodePage.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <mutex>
#include <vector>

static_assert(std::endian::native == std::endian::little, "UTF-16LE is the in-memory form of TCHAR");

namespace
{
	const TCHAR WideReplacement = 0xFFFD;
	const ANSICHAR NarrowReplacement = '?';

	std::mutex CodePageMutex;
	INT SystemCodePage = CP_LATIN1;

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
		return CodePage == CP_ACP ? SystemCodePage : CodePage;
	}

	std::string IconvName(INT CodePage)
	{
		if (CodePage == CP_UTF8)
			return "UTF-8";
		return "CP" + std::to_string(CodePage);
	}

	// One descriptor per page and direction, opened on first use; null when iconv
	// does not know the page (its text is then treated as Latin-1 bytes).
	struct FConverters
	{
		std::map<INT, iconv_t> ToWide, FromWide;

		~FConverters()
		{
			for (auto& Pair : ToWide)
				if (Pair.second != (iconv_t)-1)
					iconv_close(Pair.second);
			for (auto& Pair : FromWide)
				if (Pair.second != (iconv_t)-1)
					iconv_close(Pair.second);
		}

		iconv_t Get(INT CodePage, bool bToWide)
		{
			auto& Table = bToWide ? ToWide : FromWide;
			auto It = Table.find(CodePage);
			if (It == Table.end())
			{
				std::string Name = IconvName(CodePage);
				iconv_t Cd = bToWide ? iconv_open("UTF-16LE", Name.c_str()) : iconv_open(Name.c_str(), "UTF-16LE");
				It = Table.emplace(CodePage, Cd).first;
			}
			return It->second;
		}
	};

	FConverters& Converters()
	{
		static FConverters Instance;
		return Instance;
	}

	// Whole text to UTF-16, substituting every byte that starts no valid character.
	std::u16string DecodeAll(INT CodePage, const ANSICHAR* Src, size_t Count)
	{
		std::u16string Out;
		std::lock_guard<std::mutex> Lock(CodePageMutex);
		iconv_t Cd = Converters().Get(ResolvePage(CodePage), true);
		if (Cd == (iconv_t)-1)
		{
			Out.reserve(Count);
			for (size_t i = 0; i < Count; i++)
				Out.push_back((TCHAR)(BYTE)Src[i]);
			return Out;
		}
		iconv(Cd, nullptr, nullptr, nullptr, nullptr);
		std::vector<char16_t> Buffer(Count + 16);
		char* In = const_cast<char*>(Src);
		size_t InLeft = Count;
		while (InLeft > 0)
		{
			char* OutPtr = reinterpret_cast<char*>(Buffer.data());
			size_t OutLeft = Buffer.size() * sizeof(char16_t);
			size_t Result = iconv(Cd, &In, &InLeft, &OutPtr, &OutLeft);
			int Error = errno;
			Out.append(Buffer.data(), (reinterpret_cast<char16_t*>(OutPtr) - Buffer.data()));
			if (Result != (size_t)-1)
				break;
			if (Error == E2BIG)
				continue;
			// EILSEQ: skip one byte; EINVAL: a character cut off by the end.
			Out.push_back(WideReplacement);
			if (Error == EINVAL)
				break;
			In++;
			InLeft--;
			iconv(Cd, nullptr, nullptr, nullptr, nullptr);
		}
		return Out;
	}

	// Encodes one code point (one unit, or a surrogate pair) and appends its bytes.
	void EncodeOne(iconv_t Cd, const TCHAR* Unit, size_t Units, std::string& Out)
	{
		char Bytes[16];
		if (Cd == (iconv_t)-1)
		{
			Out.push_back(Units == 1 && Unit[0] < 0x100 ? (ANSICHAR)Unit[0] : NarrowReplacement);
			return;
		}
		char* In = reinterpret_cast<char*>(const_cast<TCHAR*>(Unit));
		size_t InLeft = Units * sizeof(TCHAR);
		char* OutPtr = Bytes;
		size_t OutLeft = sizeof(Bytes);
		iconv(Cd, nullptr, nullptr, nullptr, nullptr);
		size_t Result = iconv(Cd, &In, &InLeft, &OutPtr, &OutLeft);
		if (Result == (size_t)-1 || Result > 0)
		{
			// Unknown in this page (glibc may count a lossy mapping as irreversible).
			Out.push_back(NarrowReplacement);
			return;
		}
		// Flush any shift state so each character stands on its own.
		iconv(Cd, nullptr, nullptr, &OutPtr, &OutLeft);
		Out.append(Bytes, OutPtr - Bytes);
	}

	// Splits Src into code points and calls Emit(Bytes) for each; stops when Emit returns false.
	template <typename FEmit>
	void EncodeEach(INT CodePage, const TCHAR* Src, size_t Count, FEmit&& Emit)
	{
		std::lock_guard<std::mutex> Lock(CodePageMutex);
		iconv_t Cd = Converters().Get(ResolvePage(CodePage), false);
		std::string Bytes;
		for (size_t i = 0; i < Count;)
		{
			Bytes.clear();
			size_t Units = 1;
			if (IsHighSurrogate(Src[i]) && i + 1 < Count && IsLowSurrogate(Src[i + 1]))
				Units = 2;
			if (Units == 1 && (IsHighSurrogate(Src[i]) || IsLowSurrogate(Src[i])))
				Bytes.push_back(NarrowReplacement);
			else
				EncodeOne(Cd, Src + i, Units, Bytes);
			if (!Emit(Bytes))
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
	std::lock_guard<std::mutex> Lock(CodePageMutex);
	SystemCodePage = CodePage == CP_ACP ? CP_LATIN1 : CodePage;
}

INT appGetSystemCodePage()
{
	std::lock_guard<std::mutex> Lock(CodePageMutex);
	return SystemCodePage;
}

INT MultiByteToWideChar(INT CodePage, DWORD, const ANSICHAR* Src, INT SrcCount, TCHAR* Dest, INT DestCount)
{
	if (!Src || DestCount < 0 || (DestCount > 0 && !Dest))
		return 0;
	std::u16string Wide = DecodeAll(CodePage, Src, CountFor(Src, SrcCount));
	if (DestCount == 0)
		return (INT)Wide.size();
	return CopyWhole(Wide, Dest, (size_t)DestCount);
}

INT WideCharToMultiByte(INT CodePage, DWORD, const TCHAR* Src, INT SrcCount, ANSICHAR* Dest, INT DestCount)
{
	if (!Src || DestCount < 0 || (DestCount > 0 && !Dest))
		return 0;
	size_t Written = 0;
	EncodeEach(CodePage, Src, CountFor(Src, SrcCount), [&](const std::string& Bytes) {
		if (DestCount > 0)
		{
			if (Written + Bytes.size() > (size_t)DestCount)
				return false;
			std::memcpy(Dest + Written, Bytes.data(), Bytes.size());
		}
		Written += Bytes.size();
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
