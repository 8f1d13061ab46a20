// appAnsiToWideChar on 1 MB of Korean text, and on short texts as messages carry
// them, against iconv on the same bytes.
#include "Zorvantha.h"

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <string>
#include <vector>

namespace
{
	// CP949 text as terminated lines of LineBytes bytes or one more (at most 1000
	// characters, so every line converts whole), TotalBytes in all: syllables,
	// spaces and digits.
	std::vector<std::string> MakeKoreanLines(size_t LineBytes, size_t TotalBytes)
	{
		std::vector<std::string> Result;
		size_t Total = 0;
		unsigned Seed = 12345;
		while (Total < TotalBytes)
		{
			std::string Line;
			while (Line.size() < LineBytes)
			{
				Seed = Seed * 1103515245u + 12345u;
				const unsigned Pick = (Seed >> 16) % 10;
				if (Pick < 7)
				{
					Line.push_back((char)(0xB0 + (Seed >> 8) % 25));
					Line.push_back((char)(0xA1 + (Seed >> 4) % 94));
				}
				else if (Pick < 9)
					Line.push_back(' ');
				else
					Line.push_back((char)('0' + Seed % 10));
			}
			Total += Line.size();
			Result.push_back(Line);
		}
		return Result;
	}

	// 1 MB in lines of about 1000 bytes.
	const std::vector<std::string>& KoreanLines()
	{
		static const std::vector<std::string> Lines = MakeKoreanLines(998, 1u << 20);
		return Lines;
	}

	// 1000 texts of 42 bytes (or 43, when a syllable ends them).
	const std::vector<std::string>& ShortKoreanTexts()
	{
		static const std::vector<std::string> Texts = MakeKoreanLines(42, 42000);
		return Texts;
	}

	size_t TotalBytes(const std::vector<std::string>& Lines)
	{
		size_t Total = 0;
		for (const std::string& Line : Lines)
			Total += Line.size();
		return Total;
	}
}

namespace
{
	void AnsiToWideChar(benchmark::State& State, const std::vector<std::string>& Lines)
	{
		UObject::SetLanguage(TEXT("Kor"));
		for (auto _ : State)
			for (const std::string& Line : Lines)
				benchmark::DoNotOptimize(appAnsiToWideChar(Line.c_str()));
		UObject::SetLanguage(TEXT("int"));
		State.SetItemsProcessed(State.iterations() * (int64_t)TotalBytes(Lines));
	}

	// The same lines through one iconv descriptor into a buffer of the same size.
	void IconvAlone(benchmark::State& State, const std::vector<std::string>& Lines)
	{
		iconv_t Cd = iconv_open("UTF-16LE", "CP949");
		char16_t Buffer[1024];
		for (auto _ : State)
			for (const std::string& Line : Lines)
			{
				iconv(Cd, nullptr, nullptr, nullptr, nullptr);
				char* In = const_cast<char*>(Line.data());
				size_t InLeft = Line.size();
				char* Out = reinterpret_cast<char*>(Buffer);
				size_t OutLeft = sizeof(Buffer) - sizeof(char16_t);
				iconv(Cd, &In, &InLeft, &Out, &OutLeft);
				*reinterpret_cast<char16_t*>(Out) = 0;
				benchmark::DoNotOptimize(Buffer);
			}
		iconv_close(Cd);
		State.SetItemsProcessed(State.iterations() * (int64_t)TotalBytes(Lines));
	}
}

static void BM_AnsiToWideCharCP949(benchmark::State& State)
{
	AnsiToWideChar(State, KoreanLines());
}
BENCHMARK(BM_AnsiToWideCharCP949)->Unit(benchmark::kMillisecond);

static void BM_IconvCP949(benchmark::State& State)
{
	IconvAlone(State, KoreanLines());
}
BENCHMARK(BM_IconvCP949)->Unit(benchmark::kMillisecond);

static void BM_AnsiToWideCharCP949Short(benchmark::State& State)
{
	AnsiToWideChar(State, ShortKoreanTexts());
}
BENCHMARK(BM_AnsiToWideCharCP949Short)->Unit(benchmark::kMicrosecond);

static void BM_IconvCP949Short(benchmark::State& State)
{
	IconvAlone(State, ShortKoreanTexts());
}
BENCHMARK(BM_IconvCP949Short)->Unit(benchmark::kMicrosecond);
