// Layouts and writes the library must reject. Each case is compiled on its
// own, selected by defining its name, and must fail with the expected
// message; with none defined the file is the control and must build.
#include <array>
#include <cstdint>

#include "register/config_register.hpp"
#include "register/register.hpp"

using cfgreg::Coverage;
using cfgreg::FieldRow;

enum class F : std::uint8_t { A, B, C };

struct Layout {
  using Storage = std::uint16_t;
  using Field = F;
#ifdef GAP_IN_COMPLETE_LAYOUT  // bits 12 to 15 belong to no field
  static constexpr Coverage coverage = Coverage::Complete;
#else
  static constexpr Coverage coverage = Coverage::Partial;
#endif
  // clang-format off
  static constexpr auto rows = std::to_array<FieldRow<F>>({
#if defined(OVERLAPPING_FIELDS)  // B's bit 4 is also A's
      {F::A, "A", 0, 5},
#elif defined(ROWS_OUT_OF_ORDER)
      {F::B, "B", 0, 4},
#elif defined(UNNAMED_ROW)
      {F::A, "", 0, 4},
#elif defined(DUPLICATE_NAMES)  // B is also called "B"
      {F::A, "B", 0, 4},
#elif defined(NAME_WITH_SEPARATOR)  // would read back as two fields
      {F::A, "A, B", 0, 4},
#else
      {F::A, "A", 0, 4},
#endif
#if defined(ROWS_OUT_OF_ORDER)
      {F::A, "A", 4, 4},
#elif defined(FIELD_PAST_STORAGE)  // bits 4 to 16 of a 16-bit word
      {F::B, "B", 4, 13},
#elif defined(EMPTY_FIELD)
      {F::B, "B", 4, 0},
#else
      {F::B, "B", 4, 4},
#endif
#ifdef REPORT_LINE_SKIPPED  // from report line 1 straight to 3
      {F::C, "C", 8, 4, 3},
#else
      {F::C, "C", 8, 4, 2},
#endif
  });
  // clang-format on
};

#ifdef SIGNED_STORAGE
struct SignedLayout : Layout {
  using Storage = std::int32_t;
};
using Reg = cfgreg::Register<SignedLayout>;
#else
using Reg = cfgreg::Register<Layout>;
#endif

constexpr auto preset() {
#if defined(TOO_WIDE_IN_WITH)  // C is 4 bits wide
  return Reg{}.with<F::A, 1>().with<F::C, 16>();
#elif defined(BYTE_OUTSIDE_REGISTER)  // a 16-bit register has byte1 and byte2 only
  return Reg{}.with<cfgreg::bytes::byte3, 1>();
#elif defined(BYTE_CAST_OUTSIDE_REGISTER)
  return Reg{}.with<static_cast<cfgreg::bytes16>(3), 1>();
#else
  return Reg{}.with<F::A, 1>().with<F::C, 15>().with<cfgreg::bytes16::byte2, 0xFF>();
#endif
}

static_assert(preset().word() == 0xFF01);
