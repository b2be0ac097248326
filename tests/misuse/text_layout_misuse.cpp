// Layouts given as text that the library must reject: each case is compiled
// on its own, selected by defining its name, and must fail with the
// expected message. With none defined the file is the control: it builds,
// and checks what the text says and the register made from it.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "register/register.hpp"

#if defined(FIELD_ENUM_TOO_SMALL)  // row 2 would be the enumerator of row 1
enum class F : bool { A, B };
#else
enum class F : std::uint8_t { A, B, C };
#endif

// clang-format off
inline constexpr char text[] =
    "CTRL\0"
#if defined(STORAGE_OF_24_BITS)
    "24 Partial ReadWrite 0x0000\n"
#elif defined(UNKNOWN_ACCESS)
    "16 Partial ReadSometimes 0x0000\n"
#elif defined(RESET_WIDER_THAN_STORAGE)
    "16 Partial ReadWrite 0x12345\n"
#elif defined(GAP_IN_COMPLETE_LAYOUT)  // bits 12 to 15 belong to no field
    "16 Complete ReadWrite 0x0000\n"
#elif !defined(NO_HEADING)
    "16 Partial ReadOnly 0xBEEF\n"
#endif
#if !defined(NO_ROWS)
#if defined(OVERLAPPING_FIELDS)  // B's bit 4 is also A's
    "A 0 5\n"
#elif defined(UNKNOWN_WRITE_EFFECT)
    "A 0 4 oneToFlip\n"
#elif defined(NAME_WITH_SEPARATOR)  // would read back as two fields
    "A,B 0 4\n"
#else
    "A 0 4\n"
#endif
#if defined(FIELD_PAST_STORAGE)  // bits 4 to 16 of a 16-bit word
    "B 4 13\n"
#else
    "B 4 4 oneToClear\n"
#endif
#if defined(MISSING_WIDTH)
    "C 8\n"
#elif defined(DUPLICATE_NAMES)  // C is also called "B"
    "B 8 4\n"
#elif defined(UNTERMINATED_LINE)  // the last line has no end: not a row that reads
    "C 8 4"
#else
    "C 8 4\n"
#endif
#endif
    ;
// clang-format on

using Layout = cfgreg::TextLayout<F, text>;
using Reg = cfgreg::Register<Layout>;

// What the text says, as a layout: each of these would fail if the
// heading or a row were read wrongly.
static_assert(std::is_same_v<Layout::Storage, std::uint16_t>);
static_assert(Layout::name == cfgreg::Name{"CTRL"});
static_assert(Reg::rows.size() == 3);
#if !defined(FIELD_ENUM_TOO_SMALL)
static_assert(Reg::bitRange(F::C) == cfgreg::BitRange<std::uint16_t>{8, 4});
#endif

#if !defined(GAP_IN_COMPLETE_LAYOUT) && !defined(FIELD_ENUM_TOO_SMALL)
static_assert(Layout::coverage == cfgreg::Coverage::Partial);
static_assert(Reg::access == cfgreg::Access::ReadOnly);
static_assert(Reg::reset().word() == 0xBEEF);
static_assert(Reg::bitsWith(cfgreg::WriteEffect::OneToClear) == 0x00F0);
static_assert(Reg{}.with<F::C, 9>().with<F::A, 3>().word() == 0x0903);
static_assert(Reg{0xBEEF}.get<F::B>().number() == 0xE);
static_assert(Reg::fieldBits == 0x0FFF);
static_assert(Reg::fieldByName(std::string_view{"B"}) == F::B);
#endif

// The other sizes, and the other words of the heading.
enum class G : std::uint8_t { Low, High };
inline constexpr char byte[] =
    "B\0"
    "8 Complete WriteOnly 0x80\n"
    "Low 0 3\n"
    "High 3 5\n";
inline constexpr char wide[] =
    "W\0"
    "64 Partial ReadWrite 0x8000000000000001\n"
    "Low 0 1\n"
    "High 63 1 zeroToSet\n";
using Byte = cfgreg::Register<cfgreg::TextLayout<G, byte>>;
using Wide = cfgreg::Register<cfgreg::TextLayout<G, wide>>;
static_assert(std::is_same_v<Byte::Storage, std::uint8_t> && Byte::reset().word() == 0x80);
static_assert(Byte::access == cfgreg::Access::WriteOnly);
static_assert(cfgreg::TextLayout<G, byte>::coverage == cfgreg::Coverage::Complete);
static_assert(std::is_same_v<Wide::Storage, std::uint64_t>);
static_assert(Wide::reset().word() == 0x8000000000000001U);
static_assert(Wide{}.with<G::High, 1>().word() == 0x8000000000000000U);
static_assert(Wide::bitsWith(cfgreg::WriteEffect::ZeroToSet) == 0x8000000000000000U);
