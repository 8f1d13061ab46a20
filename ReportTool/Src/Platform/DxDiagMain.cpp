// DxDiag: the stand-in of the DirectX diagnostic program. "DxDiag <file>" writes a short
// summary of this system to the file.
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
	// Gives the text after the nine characters of the label: "MemTotal:   2048 kB" gives "2048
	// kB".
	std::string MemoryTotal()
	{
		std::ifstream Info("/proc/meminfo");
		std::string Line;
		while (std::getline(Info, Line))
			if (Line.rfind("MemTotal:", 0) == 0)
				return Line.substr(Line.find_first_not_of(" \t", 9));
		return "unknown";
	}

	// Takes the first processor's line and skips the colon and the space after it. A system whose
	// cpuinfo has no such line gives "unknown".
	std::string ProcessorName()
	{
		std::ifstream Info("/proc/cpuinfo");
		std::string Line;
		while (std::getline(Info, Line))
			if (Line.rfind("model name", 0) == 0 && Line.find(':') != std::string::npos)
				return Line.substr(Line.find(':') + 2);
		return "unknown";
	}
}

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
		return 2;
	}
	// Zeroed so that the names print as empty strings if uname fails.
	utsname System = {};
	uname(&System);
	std::ofstream Out(argv[1], std::ios::binary | std::ios::trunc);
	Out << "------------------\r\n"
		<< "System Information\r\n"
		<< "------------------\r\n"
		<< "Operating System: " << System.sysname << " " << System.release << " " << System.machine << "\r\n"
		<< "Machine name: " << System.nodename << "\r\n"
		<< "Processor: " << ProcessorName() << ", " << sysconf(_SC_NPROCESSORS_ONLN) << " CPUs\r\n"
		<< "Memory: " << MemoryTotal() << "\r\n"
		<< "Display Devices: none (headless)\r\n"
		<< "Sound Devices: none\r\n";
	// If the file could not be opened, the stream is in a failed state, the output above does
	// nothing and the exit code is 1.
	return Out.good() ? 0 : 1;
}
