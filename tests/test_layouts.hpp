// Registers of several shapes for the tests that hold for every layout, each
// with its register map typed in as literal masks: the oracle the library's
// table is checked against.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "register/config_register.hpp"
#include "register/register.hpp"

namespace test_layouts {

using cfgreg::Coverage;
using cfgreg::FieldRow;
using cfgreg::Radix;

// 64 bits with gaps: a field across bits 31 and 32, one in the top byte, and
// a decimal field too wide for a single digit.
enum class Wide : std::uint8_t { Low, Across, Flag, Count, Top };
struct WideLayout {
  using Storage = std::uint64_t;
  using Field = Wide;
  static constexpr Coverage coverage = Coverage::Partial;
  static constexpr auto rows = std::to_array<FieldRow<Wide>>({
      {Wide::Low, "Low", 0, 12, 1, Radix::Hex},
      {Wide::Across, "Across", 28, 8, 1, Radix::Hex},
      {Wide::Flag, "Flag", 40, 1, 2},
      {Wide::Count, "Count", 41, 10, 2},
      {Wide::Top, "Top", 56, 8, 2},
  });
};

// 64 bits, one field as wide as the storage.
enum class Whole : std::uint8_t { Value };
struct WholeLayout {
  using Storage = std::uint64_t;
  using Field = Whole;
  static constexpr Coverage coverage = Coverage::Complete;
  static constexpr auto rows = std::to_array<FieldRow<Whole>>({{Whole::Value, "Value", 0, 64}});
};

// 16 bits, bits 3 and 8 to 14 unused.
enum class Small : std::uint8_t { Mode, Level, Ready };
struct SmallLayout {
  using Storage = std::uint16_t;
  using Field = Small;
  static constexpr Coverage coverage = Coverage::Partial;
  static constexpr auto rows = std::to_array<FieldRow<Small>>({
      {Small::Mode, "Mode", 0, 3},
      {Small::Level, "Level", 4, 4, 1, Radix::Hex},
      {Small::Ready, "Ready", 15, 1, 2},
  });
};

// 8 bits, bits 2 to 5 unused.
enum class Tiny : std::uint8_t { Speed, On };
struct TinyLayout {
  using Storage = std::uint8_t;
  using Field = Tiny;
  static constexpr Coverage coverage = Coverage::Partial;
  static constexpr auto rows = std::to_array<FieldRow<Tiny>>({
      {Tiny::Speed, "Speed", 0, 2},
      {Tiny::On, "On", 6, 2},
  });
};

// 32 bits: a hex field whose width is no multiple of 4, and a decimal field
// of two digits before a one-digit one, so the report's size varies.
enum class Odd : std::uint8_t { Code, Level, Flag };
struct OddLayout {
  using Storage = std::uint32_t;
  using Field = Odd;
  static constexpr Coverage coverage = Coverage::Partial;
  static constexpr auto rows = std::to_array<FieldRow<Odd>>({
      {Odd::Code, "Code", 0, 5, 1, Radix::Hex},
      {Odd::Level, "Level", 8, 4, 1},
      {Odd::Flag, "Flag", 12, 1, 2},
  });
};

template <typename Storage>
struct MapEntry {
  std::string_view name;
  Storage mask;
  bool hex = false;  // the report shows it in hexadecimal
};

// Each register with its map, one entry per field in enum order.
struct Config {
  using Reg = cfgreg::ConfigRegister;
  static constexpr auto map = std::to_array<MapEntry<std::uint32_t>>({
      {"Reserved", 0x0000FFFF, true},
      {"Enable", 0x00010000},
      {"InterruptEnable", 0x00020000},
      {"ModeSelect", 0x00040000},
      {"ClockSource", 0x00080000},
      {"ClockDivider", 0x00700000},
      {"Reset", 0x00800000},
      {"DataDirection", 0x01000000},
      {"PullUpEnable", 0x02000000},
      {"PowerDown", 0x04000000},
      {"DiagnosticEnable", 0x08000000},
      {"FilterEnable", 0x10000000},
      {"OutputDrive", 0x20000000},
      {"InputInvert", 0x40000000},
      {"ReservedBit", 0x80000000},
  });
};
struct Wide64 {
  using Reg = cfgreg::Register<WideLayout>;
  static constexpr auto map = std::to_array<MapEntry<std::uint64_t>>({
      {"Low", 0x0000000000000FFF, true},
      {"Across", 0x0000000FF0000000, true},
      {"Flag", 0x0000010000000000},
      {"Count", 0x0007FE0000000000},
      {"Top", 0xFF00000000000000},
  });
};
struct Whole64 {
  using Reg = cfgreg::Register<WholeLayout>;
  static constexpr auto map =
      std::to_array<MapEntry<std::uint64_t>>({{"Value", 0xFFFFFFFFFFFFFFFF}});
};
struct Small16 {
  using Reg = cfgreg::Register<SmallLayout>;
  static constexpr auto map = std::to_array<MapEntry<std::uint16_t>>({
      {"Mode", 0x0007},
      {"Level", 0x00F0, true},
      {"Ready", 0x8000},
  });
};
struct Tiny8 {
  using Reg = cfgreg::Register<TinyLayout>;
  static constexpr auto map = std::to_array<MapEntry<std::uint8_t>>({
      {"Speed", 0x03},
      {"On", 0xC0},
  });
};
struct Odd32 {
  using Reg = cfgreg::Register<OddLayout>;
  static constexpr auto map = std::to_array<MapEntry<std::uint32_t>>({
      {"Code", 0x0000001F, true},
      {"Level", 0x00000F00},
      {"Flag", 0x00001000},
  });
};

}  // namespace test_layouts
