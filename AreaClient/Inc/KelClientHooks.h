// Injectable clock, server choice and message feed of a Client, so tests run with fake time,
// fixed draws and messages of their own.
#pragma once

#include <cstdint>
#include <functional>

class ClientMsg;

// Seconds on a steady clock.
using KelClock = std::function<double()>;
// An index below count (count is at least 1).
using KelServerPicker = std::function<uint32_t(uint32_t count)>;
// The next message for GetMsg in polling mode (the caller of GetMsg owns it), or null.
using KelMessageFeed = std::function<ClientMsg*()>;
