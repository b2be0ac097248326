// bit-manip on the board: the demonstration's transcript through UART0.
// The reset handler ends the run with main's status.
#include <string_view>

#include "transcript.hpp"
#include "uart0.hpp"

int main() {
  uart0::enableTransmitter();
  sendTranscript([](std::string_view piece) { uart0::send(piece); });
  return 0;
}
