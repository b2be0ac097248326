// The firmware's transcript with one byte changed (its first letter in
// lower case) and status 0: the boot check must reject it for that byte.
#include <string_view>

#include "transcript.hpp"
#include "uart0.hpp"

int main() {
  uart0::enableTransmitter();
  bool first = true;
  sendTranscript([&first](std::string_view piece) {
    if (first && !piece.empty()) {
      uart0::send(static_cast<char>(piece.front() | 0x20));
      piece.remove_prefix(1);
      first = false;
    }
    uart0::send(piece);
  });
  return 0;
}
