// Which registers regview --gdb reads, and which it must not: a register
// that is write-only gives nothing worth reading, and one whose SVD
// readAction says that reading changes it (or a field of it, or a register
// that shares its bytes) would lose the state it was asked to show.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "device_map.hpp"
#include "regmap/device.hpp"

namespace regview {

// The registers that `operands` name, in their order and each once: a
// register's PATH, a peripheral's or a cluster's path (every register in
// it), or a GLOB of paths with * and ? (and what is in each match), letters
// in either case as --list takes them; every register of the device when
// there are none. False, with an error, for an operand that names none.
bool selectRegisters(Map& map, std::span<char* const> operands,
                     std::vector<const regmap::Register*>& selected, std::string& error);

class ReadPolicy {
 public:
  // `readEffects`: read registers even where reading changes them.
  ReadPolicy(const regmap::Device& device, bool readEffects);

  // Why `reg` is not read, as a sentence without its end; empty to read it.
  [[nodiscard]] std::string whyNotRead(const regmap::Register& reg) const;
  // Why reading `reg` would change the device, or empty.
  [[nodiscard]] std::string readEffect(const regmap::Register& reg) const;

 private:
  bool readEffects_;
  // The registers that reading changes, by address: no read may touch their bytes.
  std::vector<const regmap::Register*> changedByReading_;
};

}  // namespace regview
