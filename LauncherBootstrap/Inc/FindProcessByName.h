#pragma once

#include "Platform/ProcessList.h"

#include <string>

// The first running process, in snapshot order, whose executable's file name equals Name
// ignoring case and which can be opened: it belongs to this user and runs the very file
// Executable names (same device and inode). Every other process opened on the way is closed
// again. An invalid handle when there is none or no snapshot can be taken.
FProcessHandle FindProcessByName(const std::string& Name, const std::string& Executable);
