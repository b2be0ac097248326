#include "views.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace regview {

namespace {

// printf into a std::string. A C variadic function, so that the compiler
// checks the arguments against the format as it does for printf.
__attribute__((format(printf, 1, 2))) std::string format(  // NOLINT(cert-dcl50-cpp)
    const char* pattern, ...) {
  std::array<char, 128> text{};
  std::va_list args;
  va_start(args, pattern);
  const int size = std::vsnprintf(text.data(), text.size(), pattern, args);
  va_end(args);
  return {text.data(), size < 0 ? 0 : std::min(static_cast<std::size_t>(size), text.size() - 1)};
}

std::string bitSpan(unsigned lo, unsigned hi) {
  return lo == hi ? format("bit %u", lo) : format("bits %u-%u", lo, hi);
}

// Where bits lsb to msb lie in the bytes view: "byte3 bits 4-6", "byte1, byte2".
std::string inBytes(unsigned lsb, unsigned msb) {
  std::string text;
  for (unsigned byte = lsb / 8; byte <= msb / 8; ++byte) {
    const unsigned lo = std::max(lsb, 8 * byte) - 8 * byte;
    const unsigned hi = std::min(msb, 8 * byte + 7) - 8 * byte;
    if (!text.empty()) text += ", ";
    text += targetName({Target::Kind::Byte, byte});
    if (lo != 0 || hi != 7) {
      text += ' ';
      text += bitSpan(lo, hi);
    }
  }
  return text;
}

// A value of view `t` as the report shows it.
std::string shown(Target t, std::uint64_t value) {
  const bool hex = t.kind != Target::Kind::Field || Reg::rows[t.index].radix == cfgreg::Radix::Hex;
  if (!hex) return format("%" PRIu64, value);
  return format("0x%0*" PRIX64, static_cast<int>((targetBits(t) + 3) / 4), value);
}

std::uint64_t valueOf(Reg reg, Target t) {
  switch (t.kind) {
    case Target::Kind::Word: return reg.word();
    case Target::Kind::Byte: return reg.get(static_cast<Reg::Byte>(t.index + 1));
    case Target::Kind::Field: return reg.get(static_cast<Reg::Field>(t.index));
  }
  return 0;
}

}  // namespace

std::string fieldsListing() {
  std::size_t nameWidth = 0;
  for (const auto& row : Reg::rows) nameWidth = std::max(nameWidth, row.name.size());
  std::string text;
  for (const auto& row : Reg::rows) {
    const unsigned msb = row.lsb + row.width - 1;
    const auto mask = static_cast<std::uint64_t>(Reg::bitRange(row.field).mask());
    text +=
        format("%-*.*s  %-10s  width %-2u  mask 0x%0*" PRIX64 "  ", static_cast<int>(nameWidth),
               static_cast<int>(row.name.size()), row.name.data(), bitSpan(row.lsb, msb).c_str(),
               row.width, static_cast<int>(Reg::storageBits / 4), mask);
    text += inBytes(row.lsb, msb) + "\n";
  }
  return text;
}

std::string differences(Reg from, Reg to) {  // NOLINT(bugprone-easily-swappable-parameters)
  std::string text;
  for (std::size_t i = 0; i < targetCount; ++i) {
    const Target t = targetAt(i);
    const std::uint64_t a = valueOf(from, t);
    const std::uint64_t b = valueOf(to, t);
    if (a != b) {
      text += std::string(targetName(t)) + ": " + shown(t, a) + " -> " + shown(t, b) + "\n";
    }
  }
  return text;
}

}  // namespace regview
