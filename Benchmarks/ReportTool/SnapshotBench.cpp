// FileListSnapshot::Build over a generated install-like tree against reading the same files
// through zlib's crc32 alone.
#include "FileListSnapshot.h"
#include "Platform/FilePaths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace
{
	constexpr int FolderCount = 30;
	constexpr int FilesPerFolder = 100;

	// 3,000 files of 1 to 27 KiB (about 40 MiB) in 30 folders, made once.
	class GeneratedTree
	{
	public:
		GeneratedTree()
		{
			const char* Base = std::getenv("TMPDIR");
			Root = std::string(Base && *Base ? Base : "/tmp") + "/zorreportbench-XXXXXX";
			// mkdtemp writes the chosen name over the X's in Root itself; when it fails, Paths
			// stays empty.
			if (!mkdtemp(Root.data()))
				return;
			Root += "/";
			// Fixed start of a linear congruential generator that wraps at 32 bits, so sizes and
			// contents are the same in every run.
			uint32_t State = 12345;
			std::string Bytes;
			for (int F = 0; F < FolderCount; F++)
			{
				const std::string Folder = "Folder" + std::to_string(F);
				std::filesystem::create_directories(Root + Folder);
				for (int I = 0; I < FilesPerFolder; I++)
				{
					State = State * 1664525u + 1013904223u;
					// The low bits of such a generator repeat quickly, so higher ones are used: a
					// remainder of 0 gives 1,024 bytes, the largest, 26,623, gives 27,647.
					Bytes.resize(1024 + (State >> 8) % (26 * 1024));
					for (char& B : Bytes)
					{
						State = State * 1664525u + 1013904223u;
						B = char(State >> 24);
					}
					const std::string Name = Folder + "/File" + std::to_string(I) + ".dat";
					// The temporary stream closes at the end of the statement, so the file is
					// flushed before a benchmark reads it.
					std::ofstream(Root + Name, std::ios::binary) << Bytes;
					Paths.push_back(Root + Name);
					TotalBytes += Bytes.size();
				}
			}
		}
		~GeneratedTree()
		{
			// With an error code, a failed removal is not thrown out of the destructor.
			std::error_code Ignored;
			if (Root.size() > 1)
				std::filesystem::remove_all(Root, Ignored);
		}

		std::string Root;
		std::vector<std::string> Paths;
		int64_t TotalBytes = 0;
	};

	GeneratedTree& Tree()
	{
		// Built by whichever benchmark calls first, before its timed loop, then shared; the folder
		// is removed at program exit.
		static GeneratedTree Generated;
		return Generated;
	}

	void BM_SnapshotBuild(benchmark::State& State)
	{
		GeneratedTree& Files = Tree();
		size_t Entries = 0;
		for (auto _ : State)
		{
			FileListSnapshot List;
			List.Build(Files.Root, true, false, true, true);
			Entries = List.Entries.size();
			benchmark::DoNotOptimize(List.Entries.data());
		}
		if (Entries != Files.Paths.size())
			State.SkipWithError("the snapshot missed files");
		State.SetBytesProcessed(State.iterations() * Files.TotalBytes);
	}

	void BM_Crc32Only(benchmark::State& State)
	{
		GeneratedTree& Files = Tree();
		unsigned char Block[4096];
		for (auto _ : State)
		{
			uLong Sum = 0;
			for (const std::string& Path : Files.Paths)
			{
				int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
				// A null buffer yields the start value; each block's result feeds the next, so the
				// 4 KiB pieces give the checksum of the whole file.
				uLong Crc = crc32(0L, Z_NULL, 0);
				ssize_t Got;
				while ((Got = read(Fd, Block, sizeof(Block))) > 0)
					Crc = crc32(Crc, Block, uInt(Got));
				close(Fd);
				Sum += Crc;
			}
			benchmark::DoNotOptimize(Sum);
		}
		State.SetBytesProcessed(State.iterations() * Files.TotalBytes);
	}
}

// UseRealTime also adds /real_time to the names, and ReportToolBench.cpp looks them up in that
// form.
BENCHMARK(BM_SnapshotBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Crc32Only)->Unit(benchmark::kMillisecond)->UseRealTime();
