// Register<Layout>: a hardware register value of 8, 16, 32 or 64 bits, read
// and written as the whole word, as its bytes, or as named bit fields. The
// layout is one table; masks, reads, writes and the compile-time checks are
// all derived from it. A register is declared as an enum and a layout:
//
//   enum class Status : std::uint8_t { Ready, Error, Count };
//
//   struct StatusLayout {
//     using Storage = std::uint16_t;
//     using Field = Status;
//     static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
//     static constexpr auto rows = std::to_array<cfgreg::FieldRow<Status>>({
//         {Status::Ready, "Ready", 0, 1},
//         {Status::Error, "Error", 1, 1},
//         {Status::Count, "Count", 8, 4},
//     });
//   };
//   using StatusRegister = cfgreg::Register<StatusLayout>;
//
//   constexpr auto preset = StatusRegister{}.with(Status::Ready, 1).with(Status::Count, 9);
//   static_assert(preset.word() == 0x0901);
//
// Every view is shift-and-mask arithmetic on one unsigned integer: no unions,
// no compiler bit-fields, so the results are the same with any compiler and
// on any byte order, and byte1 is always the least significant byte.
//
// The type itself is register/register_core.hpp; this header adds names as
// std::string_view (FieldRow<Field>) and Register::fieldByName().
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "register/register_core.hpp"

namespace cfgreg {

// A row of a layout written by hand names its field with a std::string_view.
template <typename Field, typename TextType = std::string_view>
struct FieldRow;

// A name of a layout, a cfgreg::Name or a std::string_view, as a
// std::string_view.
template <typename Text>
[[nodiscard]] constexpr std::string_view textOf(const Text& text) noexcept {
  if constexpr (requires {
                  text.data();
                  text.size();
                }) {
    return {text.data(), text.size()};
  } else {
    return std::string_view{text};
  }
}

namespace names {

template <typename Reg, typename Text>
constexpr auto fieldByName(const Text& name) noexcept {
  const std::string_view wanted = textOf(name);
  for (const auto& row : Reg::rows) {
    if (textOf(row.name) == wanted) return std::optional<typename Reg::Field>{row.field};
  }
  return std::optional<typename Reg::Field>{};
}

}  // namespace names

}  // namespace cfgreg
