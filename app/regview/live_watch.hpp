// regview --gdb --watch[=SECONDS]: the selection's reports once, then,
// every SECONDS, what has changed since, with the time: the target runs
// between the reads and is stopped only for them. Ctrl-C (or SIGTERM)
// ends it with the target stopped, detached and running on; a target that
// stops or exits on its own, or a server that goes away, ends it with a
// message.
//
//   2026-12-20 14:03:07.250 UART0.STATE: 0x00000000 -> 0x00000001
//     TXBF [0:0]: 0 (NotFull) -> 1 (Full)
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "device_map.hpp"
#include "live_mode.hpp"
#include "live_session.hpp"
#include "output.hpp"

namespace regview {

// The time of day to the millisecond, with its date, in local time.
std::string timeStamp(std::chrono::system_clock::time_point time);

// What changed in `reg` from `from` to `to`, as the text above or as one
// JSON object on a line; nothing if they are equal.
std::string describeChange(Map& map, const regmap::Register& reg, std::uint64_t from,
                           std::uint64_t to, const std::string& time, bool json);

// Watches `readings`, read once already, over `session`, which is attached;
// returns the exit status, the session closed.
int watchReadings(Session& session, Map& map, std::vector<Reading>& readings,
                  const LiveRequest& request, Output& out);

}  // namespace regview
