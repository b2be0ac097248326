// The registers of CMSDK_UART (CMSDK APB UARTs of the MPS2 AN385 board), generated
// by regview --emit-cpp from cmsdk_uart.svd. Do not edit: generate it again.
#pragma once

#include <cstddef>
#include <cstdint>

#include <register/register_block.hpp>

namespace CMSDK_UART::UART0_Type {

// DATA: Data: the byte to send, or the byte received
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4DATA
#define CFGREG_10CMSDK_UARTR10UART0_Type4DATA
namespace DATA {
enum class Field : std::uint8_t { DATA };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "DATA\0"
    "32 Partial ReadWrite 0x00000000\n"
    "DATA 0 8\n";  // Data value
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace DATA
#endif

// STATE: Buffer status
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type5STATE
#define CFGREG_10CMSDK_UARTR10UART0_Type5STATE
namespace STATE {
enum class Field : std::uint8_t { TXBF, RXBF, TXBO, RXBO };
// The values of TXBF
enum class TXBF : std::uint32_t {
  NotFull = 0,
  Full = 1,
};
// The values of RXBF
enum class RXBF : std::uint32_t {
  NotFull = 0,
  Full = 1,
};
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "STATE\0"
    "32 Partial ReadWrite 0x00000000\n"
    "TXBF 0 1\n"  // TX buffer full
    "RXBF 1 1\n"  // RX buffer full
    "TXBO 2 1 oneToClear\n"  // TX buffer overrun; a written 1 clears it
    "RXBO 3 1 oneToClear\n";  // RX buffer overrun; a written 1 clears it
using Layout = cfgreg::TextLayout<Field, rows, cfgreg::ValueTypes<Field, TXBF, RXBF>>;
using Register = cfgreg::Register<Layout>;
}  // namespace STATE
#endif

// CTRL: Control
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4CTRL
#define CFGREG_10CMSDK_UARTR10UART0_Type4CTRL
namespace CTRL {
enum class Field : std::uint8_t { TXEN, RXEN, TXIE, RXIE, TXOIE, RXOIE, HSTM };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "CTRL\0"
    "32 Partial ReadWrite 0x00000000\n"
    "TXEN 0 1\n"  // TX enable
    "RXEN 1 1\n"  // RX enable
    "TXIE 2 1\n"  // TX interrupt enable
    "RXIE 3 1\n"  // RX interrupt enable
    "TXOIE 4 1\n"  // TX overrun interrupt enable
    "RXOIE 5 1\n"  // RX overrun interrupt enable
    "HSTM 6 1\n";  // High-speed test mode for TX
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace CTRL
#endif

// INTSTATUS: Interrupt status
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type9INTSTATUS
#define CFGREG_10CMSDK_UARTR10UART0_Type9INTSTATUS
namespace INTSTATUS {
enum class Field : std::uint8_t { TXI, RXI, TXOI, RXOI };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "INTSTATUS\0"
    "32 Partial ReadOnly 0x00000000\n"
    "TXI 0 1\n"  // TX interrupt
    "RXI 1 1\n"  // RX interrupt
    "TXOI 2 1\n"  // TX overrun interrupt
    "RXOI 3 1\n";  // RX overrun interrupt
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace INTSTATUS
#endif

// INTCLEAR: Interrupt clear: a written 1 clears its interrupt
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type8INTCLEAR
#define CFGREG_10CMSDK_UARTR10UART0_Type8INTCLEAR
namespace INTCLEAR {
enum class Field : std::uint8_t { TXI, RXI, TXOI, RXOI };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "INTCLEAR\0"
    "32 Partial WriteOnly 0x00000000\n"
    "TXI 0 1 oneToClear\n"  // TX interrupt
    "RXI 1 1 oneToClear\n"  // RX interrupt
    "TXOI 2 1 oneToClear\n"  // TX overrun interrupt
    "RXOI 3 1 oneToClear\n";  // RX overrun interrupt
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace INTCLEAR
#endif

// BAUDDIV: Baud rate divider: the clock divided by the baud rate, at least 16
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type7BAUDDIV
#define CFGREG_10CMSDK_UARTR10UART0_Type7BAUDDIV
namespace BAUDDIV {
enum class Field : std::uint8_t { BAUDDIV };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "BAUDDIV\0"
    "32 Partial ReadWrite 0x00000000\n"
    "BAUDDIV 0 20\n";  // Baud rate divider
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace BAUDDIV
#endif

// PID4: Peripheral identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4PID4
#define CFGREG_10CMSDK_UARTR10UART0_Type4PID4
namespace PID4 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "PID4\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace PID4
#endif

// PID5: Peripheral identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4PID5
#define CFGREG_10CMSDK_UARTR10UART0_Type4PID5
namespace PID5 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "PID5\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace PID5
#endif

// PID6: Peripheral identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4PID6
#define CFGREG_10CMSDK_UARTR10UART0_Type4PID6
namespace PID6 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "PID6\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace PID6
#endif

// PID7: Peripheral identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4PID7
#define CFGREG_10CMSDK_UARTR10UART0_Type4PID7
namespace PID7 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "PID7\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace PID7
#endif

// PID0: Peripheral identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4PID0
#define CFGREG_10CMSDK_UARTR10UART0_Type4PID0
namespace PID0 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "PID0\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace PID0
#endif

// PID1: Peripheral identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4PID1
#define CFGREG_10CMSDK_UARTR10UART0_Type4PID1
namespace PID1 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "PID1\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace PID1
#endif

// PID2: Peripheral identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4PID2
#define CFGREG_10CMSDK_UARTR10UART0_Type4PID2
namespace PID2 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "PID2\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace PID2
#endif

// PID3: Peripheral identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4PID3
#define CFGREG_10CMSDK_UARTR10UART0_Type4PID3
namespace PID3 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "PID3\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace PID3
#endif

// CID0: Component identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4CID0
#define CFGREG_10CMSDK_UARTR10UART0_Type4CID0
namespace CID0 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "CID0\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace CID0
#endif

// CID1: Component identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4CID1
#define CFGREG_10CMSDK_UARTR10UART0_Type4CID1
namespace CID1 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "CID1\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace CID1
#endif

// CID2: Component identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4CID2
#define CFGREG_10CMSDK_UARTR10UART0_Type4CID2
namespace CID2 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "CID2\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace CID2
#endif

// CID3: Component identification
#ifndef CFGREG_10CMSDK_UARTR10UART0_Type4CID3
#define CFGREG_10CMSDK_UARTR10UART0_Type4CID3
namespace CID3 {
enum class Field : std::uint8_t { ID };
// The register's name; its bits, coverage, access and reset value; then a
// field a line from bit 0 up: name, lowest bit, width[, write effect]
inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument
    "CID3\0"
    "32 Partial ReadOnly 0x00000000\n"
    "ID 0 8\n";  // Identification byte
using Layout = cfgreg::TextLayout<Field, rows>;
using Register = cfgreg::Register<Layout>;
}  // namespace CID3
#endif
#ifndef CFGREG_10CMSDK_UARTS10UART0_Type
#define CFGREG_10CMSDK_UARTS10UART0_Type
// The peripheral's registers at a base address.
struct Peripheral : cfgreg::Block {
  using Block::Block;
  [[nodiscard]] constexpr const Peripheral* operator->() const noexcept { return this; }
  template <class R_ = DATA::Register>
  [[nodiscard, gnu::always_inline]] auto DATA() const noexcept { return at_<R_, 0x0>(); }
  template <class R_ = STATE::Register>
  [[nodiscard, gnu::always_inline]] auto STATE() const noexcept { return at_<R_, 0x4>(); }
  template <class R_ = CTRL::Register>
  [[nodiscard, gnu::always_inline]] auto CTRL() const noexcept { return at_<R_, 0x8>(); }
  template <class R_ = INTSTATUS::Register>
  [[nodiscard, gnu::always_inline]] auto INTSTATUS() const noexcept { return at_<R_, 0xC>(); }
  template <class R_ = INTCLEAR::Register>
  [[nodiscard, gnu::always_inline]] auto INTCLEAR() const noexcept { return at_<R_, 0xC>(); }
  template <class R_ = BAUDDIV::Register>
  [[nodiscard, gnu::always_inline]] auto BAUDDIV() const noexcept { return at_<R_, 0x10>(); }
  template <class R_ = PID4::Register>
  [[nodiscard, gnu::always_inline]] auto PID4() const noexcept { return at_<R_, 0xFD0>(); }
  template <class R_ = PID5::Register>
  [[nodiscard, gnu::always_inline]] auto PID5() const noexcept { return at_<R_, 0xFD4>(); }
  template <class R_ = PID6::Register>
  [[nodiscard, gnu::always_inline]] auto PID6() const noexcept { return at_<R_, 0xFD8>(); }
  template <class R_ = PID7::Register>
  [[nodiscard, gnu::always_inline]] auto PID7() const noexcept { return at_<R_, 0xFDC>(); }
  template <class R_ = PID0::Register>
  [[nodiscard, gnu::always_inline]] auto PID0() const noexcept { return at_<R_, 0xFE0>(); }
  template <class R_ = PID1::Register>
  [[nodiscard, gnu::always_inline]] auto PID1() const noexcept { return at_<R_, 0xFE4>(); }
  template <class R_ = PID2::Register>
  [[nodiscard, gnu::always_inline]] auto PID2() const noexcept { return at_<R_, 0xFE8>(); }
  template <class R_ = PID3::Register>
  [[nodiscard, gnu::always_inline]] auto PID3() const noexcept { return at_<R_, 0xFEC>(); }
  template <class R_ = CID0::Register>
  [[nodiscard, gnu::always_inline]] auto CID0() const noexcept { return at_<R_, 0xFF0>(); }
  template <class R_ = CID1::Register>
  [[nodiscard, gnu::always_inline]] auto CID1() const noexcept { return at_<R_, 0xFF4>(); }
  template <class R_ = CID2::Register>
  [[nodiscard, gnu::always_inline]] auto CID2() const noexcept { return at_<R_, 0xFF8>(); }
  template <class R_ = CID3::Register>
  [[nodiscard, gnu::always_inline]] auto CID3() const noexcept { return at_<R_, 0xFFC>(); }
  // Calls visit_(path, register) for each register, in the file's order, its
  // path after path_'s.
  template <typename Visit_, typename Path_>
  void forEachRegister_(Visit_& visit_, Path_& path_) const {
    const auto& self_ = cfgreg::dependent<Visit_>(*this);
    path_.visit(visit_, ".DATA", self_.DATA());
    path_.visit(visit_, ".STATE", self_.STATE());
    path_.visit(visit_, ".CTRL", self_.CTRL());
    path_.visit(visit_, ".INTSTATUS", self_.INTSTATUS());
    path_.visit(visit_, ".INTCLEAR", self_.INTCLEAR());
    path_.visit(visit_, ".BAUDDIV", self_.BAUDDIV());
    path_.visit(visit_, ".PID4", self_.PID4());
    path_.visit(visit_, ".PID5", self_.PID5());
    path_.visit(visit_, ".PID6", self_.PID6());
    path_.visit(visit_, ".PID7", self_.PID7());
    path_.visit(visit_, ".PID0", self_.PID0());
    path_.visit(visit_, ".PID1", self_.PID1());
    path_.visit(visit_, ".PID2", self_.PID2());
    path_.visit(visit_, ".PID3", self_.PID3());
    path_.visit(visit_, ".CID0", self_.CID0());
    path_.visit(visit_, ".CID1", self_.CID1());
    path_.visit(visit_, ".CID2", self_.CID2());
    path_.visit(visit_, ".CID3", self_.CID3());
  }
};
#endif
}  // namespace CMSDK_UART::UART0_Type

#ifndef CFGREG_10CMSDK_UARTI5UART0
#define CFGREG_10CMSDK_UARTI5UART0
namespace CMSDK_UART {

// UART0: CMSDK APB UART
inline constexpr cfgreg::At<::CMSDK_UART::UART0_Type::Peripheral, 0x40004000> UART0{};
// Calls visit(path, register) for each register of UART0, in the file's order.
template <typename Visit_>
void forEachRegister(decltype(UART0) instance_, Visit_&& visit_) {
  cfgreg::Path<15> path_{"UART0"};
  instance_->forEachRegister_(visit_, path_);
}

}  // namespace CMSDK_UART
#endif

#ifndef CFGREG_10CMSDK_UARTI5UART1
#define CFGREG_10CMSDK_UARTI5UART1
namespace CMSDK_UART {

// UART1: CMSDK APB UART
// A copy of UART0.
inline constexpr cfgreg::At<::CMSDK_UART::UART0_Type::Peripheral, 0x40005000> UART1{};
// Calls visit(path, register) for each register of UART1, in the file's order.
template <typename Visit_>
void forEachRegister(decltype(UART1) instance_, Visit_&& visit_) {
  cfgreg::Path<15> path_{"UART1"};
  instance_->forEachRegister_(visit_, path_);
}

}  // namespace CMSDK_UART
#endif

#ifndef CFGREG_10CMSDK_UARTI5UART2
#define CFGREG_10CMSDK_UARTI5UART2
namespace CMSDK_UART {

// UART2: CMSDK APB UART
// A copy of UART0.
inline constexpr cfgreg::At<::CMSDK_UART::UART0_Type::Peripheral, 0x40006000> UART2{};
// Calls visit(path, register) for each register of UART2, in the file's order.
template <typename Visit_>
void forEachRegister(decltype(UART2) instance_, Visit_&& visit_) {
  cfgreg::Path<15> path_{"UART2"};
  instance_->forEachRegister_(visit_, path_);
}

}  // namespace CMSDK_UART
#endif

#ifndef CFGREG_10CMSDK_UARTD
#define CFGREG_10CMSDK_UARTD
namespace CMSDK_UART {

// Calls visit(path, register) for every register of the device, in the
// file's order, with the path that regview uses and the register as a
// cfgreg::RegisterRef.
template <typename Visit_>
void forEachRegister(Visit_&& visit_) {
  forEachRegister(UART0, visit_);
  forEachRegister(UART1, visit_);
  forEachRegister(UART2, visit_);
}

}  // namespace CMSDK_UART
#endif
