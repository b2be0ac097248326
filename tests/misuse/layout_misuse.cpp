// Layouts and writes the library must reject. Each case is compiled on its
// own, selected by defining its name, and must fail with the expected
// message; with none defined the file is the control and must build.
#include <array>
#include <cstdint>

#include "register/config_register.hpp"
#include "register/register.hpp"
#include "register/register_at.hpp"

using cfgreg::Coverage;
using cfgreg::FieldRow;

enum class F : std::uint8_t { A, B, C };

#ifdef FIRST_REPORT_LINE_2  // every row a line lower: the report would start at line 2
constexpr unsigned kLine = 2;
#else
constexpr unsigned kLine = 1;
#endif

struct Layout {
  using Storage = std::uint16_t;
  using Field = F;
#ifdef GAP_IN_COMPLETE_LAYOUT  // bits 12 to 15 belong to no field
  static constexpr Coverage coverage = Coverage::Complete;
#else
  static constexpr Coverage coverage = Coverage::Partial;
#endif
  // clang-format off
#ifdef EMPTY_LAYOUT
  static constexpr std::array<FieldRow<F>, 0> rows{};
#else
  static constexpr auto rows = std::to_array<FieldRow<F>>({
#if defined(OVERLAPPING_FIELDS)  // B's bit 4 is also A's
      {F::A, "A", 0, 5, kLine},
#elif defined(ROWS_OUT_OF_ORDER)
      {F::B, "B", 0, 4, kLine},
#elif defined(UNNAMED_ROW)
      {F::A, "", 0, 4, kLine},
#elif defined(DUPLICATE_NAMES)  // B is also called "B"
      {F::A, "B", 0, 4, kLine},
#elif defined(NAME_WITH_SEPARATOR)  // would read back as two fields
      {F::A, "A, B", 0, 4, kLine},
#else
      {F::A, "A", 0, 4, kLine},
#endif
#if defined(ROWS_OUT_OF_ORDER)
      {F::A, "A", 4, 4, kLine},
#elif defined(NAME_WITH_BLANK)  // its only fault: a blank inside the name
      {F::B, "Clock Div", 4, 4, kLine},
#elif defined(FIELD_PAST_STORAGE)  // bits 4 to 16 of a 16-bit word
      {F::B, "B", 4, 13, kLine},
#elif defined(EMPTY_FIELD)
      {F::B, "B", 4, 0, kLine},
#elif defined(REPORT_LINE_GOES_BACK)  // lines 1, 2, then 1 again
      {F::B, "B", 4, 4, kLine + 1},
#else
      {F::B, "B", 4, 4, kLine},
#endif
#if defined(REPORT_LINE_SKIPPED)  // from report line 1 straight to 3
      {F::C, "C", 8, 4, 3},
#elif defined(REPORT_LINE_GOES_BACK)
      {F::C, "C", 8, 4, kLine},
#elif defined(FIELD_STARTS_PAST_STORAGE)  // bit 20 of a 16-bit word
      {F::C, "C", 20, 4, kLine + 1},
#elif defined(OVERLAPPING_EARLIER_FIELD)  // C has A's bits, none of B's
      {F::C, "C", 0, 4, kLine + 1},
#else
      {F::C, "C", 8, 4, kLine + 1},
#endif
  });
#endif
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

#ifdef COMPLETE_8_AND_16_BITS  // correct layouts that give every bit to a field: they build
enum class G : std::uint8_t { Low, High };
struct Complete8 {
  using Storage = std::uint8_t;
  using Field = G;
  static constexpr Coverage coverage = Coverage::Complete;
  static constexpr auto rows =
      std::to_array<FieldRow<G>>({{G::Low, "Low", 0, 3}, {G::High, "High", 3, 5}});
};
struct Complete16 {
  using Storage = std::uint16_t;
  using Field = G;
  static constexpr Coverage coverage = Coverage::Complete;
  static constexpr auto rows =
      std::to_array<FieldRow<G>>({{G::Low, "Low", 0, 9}, {G::High, "High", 9, 7}});
};
static_assert(cfgreg::Register<Complete8>{}.with<G::High, 31>().word() == 0xF8);
static_assert(cfgreg::Register<Complete16>{}.with<G::High, 127>().word() == 0xFE00);
#endif

// Access rights of a register in hardware: each misuse fails to compile.
#if defined(READ_OF_WRITE_ONLY) || defined(MODIFY_OF_WRITE_ONLY)
struct Restricted : Layout {
  static constexpr cfgreg::Access access = cfgreg::Access::WriteOnly;
};
#elif defined(WRITE_OF_READ_ONLY) || defined(MODIFY_OF_READ_ONLY)
struct Restricted : Layout {
  static constexpr cfgreg::Access access = cfgreg::Access::ReadOnly;
};
#endif
#if defined(READ_OF_WRITE_ONLY) || defined(MODIFY_OF_WRITE_ONLY) || defined(WRITE_OF_READ_ONLY) || \
    defined(MODIFY_OF_READ_ONLY)
void misuse(std::uint16_t* storage) {
  const cfgreg::RegisterRef<cfgreg::Register<Restricted>> reg{storage};
#if defined(READ_OF_WRITE_ONLY)
  (void)reg.read();
#elif defined(WRITE_OF_READ_ONLY)
  reg.write({});
#else
  reg.modify([](auto value) { return value; });
#endif
}
#endif
