// Output through the board's UART0, a CMSDK APB UART, one byte at a time.
#pragma once

#include <string_view>

namespace uart0 {

// Sets the baud rate and turns the transmitter on; until then nothing sent
// leaves the UART.
void enableTransmitter() noexcept;

// Waits until the transmit buffer has room, then hands it the byte.
void send(char byte) noexcept;
void send(std::string_view text) noexcept;

}  // namespace uart0
