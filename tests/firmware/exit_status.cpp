// The firmware's transcript, right to the byte, and then status 3: the
// boot check must reject it for its status alone.
#include <string_view>

#include "transcript.hpp"
#include "uart0.hpp"

int main() {
  uart0::enableTransmitter();
  sendTranscript([](std::string_view piece) { uart0::send(piece); });
  return 3;
}
