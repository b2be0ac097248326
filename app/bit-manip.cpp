// bit-manip: edits one configuration register in five steps, each through a
// different view, and prints the register's breakdown after every step.
#include <csignal>
#include <cstdio>

#include "register/config_register.hpp"
#include "register/register_breakdown.hpp"

int main() {
  using cfgreg::bytes;
  using cfgreg::config;

  // Output failures are not reported and the status stays 0; without this a
  // pipe whose reader has gone would kill the process with SIGPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);

  cfgreg::ConfigRegister reg;

  reg.setWord(0x00000000);
  std::puts("Initial value (all zeros):");
  cfgreg::printRegisterBreakdown(reg);

  reg.setWord(0xFFFFFFFF);
  std::puts("Initial value:");
  cfgreg::printRegisterBreakdown(reg);

  reg.set(bytes::byte1, 0x11);
  std::puts("After modifying byte1:");
  cfgreg::printRegisterBreakdown(reg);

  reg.set(config::Reserved, 0x1234);
  std::puts("After modifying reserved:");
  cfgreg::printRegisterBreakdown(reg);

  reg.set(config::Enable, 1);
  std::puts("After modifying enable:");
  cfgreg::printRegisterBreakdown(reg);

  return 0;
}
