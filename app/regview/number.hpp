// Numbers as regview reads them: decimal, 0x hexadecimal or 0b binary, in
// either case, with no sign, no spaces and no other prefix.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace regview {

enum class NumberError : std::uint8_t {
  None,
  Empty,      // no digits at all
  Negative,   // a minus sign before a digit
  Malformed,  // anything but digits of the radix after the prefix
  TooLarge,   // more than 64 bits
};

struct Number {
  std::uint64_t value = 0;
  NumberError error = NumberError::None;
};

namespace number_detail {

// Each character's value as a digit, or 16 for a character that is no hex
// digit: one load per digit, no branches to mispredict on random input.
inline constexpr auto digitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(16);
  for (unsigned i = 0; i < 10; ++i) values['0' + i] = static_cast<std::uint8_t>(i);
  for (unsigned i = 0; i < 6; ++i) {
    values['a' + i] = static_cast<std::uint8_t>(10 + i);
    values['A' + i] = static_cast<std::uint8_t>(10 + i);
  }
  return values;
}();

constexpr unsigned digitValue(char c) noexcept {
  return digitValues[static_cast<unsigned char>(c)];
}

// Eight bytes at once, in a word that holds the first in its lowest byte.
inline constexpr std::uint64_t highBits = 0x8080808080808080;
constexpr std::uint64_t everyByte(std::uint8_t b) noexcept { return 0x0101010101010101 * b; }

// The first eight bytes of `bytes` (which has them) as such a word: one
// load where bytes lie in memory in that order, else a byte at a time.
constexpr std::uint64_t firstEight(std::string_view bytes) noexcept {
  std::uint64_t v = 0;
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::memcpy(&v, bytes.data(), sizeof v);
    return v;
  }
  for (std::size_t i = 0; i < sizeof v; ++i) {
    v |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  return v;
}

// 0x80 in each byte of `v` that is an ASCII hex digit, 0 in the others.
constexpr std::uint64_t hexDigitBytes(std::uint64_t v) noexcept {
  const std::uint64_t low = v & ~highBits;  // no sum below carries into the next byte
  const std::uint64_t digit = (low + everyByte(0x80 - '0')) & ~(low + everyByte(0x80 - '9' - 1));
  const std::uint64_t lower = low | everyByte(0x20);
  const std::uint64_t letter =
      (lower + everyByte(0x80 - 'a')) & ~(lower + everyByte(0x80 - 'f' - 1));
  return (digit | letter) & ~v & highBits;
}

// The value of eight hex digits, the most significant first; a byte of 0
// counts as a digit 0.
constexpr std::uint32_t hexValue(std::uint64_t v) noexcept {
  std::uint64_t n = (v & everyByte(0x0F)) + 9 * ((v >> 6) & everyByte(1));  // a digit a byte
  n = ((n << 4) | (n >> 8)) & 0x00FF00FF00FF00FF;                           // two a byte
  n = ((n << 8) | (n >> 16)) & 0x0000FFFF0000FFFF;                          // four in 16 bits
  return static_cast<std::uint32_t>((n << 16) | (n >> 32));
}

}  // namespace number_detail

constexpr Number parseNumber(std::string_view text) noexcept {
  if (text.empty()) return {0, NumberError::Empty};
  if (text.size() >= 2 && text[0] == '-' && number_detail::digitValue(text[1]) < 10) {
    return {0, NumberError::Negative};
  }
  unsigned radix = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
    radix = 2;
    text.remove_prefix(2);
  }
  if (text.empty()) return {0, NumberError::Malformed};  // a prefix alone
  std::uint64_t value = 0;
  bool tooLarge = false;
  for (const char c : text) {
    const unsigned digit = number_detail::digitValue(c);
    if (digit >= radix) return {0, NumberError::Malformed};
    tooLarge |= __builtin_mul_overflow(value, radix, &value);
    tooLarge |= __builtin_add_overflow(value, digit, &value);
  }
  return tooLarge ? Number{0, NumberError::TooLarge} : Number{value, NumberError::None};
}

// A line of the commonest shape: "0x" or "0X", one to eight hex digits and
// a line feed; its value and its length without the line feed.
struct HexLine {
  std::uint32_t value = 0;
  std::size_t size = 0;
};

// A hex number at the start of `bytes`, "0x" or "0X" and one to eight
// digits, followed by `end`: its value and its length without `end`, its
// eight digits checked and read at once. Nothing for anything else, or
// when fewer than eleven bytes are there to look at. Such a number is also
// good for parseNumber, with the same value.
constexpr std::optional<HexLine> hexThen(std::string_view bytes, char end) noexcept {
  using namespace number_detail;
  constexpr std::size_t most = 8;
  if (bytes.size() < 3 + most || bytes[0] != '0' || (bytes[1] | 0x20) != 'x') return std::nullopt;
  const std::uint64_t v = firstEight(bytes.substr(2));
  const std::uint64_t others = ~hexDigitBytes(v) & highBits;  // the bytes that are no digit
  if (others == 0) {                                          // eight digits, the commonest case
    if (bytes[2 + most] != end) return std::nullopt;
    return HexLine{hexValue(v), 2 + most};
  }
  const auto digits = static_cast<std::size_t>(std::countr_zero(others)) / 8;
  if (digits == 0 || bytes[2 + digits] != end) return std::nullopt;
  return HexLine{hexValue(v << (8 * (most - digits))), 2 + digits};
}

// The same for a number of up to 64 bits, one to sixteen digits: an
// address or a word of a device's register. Nothing also when fewer than
// nine bytes follow the first eight digits.
struct WideHex {
  std::uint64_t value = 0;
  std::size_t size = 0;
};

constexpr std::optional<WideHex> wideHexThen(std::string_view bytes, char end) noexcept {
  using namespace number_detail;
  constexpr std::size_t most = 8;
  if (const std::optional<HexLine> low = hexThen(bytes, end)) {
    return WideHex{low->value, low->size};
  }
  // Eight digits, then more: those are read as hexThen reads a number,
  // from a copy with "0x" before them.
  if (bytes.size() < 2 + 2 * most + 1 || bytes[0] != '0' || (bytes[1] | 0x20) != 'x') {
    return std::nullopt;
  }
  const std::uint64_t first = firstEight(bytes.substr(2));
  if ((~hexDigitBytes(first) & highBits) != 0) return std::nullopt;
  constexpr std::size_t restSize = 2 + most + 1;  // "0x", eight digits and the byte after
  std::array<char, restSize> rest{'0', 'x'};
  for (std::size_t i = 2; i < restSize; ++i) rest.at(i) = bytes[most + i];
  const std::optional<HexLine> low = hexThen({rest.data(), rest.size()}, end);
  if (!low) return std::nullopt;
  const std::size_t lowDigits = low->size - 2;
  return WideHex{(std::uint64_t{hexValue(first)} << (4 * lowDigits)) | low->value,
                 2 + most + lowDigits};
}

// The line at the start of `bytes` if it is such a number alone.
constexpr std::optional<HexLine> hexLine(std::string_view bytes) noexcept {
  return hexThen(bytes, '\n');
}

}  // namespace regview
