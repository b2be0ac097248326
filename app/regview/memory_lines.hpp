// Lines of memory as debuggers print them, for regview --svd's standard
// input: an address, a colon and values at consecutive addresses, each as
// wide as its digits say (2, 4, 8 or 16: a byte, a half word, a word or a
// double word).
//
//   0x40004000:     0x00000000  0x00000001   gdb's x/Nwx (x/Nbx, x/Nhx, x/Ngx)
//   0x20000010 <buffer+16>:     0x0001       gdb, with the symbol there
//   0x40004000: 00000000 00000001            OpenOCD's mdw (mdb, mdh, mdd)
//
// The values are memory from the address up, each least significant byte
// first, as on a little-endian target; every register that lies wholly in
// that memory gets its report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device_map.hpp"
#include "output.hpp"

namespace regview {

struct MemoryLine {
  std::uint64_t address = 0;
  std::string bytes;  // from the address up
  std::string error;  // what is wrong with a line of this form; then no bytes
};

// The line's memory; nothing for a line of another form (no colon right
// after the address or its label).
std::optional<MemoryLine> memoryLine(std::string_view line);

// Writes the report of each register that `memory` holds, in the order of
// their addresses; what is wrong if it holds none.
std::string decodeMemory(Map& map, Output& out, const MemoryLine& memory, bool json);

}  // namespace regview
