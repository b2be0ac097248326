// A UART's driver: set up, send a byte, take one if there is one.
#include <cstdint>

#include "board.hpp"

namespace uart = BOARD::UART0_Type;

extern "C" void uart_init(std::uint32_t divider, unsigned parity) {
  // The divider is written before the step that sets EN.
  BOARD::UART0->BAUD().write(uart::BAUD::Register::reset().with<uart::BAUD::Field::DIV>(divider));
  // A read, the lambda's changes, then a write: CTRL bits not named here keep their values.
  BOARD::UART0->CTRL().modify([parity](uart::CTRL::Register ctrl) {
    using F = uart::CTRL::Field;
    return ctrl.with<F::EN, 1>()
        .with<F::TXEN, 1>()
        .with<F::RXEN, 1>()
        .with<F::PARITY>(parity)
        .with<F::STOP, uart::CTRL::STOP::One>();
  });
}

extern "C" void uart_putc(char byte) {
  while (BOARD::UART0->STATUS().read().get<uart::STATUS::Field::TXFULL>() ==
         uart::STATUS::TXFULL::Full) {
  }
  // Where char is signed, 0xE9 would widen to 0xFFFFFFE9; the cast keeps it 0xE9.
  BOARD::UART0->DATA().write(
      uart::DATA::Register{}.with<uart::DATA::Field::DATA>(static_cast<unsigned char>(byte)));
}

extern "C" int uart_getc() {
  // Tested before DATA is read; -1 cannot be mistaken for a byte, which is 0 to 255.
  if (BOARD::UART0->STATUS().read().get<uart::STATUS::Field::RXEMPTY>() ==
      uart::STATUS::RXEMPTY::Empty) {
    return -1;
  }
  return static_cast<int>(BOARD::UART0->DATA().read().get<uart::DATA::Field::DATA>());
}
