// The breakdown report of a register value, generated from its layout table:
//
//   Word: 0x...          the word in hex, every digit of its storage
//   Bytes: 0x.. 0x..     each byte in hex, byte1 first
//   Config:
//     Name: value, ...   one line per report line of the table, its fields
//     ...                in row order, each in its radix
//                        and an empty line
//
// A hex value has "0x" and upper-case digits, zero-padded to the width of
// what it shows; a decimal one has no padding. For ConfigRegister that is
// eight lines and 299 bytes, whatever the value.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "register/config_register.hpp"
#include "register/register.hpp"

namespace cfgreg {

namespace report_detail {

// One field as the report shows it.
struct Field {
  std::string_view name;
  unsigned lsb = 0;
  unsigned width = 0;
  unsigned line = 1;  // fields of one line are separated by ", "
  Radix radix = Radix::Decimal;
  bool showBits = false;   // " [msb:lsb]" follows the name
  unsigned enumWidth = 0;  // the longest name of a value, shown as " (Name)"; 0: none
};

// A report's shape: an optional title line, the storage width, the heading
// of the fields and the fields in report order. A register declared in C++
// has this one; a register map gives its own at run time.
template <typename Reg>
struct LayoutShape {
  [[nodiscard]] static constexpr std::string_view title() noexcept { return {}; }
  [[nodiscard]] static constexpr std::string_view heading() noexcept { return Reg::registerName; }
  [[nodiscard]] static constexpr unsigned storageBits() noexcept { return Reg::storageBits; }
  [[nodiscard]] static constexpr std::size_t fieldCount() noexcept { return Reg::rows.size(); }
  [[nodiscard]] static constexpr Field field(std::size_t i) noexcept {
    const auto& row = Reg::rows[i];
    return {row.name, row.lsb, row.width, row.line, row.radix};
  }
  // Whether set bits that no field covers get a line of their own.
  [[nodiscard]] static constexpr bool showsUncovered() noexcept { return false; }
};

enum class Source : std::uint8_t {
  Word,
  Byte,
  Field,      // the value of field `index` in report order
  EnumName,   // " (Name)" for the value of field `index`, or nothing
  Uncovered,  // the line of set bits outside every field, or nothing
};

// A value in the report: where it comes from, how it is shown, and at most
// how many bytes it takes.
struct Slot {
  Source source = Source::Word;
  unsigned index = 0;  // of the byte (0 for byte1) or of the field
  Radix radix = Radix::Hex;
  unsigned digits = 0;
};

// The label of the line of bits outside every field; its value follows in
// hex, as wide as the word.
inline constexpr std::string_view uncoveredLabel = "  (bits of no field): 0x";

constexpr unsigned decimalDigits(std::uint64_t value) noexcept {
  unsigned digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// The whole report as fixed text, constant numbers and slots, in order:
// the one description that every way of writing or measuring a report
// follows.
//
//   [title]
//   Word: 0x...          the word in hex, every digit of its storage
//   Bytes: 0x.. 0x..     each byte in hex, byte1 first
//   Heading:
//     Name: value, ...   one line per report line, its fields in order,
//     ...                each in its radix
//                        and an empty line
template <typename Shape, typename Sink>
constexpr void walk(const Shape& shape, Sink& sink) {
  if (!shape.title().empty()) {
    sink.text(shape.title());
    sink.text("\n");
  }
  const unsigned bits = shape.storageBits();
  sink.text("Word: 0x");
  sink.slot({Source::Word, 0, Radix::Hex, bits / 4});
  sink.text("\nBytes:");
  for (unsigned i = 0; i < bits / 8; ++i) {
    sink.text(" 0x");
    sink.slot({Source::Byte, i, Radix::Hex, 2});
  }
  sink.text("\n");
  sink.text(shape.heading());
  sink.text(":\n");
  unsigned line = 0;
  for (unsigned i = 0; i < shape.fieldCount(); ++i) {
    const Field field = shape.field(i);
    sink.text(field.line == line ? ", " : line == 0 ? "  " : "\n  ");
    line = field.line;
    sink.text(field.name);
    if (field.showBits) {
      sink.text(" [");
      sink.number(field.lsb + field.width - 1);
      sink.text(":");
      sink.number(field.lsb);
      sink.text("]");
    }
    const BitRange<std::uint64_t> range{0, field.width};
    if (field.radix == Radix::Hex) {
      sink.text(": 0x");
      sink.slot({Source::Field, i, Radix::Hex, (field.width + 3) / 4});
    } else {
      sink.text(": ");
      sink.slot({Source::Field, i, Radix::Decimal, decimalDigits(range.maxValue())});
    }
    if (field.enumWidth != 0) sink.slot({Source::EnumName, i, Radix::Decimal, field.enumWidth + 3});
  }
  sink.text(line == 0 ? "" : "\n");
  if (shape.showsUncovered()) {
    sink.slot({Source::Uncovered, 0, Radix::Hex,
               static_cast<unsigned>(uncoveredLabel.size()) + bits / 4 + 1});
  }
  sink.text("\n");
}

// The description of a register declared in C++.
template <typename Reg, typename Sink>
constexpr void walk(Sink& sink) {
  walk(LayoutShape<Reg>{}, sink);
}

// The report's largest size, its number of slots, and whether every value
// takes the same number of bytes.
struct Measure {
  std::size_t size = 0;
  std::size_t slots = 0;
  bool fixed = true;
  constexpr void text(std::string_view t) noexcept { size += t.size(); }
  constexpr void number(std::uint64_t n) noexcept { size += decimalDigits(n); }
  constexpr void slot(Slot s) noexcept {
    size += s.digits;
    ++slots;
    fixed = fixed && (s.source == Source::Word || s.source == Source::Byte ||
                      (s.source == Source::Field && (s.radix == Radix::Hex || s.digits == 1)));
  }
};

template <typename Shape>
constexpr Measure measure(const Shape& shape) noexcept {
  Measure m;
  walk(shape, m);
  return m;
}

template <typename Reg>
constexpr Measure measure() noexcept {
  return measure(LayoutShape<Reg>{});
}

// The values of a register declared in C++, for the report's slots.
template <typename Reg>
struct RegisterValues {
  Reg reg;
  [[nodiscard]] constexpr std::uint64_t value(Slot slot) const noexcept {
    switch (slot.source) {
      case Source::Word: return reg.word();
      case Source::Byte: return reg.get(static_cast<typename Reg::Byte>(slot.index + 1));
      case Source::Field: return reg.get(static_cast<typename Reg::Field>(slot.index));
      case Source::EnumName:
      case Source::Uncovered: break;  // not in a declared register's shape
    }
    return 0;
  }
  [[nodiscard]] static constexpr std::string_view enumName(unsigned /*field*/) noexcept {
    return {};
  }
};

template <typename Reg>
constexpr std::uint64_t valueOf(Reg reg, Slot slot) noexcept {
  return RegisterValues<Reg>{reg}.value(slot);
}

// Copies `text` to out[at]; a plain loop, as std::copy would not be noexcept.
constexpr void writeText(std::span<char> out, std::size_t at, std::span<const char> text) noexcept {
  for (const char c : text) out[at++] = c;
}

// The two upper-case hex digits of each byte value, by value.
inline constexpr auto hexPairs = [] {
  constexpr std::string_view hex = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    pairs[2 * byte] = hex[byte >> 4];
    pairs[2 * byte + 1] = hex[byte & 0xF];
  }
  return pairs;
}();

// The eight hex digits of `value`, most significant first, as the bytes of
// a word in memory order on a little-endian machine: each nibble spread to
// a byte of its own, the order reversed, then '0' or 'A' - 10 added.
constexpr std::uint64_t hexChars(std::uint32_t value) noexcept {
  std::uint64_t v = value;
  v = ((v & 0xFFFF0000) << 16) | (v & 0x0000FFFF);
  v = ((v & 0x0000FF000000FF00) << 8) | (v & 0x000000FF000000FF);
  v = ((v & 0x00F000F000F000F0) << 4) | (v & 0x000F000F000F000F);
  v = __builtin_bswap64(v);
  const std::uint64_t letters = ((v + 0x0606060606060606) >> 4) & 0x0101010101010101;
  return v + 0x3030303030303030 + 7 * letters;
}

// Fills `digits` with `value` in upper-case hex, zero-padded: eight digits
// at once where it can, else a byte, two digits, at a time.
constexpr void writeHex(std::span<char> digits, std::uint64_t value) noexcept {
  std::size_t i = digits.size();
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    for (; i >= 8; i -= 8, value >>= 32) {
      const std::uint64_t chars = hexChars(static_cast<std::uint32_t>(value));
      std::memcpy(digits.data() + i - 8, &chars, 8);
    }
    for (; i >= 2; i -= 2, value >>= 8) {
      std::memcpy(digits.data() + i - 2, hexPairs.data() + 2 * (value & 0xFF), 2);
    }
  }
  for (; i >= 2; i -= 2, value >>= 8) {
    const auto pair = static_cast<std::size_t>(2 * (value & 0xFF));
    digits[i - 2] = hexPairs[pair];
    digits[i - 1] = hexPairs[pair + 1];
  }
  if (i == 1) digits[0] = hexPairs[static_cast<std::size_t>(2 * (value & 0xF) + 1)];
}

// Writes `value` in decimal at the start of `out`; returns the digit count.
constexpr std::size_t writeDecimal(std::span<char> out, std::uint64_t value) noexcept {
  const std::size_t digits = decimalDigits(value);
  for (std::size_t i = digits; i > 0; value /= 10) out[--i] = static_cast<char>('0' + value % 10);
  return digits;
}

// Writes slot `s` of a report at the start of `out`, its value taken from
// `values`; returns the bytes written. `out` holds at least s.digits bytes.
template <typename Values>
constexpr std::size_t writeSlot(const Values& values, Slot s, std::span<char> out) noexcept {
  switch (s.source) {
    case Source::EnumName: {
      const std::string_view name = values.enumName(s.index);
      if (name.empty()) return 0;
      out[0] = ' ';
      out[1] = '(';
      writeText(out, 2, name);
      out[name.size() + 2] = ')';
      return name.size() + 3;
    }
    case Source::Uncovered: {
      const std::uint64_t bits = values.value(s);
      if (bits == 0) return 0;
      writeText(out, 0, uncoveredLabel);
      const std::size_t digits = s.digits - uncoveredLabel.size() - 1;
      writeHex(out.subspan(uncoveredLabel.size(), digits), bits);
      out[s.digits - 1] = '\n';
      return s.digits;
    }
    default:
      if (s.radix == Radix::Hex) {
        writeHex(out.first(s.digits), values.value(s));
        return s.digits;
      }
      return writeDecimal(out, values.value(s));
  }
}

// Writes a report in order, text then value, at any length.
template <typename Values>
struct Sequential {
  const Values& values;
  std::span<char> out;
  std::size_t size = 0;
  constexpr void text(std::string_view t) noexcept {
    writeText(out, size, t);
    size += t.size();
  }
  constexpr void number(std::uint64_t n) noexcept { size += writeDecimal(out.subspan(size), n); }
  constexpr void slot(Slot s) noexcept { size += writeSlot(values, s, out.subspan(size)); }
};

// The report of a shape whose values come from `values`, written in order
// into `out`, which holds at least measure(shape).size bytes.
template <typename Shape, typename Values>
constexpr std::size_t writeSequential(const Shape& shape, const Values& values,
                                      std::span<char> out) noexcept {
  Sequential<Values> sink{values, out};
  walk(shape, sink);
  return sink.size;
}

template <typename Reg>
constexpr std::size_t writeSequential(Reg reg, std::span<char> out) noexcept {
  return writeSequential(LayoutShape<Reg>{}, RegisterValues<Reg>{reg}, out);
}

// For a fixed-size report: the text with every digit 0, and where each
// value's digits go.
template <typename Reg>
struct Skeleton {
  struct Placed {
    Slot slot;
    std::size_t at = 0;
  };
  std::array<char, measure<Reg>().size> text{};
  std::array<Placed, measure<Reg>().slots> slots{};
};

template <typename Reg>
struct SkeletonBuilder {
  Skeleton<Reg> result;
  std::size_t size = 0;
  std::size_t count = 0;
  constexpr void text(std::string_view t) noexcept {
    writeText(result.text, size, t);
    size += t.size();
  }
  constexpr void number(std::uint64_t n) noexcept {
    size += writeDecimal(std::span(result.text).subspan(size), n);
  }
  constexpr void slot(Slot s) noexcept {
    result.slots[count++] = {s, size};
    for (std::size_t i = 0; i < s.digits; ++i) result.text[size + i] = '0';
    size += s.digits;
  }
};

template <typename Reg>
constexpr Skeleton<Reg> buildSkeleton() noexcept {
  SkeletonBuilder<Reg> builder;
  walk<Reg>(builder);
  return builder.result;
}

template <typename Reg>
inline constexpr Skeleton<Reg> skeleton = buildSkeleton<Reg>();

// Writes slot I's digits into the skeleton's text copied to `out`.
// Everything about the slot is a constant, so reading the value and writing
// its digits are a few instructions.
template <typename Reg, std::size_t I>
constexpr void fillSlot(Reg reg, std::span<char> out) noexcept {
  constexpr auto placed = skeleton<Reg>.slots[I];
  const std::uint64_t value = valueOf(reg, placed.slot);
  if constexpr (placed.slot.radix == Radix::Hex) {
    writeHex(out.subspan(placed.at, placed.slot.digits), value);
  } else {
    out[placed.at] = static_cast<char>('0' + value);
  }
}

template <typename Reg, std::size_t... I>
constexpr void fillSlots(Reg reg, std::span<char> out,
                         std::index_sequence<I...> /*slots*/) noexcept {
  (fillSlot<Reg, I>(reg, out), ...);
}

// The skeleton, copied in one piece of constant size, with every slot
// filled in.
template <typename Reg>
constexpr std::size_t writeFixed(Reg reg, std::span<char> out) noexcept {
  constexpr const Skeleton<Reg>& sk = skeleton<Reg>;
  if (std::is_constant_evaluated()) {
    writeText(out, 0, sk.text);
  } else {
    std::memcpy(out.data(), sk.text.data(), sk.text.size());
  }
#ifdef __OPTIMIZE_SIZE__
  // Built for size (-Os, as for a microcontroller): one loop over the
  // slots, whose code is written once instead of once a slot.
  for (const auto& placed : sk.slots) {
    const std::uint64_t value = valueOf(reg, placed.slot);
    if (placed.slot.radix == Radix::Hex) {
      writeHex(out.subspan(placed.at, placed.slot.digits), value);
    } else {
      out[placed.at] = static_cast<char>('0' + value);
    }
  }
#else
  fillSlots(reg, out, std::make_index_sequence<sk.slots.size()>{});
#endif
  return sk.text.size();
}

}  // namespace report_detail

// The most bytes a report of a value of Reg takes, and whether every value's
// report takes exactly that many (true when each decimal field is at most 9).
template <typename Reg>
inline constexpr std::size_t reportCapacity = report_detail::measure<Reg>().size;
template <typename Reg>
inline constexpr bool reportSizeIsFixed = report_detail::measure<Reg>().fixed;

// A buffer that holds any report of a value of Reg.
template <typename Reg>
using ReportBuffer = std::array<char, reportCapacity<Reg>>;

// The writer a register's reports take: a report of fixed size fills in a
// text prepared at compile time, any other is written in order.
template <typename Reg>
using ReportWriter = std::size_t (*)(Reg, std::span<char>) noexcept;
template <typename Reg>
inline constexpr ReportWriter<Reg> reportWriter =
    reportSizeIsFixed<Reg> ? ReportWriter<Reg>{&report_detail::writeFixed<Reg>}
                           : ReportWriter<Reg>{&report_detail::writeSequential<Reg>};

// Writes the report of `reg` into `out`, without stdio and without
// allocation, at compile time too; returns its length.
template <typename Layout>
constexpr std::size_t writeRegisterBreakdown(
    Register<Layout> reg, std::span<char, reportCapacity<Register<Layout>>> out) noexcept {
  return reportWriter<Register<Layout>>(reg, out);
}

// Writes the report of `reg` to `out` with one stdio call. The stream is not
// flushed and a failed write is not reported.
template <typename Layout>
void printRegisterBreakdown(Register<Layout> reg, std::FILE* out) {
  ReportBuffer<Register<Layout>> text;
  const std::size_t size = writeRegisterBreakdown(reg, text);
  std::fwrite(text.data(), 1, size, out);
}

// The same report written to standard output.
template <typename Layout>
void printRegisterBreakdown(Register<Layout> reg) {
  printRegisterBreakdown(reg, stdout);
}

// ConfigRegister's report is compiled once, into the library.
extern template void printRegisterBreakdown(ConfigRegister, std::FILE*);
extern template void printRegisterBreakdown(ConfigRegister);

}  // namespace cfgreg
