/*
 * Turns the text of numbers, bit patterns and booleans into values; trouble comes back in the
 * result's error, or as an empty optional. parseNumber strips the sign, suffix and base prefix
 * before std::from_chars reads the digits. parsePattern reads binary text itself, since an x digit
 * needs a mask, and passes other text on to parseNumber.
 */
#include "svd_number.hpp"

#include <charconv>

namespace regmap::svd {

namespace {

// Only `text` is folded to lower case, so `prefix` must be given in lower case: "0X1F" then
// matches "0x".
bool startsWithPrefix(std::string_view text, std::string_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

// The power of 1024 that a suffix stands for, or 0 if `c` is none.
unsigned scale(char c) noexcept {
  switch (c) {
    case 'k':
    case 'K': return 1;
    case 'm':
    case 'M': return 2;
    case 'g':
    case 'G': return 3;
    case 't':
    case 'T': return 4;
    default: return 0;
  }
}

}  // namespace

Number parseNumber(std::string_view text) noexcept {
  if (text.starts_with('+')) text.remove_prefix(1);
  unsigned power = 0;
  if (!text.empty() && (power = scale(text.back())) != 0) text.remove_suffix(1);
  int base = 10;
  if (startsWithPrefix(text, "0x")) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.starts_with('#')) {
    base = 2;
    text.remove_prefix(1);
  }
  std::uint64_t value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // All that is left must be digits of the base: a bare "0x" or "k" is empty by now, and "12z"
  // stops early.
  if (text.empty() || stop != end) {
    return {0, error == std::errc::result_out_of_range ? NumberError::TooLarge
                                                       : NumberError::Malformed};
  }
  if (error == std::errc::result_out_of_range) return {0, NumberError::TooLarge};
  for (unsigned i = 0; i < power; ++i) {
    // Tested before multiplying, as unsigned overflow would wrap unseen: "16777216T" starts as
    // 2^24, reaches 2^54 after three rounds and is refused in the fourth.
    if (value > UINT64_MAX / 1024) return {0, NumberError::TooLarge};
    value *= 1024;
  }
  return {value, NumberError::None};
}

Pattern parsePattern(std::string_view text) noexcept {
  if (text.starts_with('+')) text.remove_prefix(1);
  const bool binary = text.starts_with('#') || startsWithPrefix(text, "0b");
  if (!binary) {
    const Number number = parseNumber(text);
    return {number.value, ~std::uint64_t{0}, number.error};
  }
  text.remove_prefix(text.starts_with('#') ? 1 : 2);
  if (text.empty()) return {0, 0, NumberError::Malformed};
  if (text.size() > 64) return {0, 0, NumberError::TooLarge};
  // "#1x0" gives value 4 and, from its digits, care 5; the bits above are added to care last, so
  // only bit 1 is free.
  Pattern pattern{0, 0};
  for (const char c : text) {
    pattern.value <<= 1;
    pattern.care <<= 1;
    if (c == '1') {
      pattern.value |= 1;
      pattern.care |= 1;
    } else if (c == '0') {
      pattern.care |= 1;
    } else if (c != 'x' && c != 'X') {
      return {0, 0, NumberError::Malformed};
    }
  }
  // Bits above the pattern are 0 and matter, as in any other number.
  if (text.size() < 64) pattern.care |= ~std::uint64_t{0} << text.size();
  return pattern;
}

std::optional<bool> parseBoolean(std::string_view text) noexcept {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace regmap::svd
