// Injectable clock and server choice of a Client, so tests run with fake time and fixed draws.
#pragma once

#include <cstdint>
#include <functional>

// Seconds on a steady clock.
using KelClock = std::function<double()>;
// An index below count (count is at least 1).
using KelServerPicker = std::function<uint32_t(uint32_t count)>;
