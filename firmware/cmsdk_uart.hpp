// The registers of CMSDK_UART (CMSDK APB UARTs of the MPS2 AN385 board), generated
// by regview --emit-cpp from cmsdk_uart.svd. Do not edit: generate it again.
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
  using Field = ::CMSDK_UART::UART0::DATA::Field;
  static constexpr std::string_view name = "DATA";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadWrite;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::DATA, .name = "DATA", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Data value
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004000> at{};
}  // namespace DATA

// STATE: Buffer status
namespace STATE {
enum class Field : std::uint8_t { TXBF, RXBF, TXBO, RXBO };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::STATE::Field;
  static constexpr std::string_view name = "STATE";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadWrite;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 4> rows{{
      {.field = Field::TXBF, .name = "TXBF", .lsb = 0, .width = 1, .line = 1},  // TX buffer full
      {.field = Field::RXBF, .name = "RXBF", .lsb = 1, .width = 1, .line = 2},  // RX buffer full
      {.field = Field::TXBO, .name = "TXBO", .lsb = 2, .width = 1, .line = 3, .onWrite = cfgreg::WriteEffect::OneToClear},  // TX buffer overrun; a written 1 clears it
      {.field = Field::RXBO, .name = "RXBO", .lsb = 3, .width = 1, .line = 4, .onWrite = cfgreg::WriteEffect::OneToClear},  // RX buffer overrun; a written 1 clears it
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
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
inline constexpr cfgreg::RegisterAt<Register, 0x40004004> at{};
}  // namespace STATE

// CTRL: Control
namespace CTRL {
enum class Field : std::uint8_t { TXEN, RXEN, TXIE, RXIE, TXOIE, RXOIE, HSTM };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::CTRL::Field;
  static constexpr std::string_view name = "CTRL";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadWrite;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 7> rows{{
      {.field = Field::TXEN, .name = "TXEN", .lsb = 0, .width = 1, .line = 1},  // TX enable
      {.field = Field::RXEN, .name = "RXEN", .lsb = 1, .width = 1, .line = 2},  // RX enable
      {.field = Field::TXIE, .name = "TXIE", .lsb = 2, .width = 1, .line = 3},  // TX interrupt enable
      {.field = Field::RXIE, .name = "RXIE", .lsb = 3, .width = 1, .line = 4},  // RX interrupt enable
      {.field = Field::TXOIE, .name = "TXOIE", .lsb = 4, .width = 1, .line = 5},  // TX overrun interrupt enable
      {.field = Field::RXOIE, .name = "RXOIE", .lsb = 5, .width = 1, .line = 6},  // RX overrun interrupt enable
      {.field = Field::HSTM, .name = "HSTM", .lsb = 6, .width = 1, .line = 7},  // High-speed test mode for TX
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004008> at{};
}  // namespace CTRL

// INTSTATUS: Interrupt status
namespace INTSTATUS {
enum class Field : std::uint8_t { TXI, RXI, TXOI, RXOI };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::INTSTATUS::Field;
  static constexpr std::string_view name = "INTSTATUS";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 4> rows{{
      {.field = Field::TXI, .name = "TXI", .lsb = 0, .width = 1, .line = 1},  // TX interrupt
      {.field = Field::RXI, .name = "RXI", .lsb = 1, .width = 1, .line = 2},  // RX interrupt
      {.field = Field::TXOI, .name = "TXOI", .lsb = 2, .width = 1, .line = 3},  // TX overrun interrupt
      {.field = Field::RXOI, .name = "RXOI", .lsb = 3, .width = 1, .line = 4},  // RX overrun interrupt
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x4000400C> at{};
}  // namespace INTSTATUS

// INTCLEAR: Interrupt clear: a written 1 clears its interrupt
namespace INTCLEAR {
enum class Field : std::uint8_t { TXI, RXI, TXOI, RXOI };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::INTCLEAR::Field;
  static constexpr std::string_view name = "INTCLEAR";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::WriteOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 4> rows{{
      {.field = Field::TXI, .name = "TXI", .lsb = 0, .width = 1, .line = 1, .onWrite = cfgreg::WriteEffect::OneToClear},  // TX interrupt
      {.field = Field::RXI, .name = "RXI", .lsb = 1, .width = 1, .line = 2, .onWrite = cfgreg::WriteEffect::OneToClear},  // RX interrupt
      {.field = Field::TXOI, .name = "TXOI", .lsb = 2, .width = 1, .line = 3, .onWrite = cfgreg::WriteEffect::OneToClear},  // TX overrun interrupt
      {.field = Field::RXOI, .name = "RXOI", .lsb = 3, .width = 1, .line = 4, .onWrite = cfgreg::WriteEffect::OneToClear},  // RX overrun interrupt
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x4000400C> at{};
}  // namespace INTCLEAR

// BAUDDIV: Baud rate divider: the clock divided by the baud rate, at least 16
namespace BAUDDIV {
enum class Field : std::uint8_t { BAUDDIV };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::BAUDDIV::Field;
  static constexpr std::string_view name = "BAUDDIV";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadWrite;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::BAUDDIV, .name = "BAUDDIV", .lsb = 0, .width = 20, .line = 1, .radix = cfgreg::Radix::Hex},  // Baud rate divider
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004010> at{};
}  // namespace BAUDDIV

// PID4: Peripheral identification
namespace PID4 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::PID4::Field;
  static constexpr std::string_view name = "PID4";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FD0> at{};
}  // namespace PID4

// PID5: Peripheral identification
namespace PID5 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::PID5::Field;
  static constexpr std::string_view name = "PID5";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FD4> at{};
}  // namespace PID5

// PID6: Peripheral identification
namespace PID6 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::PID6::Field;
  static constexpr std::string_view name = "PID6";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FD8> at{};
}  // namespace PID6

// PID7: Peripheral identification
namespace PID7 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::PID7::Field;
  static constexpr std::string_view name = "PID7";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FDC> at{};
}  // namespace PID7

// PID0: Peripheral identification
namespace PID0 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::PID0::Field;
  static constexpr std::string_view name = "PID0";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FE0> at{};
}  // namespace PID0

// PID1: Peripheral identification
namespace PID1 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::PID1::Field;
  static constexpr std::string_view name = "PID1";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FE4> at{};
}  // namespace PID1

// PID2: Peripheral identification
namespace PID2 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::PID2::Field;
  static constexpr std::string_view name = "PID2";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FE8> at{};
}  // namespace PID2

// PID3: Peripheral identification
namespace PID3 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::PID3::Field;
  static constexpr std::string_view name = "PID3";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FEC> at{};
}  // namespace PID3

// CID0: Component identification
namespace CID0 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::CID0::Field;
  static constexpr std::string_view name = "CID0";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FF0> at{};
}  // namespace CID0

// CID1: Component identification
namespace CID1 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::CID1::Field;
  static constexpr std::string_view name = "CID1";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FF4> at{};
}  // namespace CID1

// CID2: Component identification
namespace CID2 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::CID2::Field;
  static constexpr std::string_view name = "CID2";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FF8> at{};
}  // namespace CID2

// CID3: Component identification
namespace CID3 {
enum class Field : std::uint8_t { ID };
struct Layout {
  using Storage = std::uint32_t;
  using Field = ::CMSDK_UART::UART0::CID3::Field;
  static constexpr std::string_view name = "CID3";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
  static constexpr Storage resetValue = 0x00000000;
  static constexpr std::array<cfgreg::FieldRow<Field>, 1> rows{{
      {.field = Field::ID, .name = "ID", .lsb = 0, .width = 8, .line = 1, .radix = cfgreg::Radix::Hex},  // Identification byte
  }};
};
using Register = cfgreg::Register<Layout>;
inline constexpr Register reset{Layout::resetValue};
inline constexpr cfgreg::RegisterAt<Register, 0x40004FFC> at{};
}  // namespace CID3

}  // namespace UART0

// UART1: CMSDK APB UART
// A copy of UART0.
namespace UART1 {

inline constexpr std::uintptr_t baseAddress = 0x40005000;

// DATA: Data: the byte to send, or the byte received
namespace DATA {
using namespace ::CMSDK_UART::UART0::DATA;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::DATA::Register, 0x40005000> at{};
}  // namespace DATA

// STATE: Buffer status
namespace STATE {
using namespace ::CMSDK_UART::UART0::STATE;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::STATE::Register, 0x40005004> at{};
}  // namespace STATE

// CTRL: Control
namespace CTRL {
using namespace ::CMSDK_UART::UART0::CTRL;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CTRL::Register, 0x40005008> at{};
}  // namespace CTRL

// INTSTATUS: Interrupt status
namespace INTSTATUS {
using namespace ::CMSDK_UART::UART0::INTSTATUS;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::INTSTATUS::Register, 0x4000500C> at{};
}  // namespace INTSTATUS

// INTCLEAR: Interrupt clear: a written 1 clears its interrupt
namespace INTCLEAR {
using namespace ::CMSDK_UART::UART0::INTCLEAR;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::INTCLEAR::Register, 0x4000500C> at{};
}  // namespace INTCLEAR

// BAUDDIV: Baud rate divider: the clock divided by the baud rate, at least 16
namespace BAUDDIV {
using namespace ::CMSDK_UART::UART0::BAUDDIV;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::BAUDDIV::Register, 0x40005010> at{};
}  // namespace BAUDDIV

// PID4: Peripheral identification
namespace PID4 {
using namespace ::CMSDK_UART::UART0::PID4;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID4::Register, 0x40005FD0> at{};
}  // namespace PID4

// PID5: Peripheral identification
namespace PID5 {
using namespace ::CMSDK_UART::UART0::PID5;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID5::Register, 0x40005FD4> at{};
}  // namespace PID5

// PID6: Peripheral identification
namespace PID6 {
using namespace ::CMSDK_UART::UART0::PID6;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID6::Register, 0x40005FD8> at{};
}  // namespace PID6

// PID7: Peripheral identification
namespace PID7 {
using namespace ::CMSDK_UART::UART0::PID7;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID7::Register, 0x40005FDC> at{};
}  // namespace PID7

// PID0: Peripheral identification
namespace PID0 {
using namespace ::CMSDK_UART::UART0::PID0;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID0::Register, 0x40005FE0> at{};
}  // namespace PID0

// PID1: Peripheral identification
namespace PID1 {
using namespace ::CMSDK_UART::UART0::PID1;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID1::Register, 0x40005FE4> at{};
}  // namespace PID1

// PID2: Peripheral identification
namespace PID2 {
using namespace ::CMSDK_UART::UART0::PID2;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID2::Register, 0x40005FE8> at{};
}  // namespace PID2

// PID3: Peripheral identification
namespace PID3 {
using namespace ::CMSDK_UART::UART0::PID3;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID3::Register, 0x40005FEC> at{};
}  // namespace PID3

// CID0: Component identification
namespace CID0 {
using namespace ::CMSDK_UART::UART0::CID0;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CID0::Register, 0x40005FF0> at{};
}  // namespace CID0

// CID1: Component identification
namespace CID1 {
using namespace ::CMSDK_UART::UART0::CID1;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CID1::Register, 0x40005FF4> at{};
}  // namespace CID1

// CID2: Component identification
namespace CID2 {
using namespace ::CMSDK_UART::UART0::CID2;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CID2::Register, 0x40005FF8> at{};
}  // namespace CID2

// CID3: Component identification
namespace CID3 {
using namespace ::CMSDK_UART::UART0::CID3;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CID3::Register, 0x40005FFC> at{};
}  // namespace CID3

}  // namespace UART1

// UART2: CMSDK APB UART
// A copy of UART0.
namespace UART2 {

inline constexpr std::uintptr_t baseAddress = 0x40006000;

// DATA: Data: the byte to send, or the byte received
namespace DATA {
using namespace ::CMSDK_UART::UART0::DATA;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::DATA::Register, 0x40006000> at{};
}  // namespace DATA

// STATE: Buffer status
namespace STATE {
using namespace ::CMSDK_UART::UART0::STATE;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::STATE::Register, 0x40006004> at{};
}  // namespace STATE

// CTRL: Control
namespace CTRL {
using namespace ::CMSDK_UART::UART0::CTRL;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CTRL::Register, 0x40006008> at{};
}  // namespace CTRL

// INTSTATUS: Interrupt status
namespace INTSTATUS {
using namespace ::CMSDK_UART::UART0::INTSTATUS;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::INTSTATUS::Register, 0x4000600C> at{};
}  // namespace INTSTATUS

// INTCLEAR: Interrupt clear: a written 1 clears its interrupt
namespace INTCLEAR {
using namespace ::CMSDK_UART::UART0::INTCLEAR;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::INTCLEAR::Register, 0x4000600C> at{};
}  // namespace INTCLEAR

// BAUDDIV: Baud rate divider: the clock divided by the baud rate, at least 16
namespace BAUDDIV {
using namespace ::CMSDK_UART::UART0::BAUDDIV;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::BAUDDIV::Register, 0x40006010> at{};
}  // namespace BAUDDIV

// PID4: Peripheral identification
namespace PID4 {
using namespace ::CMSDK_UART::UART0::PID4;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID4::Register, 0x40006FD0> at{};
}  // namespace PID4

// PID5: Peripheral identification
namespace PID5 {
using namespace ::CMSDK_UART::UART0::PID5;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID5::Register, 0x40006FD4> at{};
}  // namespace PID5

// PID6: Peripheral identification
namespace PID6 {
using namespace ::CMSDK_UART::UART0::PID6;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID6::Register, 0x40006FD8> at{};
}  // namespace PID6

// PID7: Peripheral identification
namespace PID7 {
using namespace ::CMSDK_UART::UART0::PID7;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID7::Register, 0x40006FDC> at{};
}  // namespace PID7

// PID0: Peripheral identification
namespace PID0 {
using namespace ::CMSDK_UART::UART0::PID0;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID0::Register, 0x40006FE0> at{};
}  // namespace PID0

// PID1: Peripheral identification
namespace PID1 {
using namespace ::CMSDK_UART::UART0::PID1;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID1::Register, 0x40006FE4> at{};
}  // namespace PID1

// PID2: Peripheral identification
namespace PID2 {
using namespace ::CMSDK_UART::UART0::PID2;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID2::Register, 0x40006FE8> at{};
}  // namespace PID2

// PID3: Peripheral identification
namespace PID3 {
using namespace ::CMSDK_UART::UART0::PID3;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::PID3::Register, 0x40006FEC> at{};
}  // namespace PID3

// CID0: Component identification
namespace CID0 {
using namespace ::CMSDK_UART::UART0::CID0;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CID0::Register, 0x40006FF0> at{};
}  // namespace CID0

// CID1: Component identification
namespace CID1 {
using namespace ::CMSDK_UART::UART0::CID1;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CID1::Register, 0x40006FF4> at{};
}  // namespace CID1

// CID2: Component identification
namespace CID2 {
using namespace ::CMSDK_UART::UART0::CID2;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CID2::Register, 0x40006FF8> at{};
}  // namespace CID2

// CID3: Component identification
namespace CID3 {
using namespace ::CMSDK_UART::UART0::CID3;  // the same register
inline constexpr cfgreg::RegisterAt<::CMSDK_UART::UART0::CID3::Register, 0x40006FFC> at{};
}  // namespace CID3

}  // namespace UART2

// Calls visit(path, register) for each register above, in the file's order.
template <typename Visit>
constexpr void forEachRegister(Visit&& visit) {
  visit(std::string_view{"UART0.DATA"}, UART0::DATA::at);
  visit(std::string_view{"UART0.STATE"}, UART0::STATE::at);
  visit(std::string_view{"UART0.CTRL"}, UART0::CTRL::at);
  visit(std::string_view{"UART0.INTSTATUS"}, UART0::INTSTATUS::at);
  visit(std::string_view{"UART0.INTCLEAR"}, UART0::INTCLEAR::at);
  visit(std::string_view{"UART0.BAUDDIV"}, UART0::BAUDDIV::at);
  visit(std::string_view{"UART0.PID4"}, UART0::PID4::at);
  visit(std::string_view{"UART0.PID5"}, UART0::PID5::at);
  visit(std::string_view{"UART0.PID6"}, UART0::PID6::at);
  visit(std::string_view{"UART0.PID7"}, UART0::PID7::at);
  visit(std::string_view{"UART0.PID0"}, UART0::PID0::at);
  visit(std::string_view{"UART0.PID1"}, UART0::PID1::at);
  visit(std::string_view{"UART0.PID2"}, UART0::PID2::at);
  visit(std::string_view{"UART0.PID3"}, UART0::PID3::at);
  visit(std::string_view{"UART0.CID0"}, UART0::CID0::at);
  visit(std::string_view{"UART0.CID1"}, UART0::CID1::at);
  visit(std::string_view{"UART0.CID2"}, UART0::CID2::at);
  visit(std::string_view{"UART0.CID3"}, UART0::CID3::at);
  visit(std::string_view{"UART1.DATA"}, UART1::DATA::at);
  visit(std::string_view{"UART1.STATE"}, UART1::STATE::at);
  visit(std::string_view{"UART1.CTRL"}, UART1::CTRL::at);
  visit(std::string_view{"UART1.INTSTATUS"}, UART1::INTSTATUS::at);
  visit(std::string_view{"UART1.INTCLEAR"}, UART1::INTCLEAR::at);
  visit(std::string_view{"UART1.BAUDDIV"}, UART1::BAUDDIV::at);
  visit(std::string_view{"UART1.PID4"}, UART1::PID4::at);
  visit(std::string_view{"UART1.PID5"}, UART1::PID5::at);
  visit(std::string_view{"UART1.PID6"}, UART1::PID6::at);
  visit(std::string_view{"UART1.PID7"}, UART1::PID7::at);
  visit(std::string_view{"UART1.PID0"}, UART1::PID0::at);
  visit(std::string_view{"UART1.PID1"}, UART1::PID1::at);
  visit(std::string_view{"UART1.PID2"}, UART1::PID2::at);
  visit(std::string_view{"UART1.PID3"}, UART1::PID3::at);
  visit(std::string_view{"UART1.CID0"}, UART1::CID0::at);
  visit(std::string_view{"UART1.CID1"}, UART1::CID1::at);
  visit(std::string_view{"UART1.CID2"}, UART1::CID2::at);
  visit(std::string_view{"UART1.CID3"}, UART1::CID3::at);
  visit(std::string_view{"UART2.DATA"}, UART2::DATA::at);
  visit(std::string_view{"UART2.STATE"}, UART2::STATE::at);
  visit(std::string_view{"UART2.CTRL"}, UART2::CTRL::at);
  visit(std::string_view{"UART2.INTSTATUS"}, UART2::INTSTATUS::at);
  visit(std::string_view{"UART2.INTCLEAR"}, UART2::INTCLEAR::at);
  visit(std::string_view{"UART2.BAUDDIV"}, UART2::BAUDDIV::at);
  visit(std::string_view{"UART2.PID4"}, UART2::PID4::at);
  visit(std::string_view{"UART2.PID5"}, UART2::PID5::at);
  visit(std::string_view{"UART2.PID6"}, UART2::PID6::at);
  visit(std::string_view{"UART2.PID7"}, UART2::PID7::at);
  visit(std::string_view{"UART2.PID0"}, UART2::PID0::at);
  visit(std::string_view{"UART2.PID1"}, UART2::PID1::at);
  visit(std::string_view{"UART2.PID2"}, UART2::PID2::at);
  visit(std::string_view{"UART2.PID3"}, UART2::PID3::at);
  visit(std::string_view{"UART2.CID0"}, UART2::CID0::at);
  visit(std::string_view{"UART2.CID1"}, UART2::CID1::at);
  visit(std::string_view{"UART2.CID2"}, UART2::CID2::at);
  visit(std::string_view{"UART2.CID3"}, UART2::CID3::at);
}

}  // namespace CMSDK_UART
