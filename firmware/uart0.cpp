#include "uart0.hpp"

#include <cstdint>

#include "cmsdk_uart.hpp"

namespace {

// The registers of each of the board's UARTs: one type, UART0's.
namespace uart = CMSDK_UART::UART0_Type;

// The UARTs run from the board's 25 MHz peripheral clock.
constexpr std::uint32_t clockHz = 25'000'000;
constexpr std::uint32_t baudRate = 115'200;

// A driver for any of the UARTs, given as its peripheral.
void enableTransmitter(uart::Peripheral port) noexcept {
  using uart::BAUDDIV::Field;
  // Checked when compiled: the divider must fit its 20 bits.
  constexpr auto divider =
      uart::BAUDDIV::Register::reset().with<Field::BAUDDIV, clockHz / baudRate>();
  static_assert(divider.get<Field::BAUDDIV>() >= 16, "the UART needs a divider of at least 16");
  port.BAUDDIV().write(divider);
  port.CTRL().modify(
      [](uart::CTRL::Register ctrl) { return ctrl.with<uart::CTRL::Field::TXEN, 1>(); });
}

void send(uart::Peripheral port, char byte) noexcept {
  using uart::STATE::Field;
  while (port.STATE().read().get<Field::TXBF>() == uart::STATE::TXBF::Full) {
  }
  port.DATA().write(
      uart::DATA::Register{}.with<uart::DATA::Field::DATA>(static_cast<unsigned char>(byte)));
}

}  // namespace

namespace uart0 {

void enableTransmitter() noexcept { ::enableTransmitter(CMSDK_UART::UART0); }

void send(char byte) noexcept { ::send(CMSDK_UART::UART0, byte); }

void send(std::string_view text) noexcept {
  for (const char byte : text) send(byte);
}

}  // namespace uart0
