// Numbers as regview reads them: decimal, 0x hexadecimal or 0b binary, in
// either case, with no sign, no spaces and no other prefix.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

}  // namespace regview
