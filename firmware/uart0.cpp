#include "uart0.hpp"

#include <cstdint>

#include "cmsdk_uart.hpp"

namespace uart0 {

namespace registers = CMSDK_UART::UART0;

namespace {

// The UART runs from the board's 25 MHz peripheral clock.
constexpr std::uint32_t clockHz = 25'000'000;
constexpr std::uint32_t baudRate = 115'200;

}  // namespace

void enableTransmitter() noexcept {
  using registers::BAUDDIV::Field;
  // Checked when compiled: the divider must fit its 20 bits.
  constexpr auto divider = registers::BAUDDIV::reset.with<Field::BAUDDIV, clockHz / baudRate>();
  static_assert(divider.get(Field::BAUDDIV) >= 16, "the UART needs a divider of at least 16");
  registers::BAUDDIV::at.write(divider);
  registers::CTRL::at.modify(
      [](registers::CTRL::Register ctrl) { return ctrl.with<registers::CTRL::Field::TXEN, 1>(); });
}

void send(char byte) noexcept {
  using registers::STATE::Field;
  while (registers::STATE::at.read().get(Field::TXBF) == registers::STATE::TXBF::Full) {
  }
  registers::DATA::at.write(
      registers::DATA::reset.with(registers::DATA::Field::DATA, static_cast<unsigned char>(byte)));
}

void send(std::string_view text) noexcept {
  for (const char byte : text) send(byte);
}

}  // namespace uart0
