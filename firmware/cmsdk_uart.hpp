// The registers of CMSDK_UART (CMSDK APB UARTs of the MPS2 AN385 board), as
// cmsdk_uart.svd describes them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <register/register.hpp>
#include <register/register_at.hpp>

namespace CMSDK_UART {

// UART0: CMSDK APB UART
namespace UART0 {

inline constexpr std::uintptr_t baseAddress = 0x40004000;

// DATA: Data: the byte to send, or the byte received
namespace DATA {
enum class Field : std::uint8_t { DATA };
struct Layout {
  using Storage = std::uint32_t;
  using Field = DATA::Field;
  static constexpr std::string_view name = "DATA";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadWrite;
  static constexpr auto rows = std::to_array<cfgreg::FieldRow<Field>>({
      {.field = Field::DATA, .name = "DATA", .lsb = 0, .width = 8},  // Data value
  });
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{0x00000000};
inline constexpr cfgreg::RegisterAt<Register, 0x40004000> at{};
}  // namespace DATA

// STATE: Buffer status
namespace STATE {
enum class Field : std::uint8_t { TXBF, RXBF, TXBO, RXBO };
struct Layout {
  using Storage = std::uint32_t;
  using Field = STATE::Field;
  static constexpr std::string_view name = "STATE";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadWrite;
  static constexpr auto rows = std::to_array<cfgreg::FieldRow<Field>>({
      {.field = Field::TXBF, .name = "TXBF", .lsb = 0, .width = 1},  // TX buffer full
      {.field = Field::RXBF, .name = "RXBF", .lsb = 1, .width = 1},  // RX buffer full
      {.field = Field::TXBO,
       .name = "TXBO",
       .lsb = 2,
       .width = 1,
       .onWrite = cfgreg::WriteEffect::OneToClear},  // TX buffer overrun; a written 1 clears it
      {.field = Field::RXBO,
       .name = "RXBO",
       .lsb = 3,
       .width = 1,
       .onWrite = cfgreg::WriteEffect::OneToClear},  // RX buffer overrun; a written 1 clears it
  });
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{0x00000000};
inline constexpr cfgreg::RegisterAt<Register, 0x40004004> at{};
// The values of TXBF
namespace TXBF {
inline constexpr std::uint32_t NotFull = 0;
inline constexpr std::uint32_t Full = 1;
}  // namespace TXBF
// The values of RXBF
namespace RXBF {
inline constexpr std::uint32_t NotFull = 0;
inline constexpr std::uint32_t Full = 1;
}  // namespace RXBF
}  // namespace STATE

// CTRL: Control
namespace CTRL {
enum class Field : std::uint8_t { TXEN, RXEN, TXIE, RXIE, TXOIE, RXOIE, HSTM };
struct Layout {
  using Storage = std::uint32_t;
  using Field = CTRL::Field;
  static constexpr std::string_view name = "CTRL";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadWrite;
  static constexpr auto rows = std::to_array<cfgreg::FieldRow<Field>>({
      {.field = Field::TXEN, .name = "TXEN", .lsb = 0, .width = 1},  // TX enable
      {.field = Field::RXEN, .name = "RXEN", .lsb = 1, .width = 1},  // RX enable
      {.field = Field::TXIE, .name = "TXIE", .lsb = 2, .width = 1},  // TX interrupt enable
      {.field = Field::RXIE, .name = "RXIE", .lsb = 3, .width = 1},  // RX interrupt enable
      {.field = Field::TXOIE,
       .name = "TXOIE",
       .lsb = 4,
       .width = 1},  // TX overrun interrupt enable
      {.field = Field::RXOIE,
       .name = "RXOIE",
       .lsb = 5,
       .width = 1},                                                  // RX overrun interrupt enable
      {.field = Field::HSTM, .name = "HSTM", .lsb = 6, .width = 1},  // High-speed test mode for TX
  });
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{0x00000000};
inline constexpr cfgreg::RegisterAt<Register, 0x40004008> at{};
}  // namespace CTRL

// INTSTATUS: Interrupt status
namespace INTSTATUS {
enum class Field : std::uint8_t { TXI, RXI, TXOI, RXOI };
struct Layout {
  using Storage = std::uint32_t;
  using Field = INTSTATUS::Field;
  static constexpr std::string_view name = "INTSTATUS";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr auto rows = std::to_array<cfgreg::FieldRow<Field>>({
      {.field = Field::TXI, .name = "TXI", .lsb = 0, .width = 1},    // TX interrupt
      {.field = Field::RXI, .name = "RXI", .lsb = 1, .width = 1},    // RX interrupt
      {.field = Field::TXOI, .name = "TXOI", .lsb = 2, .width = 1},  // TX overrun interrupt
      {.field = Field::RXOI, .name = "RXOI", .lsb = 3, .width = 1},  // RX overrun interrupt
  });
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{0x00000000};
inline constexpr cfgreg::RegisterAt<Register, 0x4000400C> at{};
}  // namespace INTSTATUS

// INTCLEAR: Interrupt clear: a written 1 clears its interrupt
namespace INTCLEAR {
enum class Field : std::uint8_t { TXI, RXI, TXOI, RXOI };
struct Layout {
  using Storage = std::uint32_t;
  using Field = INTCLEAR::Field;
  static constexpr std::string_view name = "INTCLEAR";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::WriteOnly;
  static constexpr auto rows = std::to_array<cfgreg::FieldRow<Field>>({
      {.field = Field::TXI,
       .name = "TXI",
       .lsb = 0,
       .width = 1,
       .onWrite = cfgreg::WriteEffect::OneToClear},  // TX interrupt
      {.field = Field::RXI,
       .name = "RXI",
       .lsb = 1,
       .width = 1,
       .onWrite = cfgreg::WriteEffect::OneToClear},  // RX interrupt
      {.field = Field::TXOI,
       .name = "TXOI",
       .lsb = 2,
       .width = 1,
       .onWrite = cfgreg::WriteEffect::OneToClear},  // TX overrun interrupt
      {.field = Field::RXOI,
       .name = "RXOI",
       .lsb = 3,
       .width = 1,
       .onWrite = cfgreg::WriteEffect::OneToClear},  // RX overrun interrupt
  });
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{0x00000000};
inline constexpr cfgreg::RegisterAt<Register, 0x4000400C> at{};
}  // namespace INTCLEAR

// BAUDDIV: Baud rate divider: the clock divided by the baud rate, at least 16
namespace BAUDDIV {
enum class Field : std::uint8_t { BAUDDIV };
struct Layout {
  using Storage = std::uint32_t;
  using Field = BAUDDIV::Field;
  static constexpr std::string_view name = "BAUDDIV";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadWrite;
  static constexpr auto rows = std::to_array<cfgreg::FieldRow<Field>>({
      {.field = Field::BAUDDIV, .name = "BAUDDIV", .lsb = 0, .width = 20},  // Baud rate divider
  });
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{0x00000000};
inline constexpr cfgreg::RegisterAt<Register, 0x40004010> at{};
}  // namespace BAUDDIV

}  // namespace UART0

}  // namespace CMSDK_UART
