#include "Core.h"

#include <cstdio>

int main(int, char**)
{
	std::printf("zor: base services up\n");
	return 0;
}
