// bit-manip: edits one configuration register in five steps, each through a
// different view, and prints the register's breakdown after every step.
#include <csignal>
#include <cstdio>

#include "demonstration.hpp"
#include "register/config_register.hpp"
#include "register/register_breakdown.hpp"

int main() {
  // Output failures are not reported and the status stays 0; without this a
  // pipe whose reader has gone would kill the process with SIGPIPE instead.
  std::signal(SIGPIPE, SIG_IGN);

  demonstration::run([](const char* label, cfgreg::ConfigRegister reg) {
    std::puts(label);
    cfgreg::printRegisterBreakdown(reg);
  });
  return 0;
}
