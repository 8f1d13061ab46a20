// FileListSnapshot::Compare of a shipped list and an install's list against sorting their
// names alone.
#include "FileListSnapshot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

namespace
{
	// Two lists of Count entries: mostly the same names in other orders and cases, some
	// changed, some only on one side.
	struct ListPair
	{
		FileListSnapshot Shipped, OnDisk;

		explicit ListPair(int Count)
		{
			// The fixed seed gives the same entries in every run and to both benchmarks, so
			// Compare and the plain sort work on equal input.
			std::mt19937 Random(7);
			for (int I = 0; I < Count; I++)
			{
				FileListEntry E;
				E.Name = "Bin\\Data" + std::to_string(I % 97) + "\\Asset" + std::to_string(I) + ".pkg";
				E.Crc = Random();
				E.Size = Random() % 100000;
				E.TimeHigh = 30000000;
				E.TimeLow = Random();
				E.FlagB = true;
				Shipped.Entries.push_back(E);
				// The shipped copy is already stored, so these edits touch the disk copy alone.
				// The first match wins: entry 100 is renamed and its old name stays only in
				// Shipped, entry 70 gets another checksum but keeps its case, entry 7 only turns
				// upper case.
				if (I % 50 == 0)
					E.Name = "Extra\\New" + std::to_string(I) + ".pkg"; // only on disk
				else if (I % 10 == 0)
					E.Crc++;
				else if (I % 7 == 0)
					std::transform(E.Name.begin(), E.Name.end(), E.Name.begin(), ::toupper);
				OnDisk.Entries.push_back(E);
			}
			std::shuffle(Shipped.Entries.begin(), Shipped.Entries.end(), Random);
			std::shuffle(OnDisk.Entries.begin(), OnDisk.Entries.end(), Random);
		}
	};

	void BM_Compare(benchmark::State& State)
	{
		const ListPair Lists(int(State.range(0)));
		for (auto _ : State)
		{
			std::vector<FileListDiff> Out;
			FileListSnapshot::Compare(Lists.Shipped, Lists.OnDisk, Out);
			benchmark::DoNotOptimize(Out.data());
		}
		// Both lists count: 5,000 entries a side are 10,000 items a pass.
		State.SetItemsProcessed(State.iterations() * State.range(0) * 2);
	}

	void BM_SortNames(benchmark::State& State)
	{
		const ListPair Lists(int(State.range(0)));
		for (auto _ : State)
		{
			// The sort works in place, so each pass needs a fresh unsorted copy; the copying is
			// part of the baseline's time.
			std::vector<std::string> Names;
			Names.reserve(Lists.Shipped.Entries.size() + Lists.OnDisk.Entries.size());
			for (const FileListEntry& E : Lists.Shipped.Entries)
				Names.push_back(E.Name);
			for (const FileListEntry& E : Lists.OnDisk.Entries)
				Names.push_back(E.Name);
			std::sort(Names.begin(), Names.end());
			benchmark::DoNotOptimize(Names.data());
		}
		State.SetItemsProcessed(State.iterations() * State.range(0) * 2);
	}
}

// ReportToolBench.cpp looks these up by name, as in BM_Compare/5000; a changed Arg makes its ratio
// line disappear.
BENCHMARK(BM_Compare)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNames)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
