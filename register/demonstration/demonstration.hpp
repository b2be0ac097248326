// The demonstration: one configuration register edited in five steps, each
// through a different view, and shown after every step. bit-manip runs it
// on a host, the firmware on a microcontroller; both print the same lines.
#pragma once

#include "register/config_register.hpp"

namespace demonstration {

// Runs the steps in order; after each calls show(label, reg), where label
// is the step's line of text (without its newline) and reg the register.
template <typename Show>
constexpr void run(Show&& show) {
  using cfgreg::bytes;
  using cfgreg::config;
  cfgreg::ConfigRegister reg;

  reg.setWord(0x00000000);
  show("Initial value (all zeros):", reg);

  reg.setWord(0xFFFFFFFF);
  show("Initial value:", reg);

  reg.set(bytes::byte1, 0x11);
  show("After modifying byte1:", reg);

  reg.set(config::Reserved, 0x1234);
  show("After modifying reserved:", reg);

  reg.set(config::Enable, 1);
  show("After modifying enable:", reg);
}

}  // namespace demonstration
