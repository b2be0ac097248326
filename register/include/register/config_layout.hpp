// Bit layout of the configuration register: the one table that every mask,
// read and write of ConfigRegister is derived from.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cfgreg {

inline constexpr unsigned registerBits = 32;

// A run of bits of the register word: its lowest bit and its width.
struct BitRange {
  unsigned lsb;
  unsigned width;

  // The low `width` bits set; never shifts by the full 32 bits.
  [[nodiscard]] constexpr std::uint32_t valueMask() const noexcept {
    return width >= registerBits ? ~std::uint32_t{0} : (std::uint32_t{1} << width) - 1U;
  }
  // The range's bits in place within the word.
  [[nodiscard]] constexpr std::uint32_t mask() const noexcept { return valueMask() << lsb; }
  // The largest value the range can hold.
  [[nodiscard]] constexpr std::uint32_t maxValue() const noexcept { return valueMask(); }

  friend constexpr bool operator==(BitRange, BitRange) = default;
};

// The bytes view: byte n holds bits 8(n-1) to 8n-1 of the word, on any host.
enum class bytes : std::uint8_t { byte1 = 1, byte2, byte3, byte4 };

// The config view: the fifteen fields, in layout order from bit 0 upward.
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

struct FieldSpec {
  config field;
  std::string_view name;  // as the breakdown report prints it
  BitRange bits;
};

// The layout table.
inline constexpr std::array<FieldSpec, 15> configLayout{{
    {config::Reserved, "Reserved", {0, 16}},
    {config::Enable, "Enable", {16, 1}},
    {config::InterruptEnable, "InterruptEnable", {17, 1}},
    {config::ModeSelect, "ModeSelect", {18, 1}},
    {config::ClockSource, "ClockSource", {19, 1}},
    {config::ClockDivider, "ClockDivider", {20, 3}},
    {config::Reset, "Reset", {23, 1}},
    {config::DataDirection, "DataDirection", {24, 1}},
    {config::PullUpEnable, "PullUpEnable", {25, 1}},
    {config::PowerDown, "PowerDown", {26, 1}},
    {config::DiagnosticEnable, "DiagnosticEnable", {27, 1}},
    {config::FilterEnable, "FilterEnable", {28, 1}},
    {config::OutputDrive, "OutputDrive", {29, 1}},
    {config::InputInvert, "InputInvert", {30, 1}},
    {config::ReservedBit, "ReservedBit", {31, 1}},
}};

// True when `field` names a row of the layout table.
[[nodiscard]] constexpr bool inLayout(config field) noexcept {
  return static_cast<std::size_t>(field) < configLayout.size();
}

// The layout row of `field`. A value outside the enumeration (only reachable
// through a cast) maps to an empty range, which reads 0 and writes nothing.
[[nodiscard]] constexpr FieldSpec fieldSpec(config field) noexcept {
  return inLayout(field) ? configLayout[static_cast<std::size_t>(field)]
                         : FieldSpec{field, {}, {0, 0}};
}

[[nodiscard]] constexpr BitRange bitRange(config field) noexcept { return fieldSpec(field).bits; }
[[nodiscard]] constexpr std::string_view fieldName(config field) noexcept {
  return fieldSpec(field).name;
}

// True when `byte` is one of byte1 to byte4.
[[nodiscard]] constexpr bool inLayout(bytes byte) noexcept {
  return byte >= bytes::byte1 && byte <= bytes::byte4;
}

// Byte n as a range; a value outside byte1..byte4 maps to an empty range.
[[nodiscard]] constexpr BitRange bitRange(bytes byte) noexcept {
  return inLayout(byte) ? BitRange{8 * (static_cast<unsigned>(byte) - 1), 8} : BitRange{0, 0};
}

namespace detail {

constexpr bool rowsFollowEnum() noexcept {
  for (std::size_t i = 0; i < configLayout.size(); ++i) {
    if (static_cast<std::size_t>(configLayout[i].field) != i || configLayout[i].name.empty()) {
      return false;
    }
  }
  return true;
}

constexpr bool fieldsWithinWord() noexcept {
  return std::ranges::all_of(configLayout, [](const FieldSpec& row) {
    return row.bits.width != 0 && row.bits.lsb + row.bits.width <= registerBits;
  });
}

constexpr bool fieldsDisjoint() noexcept {
  std::uint32_t seen = 0;
  for (const FieldSpec& row : configLayout) {
    if ((seen & row.bits.mask()) != 0) return false;
    seen |= row.bits.mask();
  }
  return true;
}

constexpr bool fieldsCoverWord() noexcept {
  std::uint32_t seen = 0;
  for (const FieldSpec& row : configLayout) seen |= row.bits.mask();
  return seen == ~std::uint32_t{0};
}

}  // namespace detail

static_assert(detail::rowsFollowEnum(), "layout rows must be named and in enum order");
static_assert(detail::fieldsWithinWord(), "every field must be non-empty and lie within 32 bits");
static_assert(detail::fieldsDisjoint(), "no two fields may share a bit");
static_assert(detail::fieldsCoverWord(), "the fields must cover all 32 bits");

}  // namespace cfgreg
