// ConfigRegister: the 32-bit configuration register, read and written as the
// whole word, as four bytes (byte1 to byte4, least significant first) or as
// fifteen named bit fields. The enum and the table below are the register
// map; everything else comes from them (see register/register.hpp).
//
//   cfgreg::ConfigRegister reg{0xFFFFFFFF};
//   reg.set(cfgreg::bytes::byte1, 0x11);         // word is now 0xFFFFFF11
//   reg.set(cfgreg::config::Reserved, 0x1234);   // word is now 0xFFFF1234
//   reg.get(cfgreg::config::ClockDivider);       // 7
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "register/register.hpp"

namespace cfgreg {

// The fields, in layout order from bit 0 upward.
enum class config : std::uint8_t {
  Reserved,
  Enable,
  InterruptEnable,
  ModeSelect,
  ClockSource,
  ClockDivider,
  Reset,
  DataDirection,
  PullUpEnable,
  PowerDown,
  DiagnosticEnable,
  FilterEnable,
  OutputDrive,
  InputInvert,
  ReservedBit,
};

// The register map. The breakdown report shows each field on its report line
// (1 to 4), in its radix.
struct ConfigLayout {
  using Storage = std::uint32_t;
  using Field = config;
  static constexpr std::string_view name = "Config";
  static constexpr Coverage coverage = Coverage::Complete;
  // clang-format off
  static constexpr auto rows = std::to_array<FieldRow<config>>({
      // field                    name               lsb width line radix
      {config::Reserved,          "Reserved",          0, 16,  1, Radix::Hex},
      {config::Enable,            "Enable",           16,  1,  2, Radix::Decimal},
      {config::InterruptEnable,   "InterruptEnable",  17,  1,  2, Radix::Decimal},
      {config::ModeSelect,        "ModeSelect",       18,  1,  2, Radix::Decimal},
      {config::ClockSource,       "ClockSource",      19,  1,  2, Radix::Decimal},
      {config::ClockDivider,      "ClockDivider",     20,  3,  2, Radix::Decimal},
      {config::Reset,             "Reset",            23,  1,  3, Radix::Decimal},
      {config::DataDirection,     "DataDirection",    24,  1,  3, Radix::Decimal},
      {config::PullUpEnable,      "PullUpEnable",     25,  1,  3, Radix::Decimal},
      {config::PowerDown,         "PowerDown",        26,  1,  3, Radix::Decimal},
      {config::DiagnosticEnable,  "DiagnosticEnable", 27,  1,  3, Radix::Decimal},
      {config::FilterEnable,      "FilterEnable",     28,  1,  4, Radix::Decimal},
      {config::OutputDrive,       "OutputDrive",      29,  1,  4, Radix::Decimal},
      {config::InputInvert,       "InputInvert",      30,  1,  4, Radix::Decimal},
      {config::ReservedBit,       "ReservedBit",      31,  1,  4, Radix::Decimal},
  });
  // clang-format on
};

using ConfigRegister = Register<ConfigLayout>;

static_assert(sizeof(ConfigRegister) == 4, "the register is one 32-bit word and nothing else");
static_assert(std::is_trivially_copyable_v<ConfigRegister>, "copying is a plain copy of 32 bits");
static_assert(std::is_standard_layout_v<ConfigRegister>);

// The names of the library's first release, kept for its users: a row as
// it was then, the table in that form, and free functions over the fields.
struct FieldSpec {
  config field;
  std::string_view name;
  BitRange<std::uint32_t> bits;
};
namespace first_release {

inline constexpr std::size_t fieldCount = ConfigLayout::rows.size();

constexpr std::array<FieldSpec, fieldCount> table() noexcept {
  std::array<FieldSpec, fieldCount> entries{};
  for (std::size_t i = 0; i < fieldCount; ++i) {
    const FieldRow<config>& row = ConfigLayout::rows[i];
    entries[i] = {row.field, row.name, {row.lsb, row.width}};
  }
  return entries;
}

}  // namespace first_release

inline constexpr std::array<FieldSpec, first_release::fieldCount> configLayout =
    first_release::table();
inline constexpr unsigned registerBits = ConfigRegister::storageBits;

[[nodiscard]] constexpr bool inLayout(config field) noexcept {
  return ConfigRegister::contains(field);
}
[[nodiscard]] constexpr bool inLayout(bytes byte) noexcept {
  return ConfigRegister::contains(byte);
}
// A value outside the enumeration (only reachable through a cast) gets an
// empty range and an empty name.
[[nodiscard]] constexpr FieldSpec fieldSpec(config field) noexcept {
  return {field, ConfigRegister::name(field), ConfigRegister::bitRange(field)};
}
[[nodiscard]] constexpr BitRange<std::uint32_t> bitRange(config field) noexcept {
  return ConfigRegister::bitRange(field);
}
[[nodiscard]] constexpr BitRange<std::uint32_t> bitRange(bytes byte) noexcept {
  return ConfigRegister::bitRange(byte);
}
[[nodiscard]] constexpr std::string_view fieldName(config field) noexcept {
  return ConfigRegister::name(field);
}

}  // namespace cfgreg
