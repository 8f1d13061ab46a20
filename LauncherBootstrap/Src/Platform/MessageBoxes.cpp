/*
 * Prints each message as a line and flushes it at once.
 */
#include "Platform/MessageBoxes.h"

void FPrintedMessageBoxes::Show(const std::string& Text)
{
	std::fprintf(Out, "%s\n", Text.c_str());
	std::fflush(Out);
}
