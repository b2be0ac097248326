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
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>

#include "register/config_register.hpp"
#include "register/register.hpp"

namespace cfgreg {

namespace report_detail {

enum class Source : std::uint8_t { Word, Byte, Field };

// A value in the report: where it comes from, how it is shown, and at most
// how many digits it takes.
struct Slot {
  Source source = Source::Word;
  unsigned index = 0;  // of the byte (0 for byte1) or of the field's row
  Radix radix = Radix::Hex;
  unsigned digits = 0;
};

constexpr unsigned decimalDigits(std::uint64_t value) noexcept {
  unsigned digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// The whole report as fixed text and slots, in order; the one description
// that every way of writing or measuring the report follows.
template <typename Reg, typename Sink>
constexpr void walk(Sink& sink) {
  sink.text("Word: 0x");
  sink.slot({Source::Word, 0, Radix::Hex, Reg::storageBits / 4});
  sink.text("\nBytes:");
  for (unsigned i = 0; i < Reg::byteCount; ++i) {
    sink.text(" 0x");
    sink.slot({Source::Byte, i, Radix::Hex, 2});
  }
  sink.text("\nConfig:\n");
  unsigned line = 0;
  for (unsigned i = 0; i < Reg::rows.size(); ++i) {
    const auto& row = Reg::rows[i];
    sink.text(row.line == line ? ", " : line == 0 ? "  " : "\n  ");
    line = row.line;
    sink.text(row.name);
    const BitRange<typename Reg::Storage> range{row.lsb, row.width};
    if (row.radix == Radix::Hex) {
      sink.text(": 0x");
      sink.slot({Source::Field, i, Radix::Hex, (row.width + 3) / 4});
    } else {
      sink.text(": ");
      sink.slot({Source::Field, i, Radix::Decimal, decimalDigits(range.maxValue())});
    }
  }
  sink.text("\n\n");
}

// The report's largest size, its number of slots, and whether every value
// takes the same number of bytes.
struct Measure {
  std::size_t size = 0;
  std::size_t slots = 0;
  bool fixed = true;
  constexpr void text(std::string_view t) noexcept { size += t.size(); }
  constexpr void slot(Slot s) noexcept {
    size += s.digits;
    ++slots;
    fixed = fixed && (s.radix == Radix::Hex || s.digits == 1);
  }
};

template <typename Reg>
constexpr Measure measure() noexcept {
  Measure m;
  walk<Reg>(m);
  return m;
}

template <typename Reg>
constexpr std::uint64_t valueOf(Reg reg, Slot slot) noexcept {
  switch (slot.source) {
    case Source::Word: return reg.word();
    case Source::Byte: return reg.get(static_cast<typename Reg::Byte>(slot.index + 1));
    case Source::Field: return reg.get(static_cast<typename Reg::Field>(slot.index));
  }
  return 0;
}

// Copies `text` to out[at]; a plain loop, as std::copy would not be noexcept.
constexpr void writeText(std::span<char> out, std::size_t at, std::span<const char> text) noexcept {
  for (const char c : text) out[at++] = c;
}

// Fills `digits` with `value` in upper-case hex, zero-padded.
constexpr void writeHex(std::span<char> digits, std::uint64_t value) noexcept {
  constexpr std::string_view hex = "0123456789ABCDEF";
  for (std::size_t i = digits.size(); i > 0; value >>= 4) digits[--i] = hex[value & 0xF];
}

// Writes `value` in decimal at the start of `out`; returns the digit count.
constexpr std::size_t writeDecimal(std::span<char> out, std::uint64_t value) noexcept {
  const std::size_t digits = decimalDigits(value);
  for (std::size_t i = digits; i > 0; value /= 10) out[--i] = static_cast<char>('0' + value % 10);
  return digits;
}

// Writes the report in order, text then value, at any length.
template <typename Reg>
struct Sequential {
  Reg reg;
  std::span<char> out;
  std::size_t size = 0;
  constexpr void text(std::string_view t) noexcept {
    writeText(out, size, t);
    size += t.size();
  }
  constexpr void slot(Slot s) noexcept {
    const std::uint64_t value = valueOf(reg, s);
    if (s.radix == Radix::Hex) {
      writeHex(out.subspan(size, s.digits), value);
      size += s.digits;
    } else {
      size += writeDecimal(out.subspan(size), value);
    }
  }
};

template <typename Reg>
constexpr std::size_t writeSequential(Reg reg, std::span<char> out) noexcept {
  Sequential<Reg> sink{reg, out};
  walk<Reg>(sink);
  return sink.size;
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

// Writes the text before slot I of the skeleton, then the slot's digits.
// Everything about the slot is a constant, so the copy is a few moves (one
// copy of the whole text would become a rep movs, slow to start) and reading
// the value and writing its digits are a few instructions.
template <typename Reg, std::size_t I>
constexpr void fillSlot(Reg reg, std::span<char> out) noexcept {
  constexpr const Skeleton<Reg>& sk = skeleton<Reg>;
  constexpr auto placed = sk.slots[I];
  constexpr std::size_t from = I == 0 ? 0 : sk.slots[I - 1].at + sk.slots[I - 1].slot.digits;
  writeText(out, from, std::span(sk.text).subspan(from, placed.at - from));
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

// The skeleton with every slot filled in.
template <typename Reg>
constexpr std::size_t writeFixed(Reg reg, std::span<char> out) noexcept {
  constexpr const Skeleton<Reg>& sk = skeleton<Reg>;
  constexpr std::size_t tail = sk.slots.back().at + sk.slots.back().slot.digits;
  fillSlots(reg, out, std::make_index_sequence<sk.slots.size()>{});
  writeText(out, tail, std::span(sk.text).subspan(tail));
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

// Writes the report of `reg` into `out`, without stdio and without
// allocation, at compile time too; returns its length.
template <typename Layout>
constexpr std::size_t writeRegisterBreakdown(
    Register<Layout> reg, std::span<char, reportCapacity<Register<Layout>>> out) noexcept {
  if constexpr (reportSizeIsFixed<Register<Layout>>) {
    return report_detail::writeFixed(reg, out);
  } else {
    return report_detail::writeSequential(reg, out);
  }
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
