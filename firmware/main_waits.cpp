// bit-manip on the board, as firmware/main.cpp, but instead of ending the
// run it then waits, with UART0 still set up: a target for a debugger, or
// for regview --gdb, to attach to and read.
#include <string_view>

#include "transcript.hpp"
#include "uart0.hpp"

int main() {
  uart0::enableTransmitter();
  sendTranscript([](std::string_view piece) { uart0::send(piece); });
  for (;;) {
    __asm__ volatile("wfi");  // nothing wakes it: the board's interrupts stay off
  }
}
