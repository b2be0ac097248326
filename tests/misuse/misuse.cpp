// Code a user must not be able to write. Each case is compiled on its own,
// selected by MISUSE_CASE, and must be rejected with the expected message.
#include "register/config_register.hpp"

using cfgreg::bytes;
using cfgreg::config;

constexpr unsigned use() {
  cfgreg::ConfigRegister reg;
#if MISUSE_CASE == 0  // control: the same harness accepts correct code
  reg.set<config::ClockDivider, 7>();
  reg.set<bytes::byte4, 0xFF>();
#elif MISUSE_CASE == 1  // a constant too wide for its field
  reg.set<config::ClockDivider, 8>();
#elif MISUSE_CASE == 2  // a constant too wide for a one-bit field
  reg.set<config::Enable, 2>();
#elif MISUSE_CASE == 3  // a field that is not in the layout
  reg.set<static_cast<config>(15), 1>();
#elif MISUSE_CASE == 4  // a byte that is not one of byte1 to byte4
  reg.set<static_cast<bytes>(0), 1>();
#elif MISUSE_CASE == 5  // a constant too wide for a byte
  reg.set<bytes::byte1, 0x100>();
#elif MISUSE_CASE == 6  // a plain number is not a field
  reg.set(3, 1U);
#endif
  return reg.word();
}

static_assert(use() == 0xFF700000 || MISUSE_CASE != 0);
