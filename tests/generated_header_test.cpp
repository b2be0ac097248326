// The C++ headers that regview --emit-cpp generates from the SVD test files
// (built by tests/CMakeLists.txt): every layout passed the library's checks
// when this file compiled, and each register reads, for random words, as
// the loader reads the same file; addresses, sizes, access and reset values
// agree; and the headers' names, types of values, peripheral types and
// arrays behave as a driver needs them to.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include "alternates.hpp"
#include "board.hpp"
#include "clashes.hpp"
#include "config.hpp"
#include "derived.hpp"
#include "dim.hpp"
#include "edges.hpp"
#include "escapes.hpp"
#include "flaws.hpp"
#include "forms.hpp"
#include "globals.hpp"
#include "inheritance.hpp"
#include "names.hpp"
#include "register/register.hpp"
#include "regmap/emit_cpp.hpp"
#include "regmap/load.hpp"

namespace {

cfgreg::Access accessIn(regmap::Access access) {
  switch (access) {
    case regmap::Access::ReadOnly: return cfgreg::Access::ReadOnly;
    case regmap::Access::WriteOnly:
    case regmap::Access::WriteOnce: return cfgreg::Access::WriteOnly;
    default: return cfgreg::Access::ReadWrite;
  }
}

// Checks every register that `forEach` visits against the loader's device
// for `file`: they are its registers, in the same order (two may share a
// path in a flawed file), each with its path.
template <typename ForEach>
void agreeWithTheLoader(const char* file, ForEach forEach) {
  SCOPED_TRACE(file);
  const regmap::Loaded loaded = regmap::loadSvdFile(std::string(SVD_DIR) + "/" + file);
  ASSERT_TRUE(loaded) << loaded.error().message;
  const regmap::Device& device = loaded.device();
  std::size_t visited = 0;
  forEach([&](std::string_view path, auto at) {
    using Reg = typename decltype(at)::Register;
    using Storage = typename Reg::Storage;
    SCOPED_TRACE(std::string(path));
    ASSERT_LT(visited, device.registers().size());
    const regmap::Register* reg = &device.registers()[visited++];
    EXPECT_EQ(path, reg->path);
    EXPECT_EQ(at.address(), reg->address);
    EXPECT_EQ(Reg::storageBits, reg->size);
    EXPECT_EQ(Reg::access, accessIn(reg->access));
    EXPECT_EQ(Reg::Layout::resetValue, reg->resetValue);
    EXPECT_EQ(Reg::reset().word(), reg->resetValue);
    // Each row is the field of the file at its bits, and reads as it does.
    for (const auto& row : Reg::rows) {
      const regmap::Field* field = nullptr;
      for (const regmap::Field& f : reg->fields) {
        if (f.lsb == row.lsb && f.width == row.width) field = &f;
      }
      if (reg->fields.empty()) {
        EXPECT_EQ(row.width, reg->size) << "a register without fields is one field";
        continue;
      }
      const std::string_view name = cfgreg::textOf(row.name);
      ASSERT_NE(field, nullptr) << name;
      EXPECT_TRUE(name.starts_with(regmap::identifierOf(field->name))) << name;
      EXPECT_EQ(row.onWrite, field->modifiedWriteValues) << name;
      std::uint64_t state = 0x9E3779B97F4A7C15;
      for (int i = 0; i < 200; ++i) {
        state = state * 6364136223846793005U + 1442695040888963407U;
        const auto word = static_cast<Storage>(state >> 7);
        EXPECT_EQ(Reg{word}.get(row.field), field->extract(word)) << name;
      }
    }
  });
  EXPECT_EQ(visited, device.registers().size());
}

TEST(GeneratedHeaders, ReadAsTheLoaderReadsTheSameFile) {
  agreeWithTheLoader("alternates.svd", [](auto visit) { ALTERNATES::forEachRegister(visit); });
  agreeWithTheLoader("board.svd", [](auto visit) { BOARD::forEachRegister(visit); });
  agreeWithTheLoader("clashes.svd", [](auto visit) { cfgreg_::forEachRegister(visit); });
  agreeWithTheLoader("config.svd", [](auto visit) { CONFIG::forEachRegister(visit); });
  agreeWithTheLoader("derived.svd", [](auto visit) { DERIVED::forEachRegister(visit); });
  agreeWithTheLoader("dim.svd", [](auto visit) { DIMS::forEachRegister(visit); });
  agreeWithTheLoader("edges.svd", [](auto visit) { EDGES::forEachRegister(visit); });
  agreeWithTheLoader("escapes.svd", [](auto visit) { ESCAPES::forEachRegister(visit); });
  agreeWithTheLoader("flaws.svd", [](auto visit) { FLAWS::forEachRegister(visit); });
  agreeWithTheLoader("forms.svd", [](auto visit) { FORMS::forEachRegister(visit); });
  agreeWithTheLoader("globals.svd", [](auto visit) { exit_::forEachRegister(visit); });
  agreeWithTheLoader("inheritance.svd", [](auto visit) { INHERIT::forEachRegister(visit); });
  agreeWithTheLoader("names.svd", [](auto visit) { NAMES_1::forEachRegister(visit); });
}

// The configuration register, from its SVD file, is a complete layout that
// decodes as the declared one.
TEST(GeneratedHeaders, TheConfigurationRegisterIsItsDeclaration) {
  using Generated = CONFIG::CFG_Type::Config::Register;
  static_assert(Generated::Layout::coverage == cfgreg::Coverage::Complete);
  static_assert(Generated::fieldCount == 15);
  static_assert(Generated{0xFFFF1234}.get(CONFIG::CFG_Type::Config::Field::ClockDivider) == 7);
  static_assert(Generated::bitRange(CONFIG::CFG_Type::Config::Field::Reserved).mask() == 0xFFFF);
}

// Names and values as the header spells them.
TEST(GeneratedHeaders, NamesBecomeIdentifiers) {
  namespace reg = NAMES_1::class_Type::delete_;  // "class" and "delete" are keywords
  static_assert(reg::Register::name(reg::Field::_8BIT) == "_8BIT");  // a leading digit
  static_assert(reg::Register::name(reg::Field::A_B) == "A_B");      // "A-B"
  static_assert(reg::Register::name(reg::Field::A_B_2) == "A_B_2");  // "A_B", the same again
  static_assert(reg::at::NULL_ == reg::at{0} && reg::at::_2x == reg::at{2} &&
                reg::at::high == reg::at{2});
  static_assert(reg::Register{}.with<reg::Field::at, reg::at::_2x>().word() == 0x2000);
  static_assert(decltype(NAMES_1::class_->INT32_MAX_())::Register::registerName == "INT32_MAX");
  // A field's values, at any width: the register's storage.
  static_assert(std::is_same_v<std::underlying_type_t<reg::at>, std::uint32_t>);
  static_assert(std::is_same_v<std::underlying_type_t<BOARD::ADC_Type::CFG::RES>, std::uint16_t>);
  // A device and peripherals named like the C library's globals and
  // macros, and a file that includes its headers too.
  static_assert(decltype(exit_::FILE)::base == 0x1000 && decltype(exit_::stdin_)::base == 0x3000);
  static_assert(exit_::main_Type::errno_::Layout::name == "errno");
  static_assert(std::is_same_v<std::FILE, FILE> && EOF < 0);
  // A name with a quote, a backslash and DEL (escapes.svd) keeps them all.
  static_assert(ESCAPES::P_Type::Q_R::Layout::name == "Q\"R");
  static_assert(ESCAPES::P_Type::Q_R::Register::name(ESCAPES::P_Type::Q_R::Field::A_B) == "A_B");
  // Fields that no layout may have are left out: OVER shares LOW's bits.
  static_assert(FLAWS::P_Type::R::Register::fieldCount == 2);
  // Access comes from the file; a register of a group keeps its path's name.
  static_assert(ALTERNATES::TIM_Type::CLEAR::Register::access == cfgreg::Access::WriteOnly);
  static_assert(ALTERNATES::TIM_Type::CCMR_Input::Layout::name == "CCMR_Input");
}

// Names that meet the header's own, each reachable by the rule: the
// namespaces it names unqualified and the macros of its headers get a "_"
// after them, and forEachRegister's template parameter is a taken name.
TEST(GeneratedHeaders, NamesOfTheHeadersOwnAreTaken) {
  namespace reg = cfgreg_::Register_Type::cfgreg_;  // device "cfgreg", register "cfgreg"
  static_assert(reg::Register::name(reg::Field::std_) == "std_");
  static_assert(reg::Register{}.with<reg::Field::std_, reg::std_::LITTLE_ENDIAN_>().word() == 0 &&
                reg::Register{}.with<reg::Field::std_, reg::std_::BIG_ENDIAN_>().word() == 1 &&
                reg::Register{}.with<reg::Field::std_, reg::std_::RAND_MAX_>().word() == 2 &&
                reg::Register{}.with<reg::Field::std_, reg::std_::INT8_WIDTH_>().word() == 3);
  static_assert(reg::Register{0x4}.get<reg::Field::MODE>() == reg::MODE::unix_ &&
                reg::Register{}.get<reg::Field::MODE>() == reg::MODE::EXIT_SUCCESS_);
  // The peripheral "Visit", of the type of "Register", which it
  // copies; "visit" is not the template parameter; "delete-" clashes.
  static_assert(
      std::is_same_v<decltype(cfgreg_::Visit)::Peripheral, cfgreg_::Register_Type::Peripheral>);
  static_assert(std::is_same_v<decltype(cfgreg_::visit->delete_2())::Register,
                               cfgreg_::visit_Type::delete_2::Register>);
  static_assert(cfgreg_::visit_Type::delete_2::Layout::name == "delete-");
  // Types of values named as the layout's members get a number.
  namespace layout = cfgreg_::visit_Type::LAYOUT;
  static_assert(layout::Register{}
                    .with<layout::Field::Storage>(layout::Storage_2::Set)
                    .with<layout::Field::rows, layout::rows_2::Two>()
                    .word() == 0x5);
  static_assert(layout::Register{0x4}.get<layout::Field::rows>() == layout::rows_2::Two);
}

TEST(GeneratedHeaders, IdentifiersFollowTheRule) {
  struct Case {
    std::string_view name;
    std::string_view identifier;
    std::string_view device;  // the same name as a device's namespace
  };
  for (const auto& [name, identifier, device] : {
           Case{"MODER", "MODER", "MODER"},
           Case{"8BIT", "_8BIT", "_8BIT"},
           Case{"A-B.c", "A_B_c", "A_B_c"},
           Case{"__x__y__", "x_y", "x_y_"},
           Case{"CH[%s]", "CH_s", "CH_s"},
           Case{"delete", "delete_", "delete_"},
           Case{"NULL", "NULL_", "NULL_"},
           Case{"EOF", "EOF_", "EOF_"},
           Case{"UINT_LEAST8_MAX", "UINT_LEAST8_MAX_", "UINT_LEAST8_MAX_"},
           Case{"INT8_WIDTH", "INT8_WIDTH_", "INT8_WIDTH_"},
           Case{"UINT32_C", "UINT32_C_", "UINT32_C_"},  // function-like: UINT32_C() would expand
           Case{"INTMAX_C", "INTMAX_C_", "INTMAX_C_"},
           Case{"INT32_CTRL", "INT32_CTRL", "INT32_CTRL"},
           Case{"LITTLE_ENDIAN", "LITTLE_ENDIAN_", "LITTLE_ENDIAN_"},
           Case{"unix", "unix_", "unix_"},
           Case{"std", "std_", "std_"},
           Case{"cfgreg", "cfgreg_", "cfgreg_"},
           Case{"---", "unnamed", "unnamed_"},
           // Globals of the C library and POSIX, which a device's namespace
           // would meet: every name without an upper-case letter, and FILE.
           Case{"exit", "exit", "exit_"},
           Case{"main", "main", "main_"},
           Case{"size_t", "size_t", "size_t_"},
           Case{"uint32_t", "uint32_t", "uint32_t_"},
           Case{"nrf52840", "nrf52840", "nrf52840_"},
           Case{"FILE", "FILE", "FILE_"},
           Case{"STM32F407", "STM32F407", "STM32F407"},
       }) {
    EXPECT_EQ(regmap::identifierOf(name), identifier) << name;
    EXPECT_EQ(regmap::deviceNamespaceOf(name), device) << name;
  }
}

// A field with enumerated values has a type of them: get<Field>() reads
// the field as something that compares with them and with numbers, and
// converts to them and to the number; a write takes those values or
// numbers.
TEST(GeneratedHeaders, FieldsHaveTypesOfValues) {
  namespace ctrl = BOARD::UART0_Type::CTRL;
  using ctrl::Field;
  constexpr auto reg = ctrl::Register{}.with<Field::PARITY>(ctrl::PARITY::Odd);
  static_assert(std::is_same_v<decltype(reg.get<Field::PARITY>().value()), ctrl::PARITY>);
  static_assert(reg.get<Field::PARITY>() == ctrl::PARITY::Odd);
  static_assert(reg.get<Field::PARITY>() != ctrl::PARITY::Even);
  static_assert(reg.get<Field::PARITY>() == 3U && reg.get<Field::PARITY>() != 2);  // numbers
  static_assert(reg.get<Field::PARITY>() != 7 && reg.get<Field::PARITY>() != -1);  // and past it
  static_assert(reg.get<Field::PARITY>().number() == 3 && reg.word() == 0x18);     // the number
  constexpr ctrl::PARITY value = reg.get<Field::PARITY>();
  static_assert(value == ctrl::PARITY::Odd);
  // A field without values reads as a number of the register's storage.
  static_assert(std::is_same_v<decltype(reg.get<Field::EN>().value()), std::uint32_t>);
  static_assert(reg.get<Field::EN>() == 0 && reg.get<Field::EN>() != 1);
  // Numbers, at run time and as constants, and the constant form of a value.
  static_assert(ctrl::Register{}.with<Field::STOP, ctrl::STOP::Two>().word() == 0x20);
  static_assert(ctrl::Register{}.with<Field::PARITY, 2>().word() == 0x10);
  static_assert(ctrl::Register{}.with<Field::PARITY>(2U).word() == 0x10);
  // A run-time number too wide is masked, as the library's run-time writes are.
  static_assert(ctrl::Register{}.with<Field::PARITY>(7U).word() == 0x18);
  // A switch takes the field's values.
  switch (reg.get<Field::PARITY>()) {
    case ctrl::PARITY::Odd: break;
    default: ADD_FAILURE() << "PARITY reads as another value";
  }
}

// Fields at the top bit of registers of 8, 16 and 64 bits, and a field's
// values that need all 64 bits.
TEST(GeneratedHeaders, FieldsReachTheTopBit) {
  namespace p = EDGES::P_Type;
  static_assert(p::B8::Register::reset().get<p::B8::Field::TOP>() == 1);
  static_assert(p::H16::Register{}.with<p::H16::Field::TOP, 1>().word() == 0x8000);
  static_assert(p::T64::Register{}.with<p::T64::Field::TOP, 1>().word() == 0x8000000000000000);
  namespace w64 = p::W64;
  static_assert(w64::Register::reset().get<w64::Field::ALL>() == w64::ALL::Max);
  static_assert(w64::Register::reset().get<w64::Field::ALL>().number() == ~std::uint64_t{0});
  static_assert(w64::Register{}.with<w64::Field::ALL, w64::ALL::Top>().word() ==
                0x8000000000000000);
}

// Peripherals of one layout share one type, a derived one and any other
// with the same registers at the same offsets; an instance is that type at
// its base address.
TEST(GeneratedHeaders, PeripheralsOfOneLayoutShareOneType) {
  static_assert(std::is_same_v<decltype(BOARD::UART1)::Peripheral, BOARD::UART0_Type::Peripheral>);
  static_assert(decltype(BOARD::UART1)::base == 0x40003000);
  // derived.svd: TIMER1 copies TIMER0 but has a LOAD of its own, so their
  // types differ and share the registers they have in common.
  static_assert(!std::is_same_v<decltype(DERIVED::TIMER0)::Peripheral,
                                decltype(DERIVED::TIMER1)::Peripheral>);
  static_assert(
      std::is_same_v<DERIVED::TIMER0_Type::CTRL::Register, DERIVED::TIMER1_Type::CTRL::Register>);
  static_assert(
      !std::is_same_v<DERIVED::TIMER0_Type::LOAD::Register, DERIVED::TIMER1_Type::LOAD::Register>);
  // UART0 and UART1 of a list, and UART9 derived from one of them.
  static_assert(
      std::is_same_v<decltype(DERIVED::UART9)::Peripheral, decltype(DERIVED::UART0)::Peripheral>);
  // An instance converts to its type with its base address.
  constexpr BOARD::UART0_Type::Peripheral uart = BOARD::UART1;
  static_assert(uart.base == 0x40003000);
  EXPECT_EQ(BOARD::UART1->DATA().address(), 0x4000300CU);
  EXPECT_EQ(uart.DATA().address(), 0x4000300CU);
}

// Arrays of registers and of clusters: by an index at run time, by a
// constant one, and by the names of their elements.
TEST(GeneratedHeaders, ArraysAreIndexedAtRunTime) {
  const BOARD::GPIO_Type::Peripheral gpio = BOARD::GPIO;
  for (std::size_t pin = 0; pin < 32; ++pin) {
    EXPECT_EQ(gpio.PIN_CNF(pin).address(), 0x50000700U + 4 * pin) << pin;
  }
  EXPECT_EQ(gpio.PIN_CNF<31>().address(), 0x5000077CU);
  EXPECT_EQ(gpio.PIN_CNF_13().address(), 0x50000734U);
  static_assert(
      std::is_same_v<decltype(gpio.PIN_CNF(0))::Register, BOARD::GPIO_Type::PIN_CNF::Register>);
  static_assert(BOARD::GPIO_Type::PIN_CNF::Register::reset().word() == 2);
  // Clusters: an element of an array of channels, and arrays within one.
  for (std::size_t ch = 0; ch < 4; ++ch) {
    EXPECT_EQ(BOARD::DMA->CH(ch).COUNT().address(), 0x4003010CU + 0x20 * ch) << ch;
  }
  EXPECT_EQ(BOARD::DMA->CH<2>().SRC().address(), 0x40030144U);
  EXPECT_EQ(DIMS::DMA->CH(3).SUB(2).WORD(1).address(),
            0x40020000U + 0x1000 + 3 * 0x100 + 0x40 + 2 * 0x20 + 0x8 + 4);
  EXPECT_EQ(DIMS::DMA->CH_1().SUB_0().WORD_1().address(), 0x4002114CU);
  // Elements further apart than their size, and at a stride no multiple of it.
  for (std::size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(EDGES::P->SPACED(n).address(), 0x40000020U + 8 * n) << n;
    EXPECT_EQ(EDGES::P->ODD(n).address(), 0x40000040U + 6 * n) << n;
  }
}

#ifndef NDEBUG
// Without NDEBUG, an index known only at run time and past the end stops
// the program (NDEBUG makes it unchecked, as a C array).
TEST(GeneratedHeadersDeathTest, AnIndexPastTheEndTraps) {
  const BOARD::GPIO_Type::Peripheral gpio{0};
  volatile std::size_t pin = 32;
  EXPECT_DEATH((void)gpio.PIN_CNF(pin).address(), "");
}
#endif

// The registers of one peripheral type in ordinary memory, laid out as in
// the device: what a driver written once sees of each instance.
struct Uart {
  std::array<std::uint32_t, 4> words{};
  [[nodiscard]] BOARD::UART0_Type::Peripheral at() {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): memory as a device's
    return BOARD::UART0_Type::Peripheral{reinterpret_cast<std::uintptr_t>(words.data())};
  }
};

namespace uart = BOARD::UART0_Type;

// A UART driver, written once for every UART of the board.
void enable(uart::Peripheral port, std::uint32_t divider, uart::CTRL::PARITY parity) {
  port.BAUD().write(uart::BAUD::Register::reset().with<uart::BAUD::Field::DIV>(divider));
  port.CTRL().modify([parity](uart::CTRL::Register r) {
    using F = uart::CTRL::Field;
    return r.with<F::EN, 1>().with<F::TXEN, 1>().with<F::PARITY>(parity);
  });
}
bool send(uart::Peripheral port, char byte) {
  if (port.STATUS().read().get<uart::STATUS::Field::TXFULL>() == uart::STATUS::TXFULL::Full) {
    return false;
  }
  port.DATA().write(
      uart::DATA::Register{}.with<uart::DATA::Field::DATA>(static_cast<unsigned char>(byte)));
  return true;
}

TEST(GeneratedHeaders, ADriverWrittenOnceServesEveryInstance) {
  Uart first;
  Uart second;
  first.words[0] = 0x80;  // CTRL: a bit of no field, which the modify keeps
  second.words[2] = 1;    // STATUS: the second's buffer is full
  enable(first.at(), 115, uart::CTRL::PARITY::Even);
  enable(second.at(), 217, uart::CTRL::PARITY::Odd);
  EXPECT_TRUE(send(first.at(), 'A'));
  EXPECT_FALSE(send(second.at(), 'B'));
  EXPECT_EQ(first.words, (std::array<std::uint32_t, 4>{0x80 | 0x13, 115, 0, 'A'}));
  EXPECT_EQ(second.words, (std::array<std::uint32_t, 4>{0x1B, 217, 1, 0}));
}

}  // namespace
