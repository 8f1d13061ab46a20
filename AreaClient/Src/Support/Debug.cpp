/*
 * Defines the shared debug object; On() points its stream at standard output.
 */
#include "KelDebug.h"

#include <iostream>

Debug GKelDebug;

void Debug::On()
{
	Stream = &std::cout;
}
