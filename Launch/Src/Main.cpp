// zor: the headless host.
#include "ZorHost.h"

#include <cstdio>

int main(int ArgC, char** ArgV)
{
	return ZorHostMain(ArgC, ArgV, stderr);
}
