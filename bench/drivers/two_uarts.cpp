// One driver written once, for both UARTs: each set up, and a byte sent on one.
#include <cstdint>

#include "board.hpp"

namespace uart = BOARD::UART0_Type;

extern "C" void uart_enable(uart::Peripheral port, std::uint32_t divider) {
  port.BAUD().write(uart::BAUD::Register{}.with<uart::BAUD::Field::DIV>(divider));
  port.CTRL().modify([](uart::CTRL::Register ctrl) {
    return ctrl.with<uart::CTRL::Field::EN, 1>().with<uart::CTRL::Field::TXEN, 1>();
  });
}

extern "C" void uart_send(uart::Peripheral port, char byte) {
  while (port.STATUS().read().get<uart::STATUS::Field::TXFULL>() == uart::STATUS::TXFULL::Full) {
  }
  port.DATA().write(
      uart::DATA::Register{}.with<uart::DATA::Field::DATA>(static_cast<unsigned char>(byte)));
}

extern "C" void uarts_start() {
  uart_enable(BOARD::UART0, 217);
  uart_enable(BOARD::UART1, 434);
  uart_send(BOARD::UART1, '>');
}
